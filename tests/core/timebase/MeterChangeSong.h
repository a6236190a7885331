#pragma once
// A song for the measure tests: measures 1-2 of 4/4 at 120 (2000 ms each), measures 3-5 of 3/4
// at 60 (3000 ms each); it ends two beats into measure 5, at 12000 ms.
#include <memory>

#include "DecodeHelpers.h"

namespace lvtest {

inline std::unique_ptr<lv::Song> MeterChangeSong()
{
    Track conductor;
    conductor.Tempo(0, 500000).TimeSig(0, 4, 2).Tempo(3840, 1000000).TimeSig(0, 3, 2).End();
    Track notes;
    notes.Ev(0, {0x90, 60, 100}).Ev(7680, {0x80, 60, 0}).End();
    return DecodeWithTimeMap(Smf(1, 480, {conductor, notes}));
}

} // namespace lvtest
