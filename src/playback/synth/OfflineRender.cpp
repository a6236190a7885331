#include "OfflineRender.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Clock.h"
#include "MidiPlayer.h"
#include "TailGate.h"
#include "stage/PlayTempo.h"
#include "timebase/TimeMap.h"

namespace lv {

double ExactTimeMs(const Song& song, std::int32_t songPosition)
{
    if (song.TimeZoneElements <= 0 || song.SourceTimeBase == 0)
        return SongPositionToTime(song, songPosition);
    const TTimeZone& z = song.TimeZone[std::size_t(FindTimeZone(song, songPosition))];
    return double(z.Time)
           + double(std::int64_t(songPosition) - z.SongPosition) * double(z.TempoLongInt) / 1000.0
                 / double(song.SourceTimeBase);
}

namespace {

struct TimedEvent {
    double frame;            // exact frame from the start of the rendering
    const TypMidiEvent* e;
};

// Collects output in blocks before handing it to the sink.
class Chunker {
public:
    Chunker(FluidInstrument& instrument, AudioSink& sink) : instrument_(instrument), sink_(sink), buffer_(kFrames * 2) {}

    // Renders until `frame` frames have been produced in all.
    bool RenderTo(std::uint64_t frame)
    {
        while (done_ < frame) {
            const std::size_t n = std::size_t(std::min<std::uint64_t>(frame - done_, kFrames - filled_));
            instrument_.Render(&buffer_[filled_ * 2], n);
            filled_ += n;
            done_ += n;
            if (filled_ == kFrames && !Flush())
                return false;
        }
        return true;
    }
    bool Flush()
    {
        if (filled_ == 0)
            return true;
        const bool ok = sink_.Write(buffer_.data(), filled_);
        filled_ = 0;
        return ok;
    }
    // Renders the tail, at most `frames` more of it, keeping what the gate takes.
    bool RenderTail(TailGate& gate, std::uint64_t frames)
    {
        while (!gate.Closed() && frames > 0) {
            const std::size_t n = std::size_t(std::min<std::uint64_t>(frames, kFrames - filled_));
            float* at = &buffer_[filled_ * 2];
            instrument_.Render(at, n);
            const std::size_t kept = gate.Feed(at, n);
            filled_ += kept;
            done_ += kept;
            frames -= n;
            if (filled_ == kFrames && !Flush())
                return false;
        }
        return true;
    }
    std::uint64_t Done() const { return done_; }

private:
    static constexpr std::size_t kFrames = 8192;
    FluidInstrument& instrument_;
    AudioSink& sink_;
    std::vector<float> buffer_;
    std::size_t filled_ = 0;
    std::uint64_t done_ = 0;
};

void Apply(FluidInstrument& instrument, const TypMidiEvent& e, std::vector<std::uint8_t>& sysex)
{
    if (e.Command < 0xF0) {
        instrument.Send(e.Command, e.Value[0], e.Value[1]);
        return;
    }
    // System exclusive goes to the synthesizer as F0 followed by the stored bytes, F7 escapes too.
    const std::size_t n = std::min<std::size_t>(std::size_t(e.DLength), e.Meta.size());
    sysex.assign(1, 0xF0);
    sysex.insert(sysex.end(), e.Meta.begin(), e.Meta.begin() + std::ptrdiff_t(n));
    instrument.Sysex(sysex.data(), sysex.size());
}

bool Sendable(const TypMidiEvent& e)
{
    return e.Command < 0xF0 || ((e.Command == 0xF0 || e.Command == 0xF7) && e.DLength > 0);
}

} // namespace

bool RenderSong(const Song& song, FluidInstrument& instrument, const RenderRange& range, AudioSink& sink, RenderStats& stats,
                const std::function<void(double)>& progress)
{
    stats = {};
    const double rate = instrument.SampleRate();
    // Frames per millisecond of song time: fewer at a faster tempo.
    const double framesPerSongMs = rate / 1000.0 * 100.0 / ClampTempoPercent(range.TempoPercent);
    const std::int32_t from = std::clamp(range.FromMs, 0, song.SongLength);
    const std::int32_t end = range.ToMs >= 0 ? std::clamp(range.ToMs, from, song.SongLength) : song.SongLength;
    stats.EndMs = end;

    // The chase state at the start, found by the player's own walk and sent as Play sends it.
    if (from > 0)
        for (const ShortMessage& m : ChaseMessages(ChaseAt(song, from)))
            instrument.Send(m[0], m[1], m[2]);

    // The events of the range in time order; equal times keep track order, then list order.
    std::vector<TimedEvent> events;
    const std::size_t tracks = std::min<std::size_t>(song.NumberOfSourceTracks + 1u, song.MidiTrack.size());
    for (std::size_t t = 0; t < tracks; ++t) {
        const auto& list = song.MidiTrack[t].Events;
        for (std::size_t i = 1; i < list.size(); ++i) {
            const TypMidiEvent& e = list[i];
            if (!Sendable(e) || e.TimePosition < from || e.TimePosition > end
                || (CarriesNote(e.Command) && range.Muted[midi::ChannelOf(e.Command)]))
                continue;
            const double ms = std::max(ExactTimeMs(song, e.Position), double(from));
            events.push_back({(ms - from) * framesPerSongMs, &e});
        }
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.frame < b.frame; });

    Chunker out(instrument, sink);
    std::vector<std::uint8_t> sysex;
    const std::uint64_t endFrame = std::uint64_t(std::llround(double(end - from) * framesPerSongMs));
    TailGate tail(rate);
    // The tail's length is known only once it has died away: the share done counts it at its
    // longest, so the bar never runs back.
    const std::uint64_t totalFrames = endFrame + tail.CapFrames();
    const std::uint64_t progressStep = std::max<std::uint64_t>(totalFrames / 200, 1);
    std::uint64_t nextProgress = 0;
    constexpr double block = FluidInstrument::kBlockFrames;
    for (const TimedEvent& te : events) {
        // FluidSynth starts an event at a block boundary: the nearest one to the exact frame is
        // as close as it gets (half a block at most), never before what is already rendered.
        const std::uint64_t boundary = std::uint64_t(std::llround(te.frame / block)) * std::uint64_t(block);
        const std::uint64_t at = std::max(boundary, out.Done());
        if (!out.RenderTo(at))
            return false;
        stats.MaxPlacementErrorFrames = std::max(stats.MaxPlacementErrorFrames, std::abs(double(at) - te.frame));
        Apply(instrument, *te.e, sysex);
        ++stats.Events;
        if (progress && at >= nextProgress) {
            progress(double(at) / double(totalFrames));
            nextProgress = at + progressStep;
        }
    }
    if (!out.RenderTo(endFrame))
        return false;
    // At the end every channel's notes are let go (sustain pedal up first), and they ring out in
    // the tail as their release and the reverb allow.
    for (int ch = 0; ch < 16; ++ch) {
        instrument.Send(std::uint8_t(0xB0 + ch), 64, 0);
        instrument.Send(std::uint8_t(0xB0 + ch), 123, 0);
    }
    while (!tail.Closed()) {
        if (!out.RenderTail(tail, progressStep * 4))
            return false;
        if (progress)
            progress(double(out.Done()) / double(totalFrames));
    }
    if (!out.Flush())
        return false;
    if (progress)
        progress(1.0);
    stats.Frames = out.Done();
    return true;
}

} // namespace lv
