#pragma once
// The synthesizer's volume: the slider's value 0 ... 130 as a linear gain. 100 is unity, each
// step above adds 0.05 dB up to +6 dB at 130, each step below takes 0.2 dB off down to -15 dB
// at 25, and below 25 the curve falls three times as steeply, to -34.2 dB at 1; 0 is silence.
#include <cmath>

namespace lvapp {

inline double VolumeGain(int volumeValue)
{
    const int raw = volumeValue * 4 - 400;
    if (raw < -396)
        return 0.0;
    double v = raw;
    if (v < -300)
        v += (v + 300) * 3;
    return std::pow(10.0, v / 400.0);
}

} // namespace lvapp
