#pragma once
// Rendering a song offline, as fast as the machine allows, through the same instrument set-up
// as real time: the chase state at the start position, every event at the FluidSynth block
// nearest to its exact frame, and the release tail after the end until it has died away
// (TailGate: below -90 dBFS for 100 ms, at most 10 s).
//
// Threading: one thread; the instrument belongs to the renderer for the whole run.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "FluidInstrument.h"
#include "song/Song.h"

namespace lv {

// Where the rendered audio goes, in order, interleaved stereo.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    // False stops the rendering (a write error); the sink keeps its own message.
    virtual bool Write(const float* frames, std::size_t count) = 0;
};

struct RenderRange {
    std::int32_t FromMs = 0;
    std::int32_t ToMs = -1; // < 0: the song's end
    int TempoPercent = 100; // the song's time stretched or compressed, 50 ... 200
    std::array<bool, 16> Muted{}; // channels whose notes are left out (the mixer's mute)
};

struct RenderStats {
    std::uint64_t Frames = 0;
    std::uint64_t Events = 0;
    std::int32_t EndMs = 0;             // song time of the end (before the tail)
    double MaxPlacementErrorFrames = 0; // largest distance of an event from its exact frame
};

// The exact song time of a song position in milliseconds, unrounded.
double ExactTimeMs(const Song& song, std::int32_t songPosition);

// Renders song time [from, end] at the range's tempo and then the tail into `sink`, starting
// with the chase state at `from` as a start in mid-song sends it. `progress` gets the share done,
// 0 ... 1, now and then. False when the sink refused a write.
bool RenderSong(const Song& song, FluidInstrument& instrument, const RenderRange& range, AudioSink& sink,
                RenderStats& stats, const std::function<void(double)>& progress = {});

} // namespace lv
