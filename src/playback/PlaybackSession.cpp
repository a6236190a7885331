#include "PlaybackSession.h"

#include "PlayerThread.h"
#include "QueuingSink.h"
#include "SynthText.h"
#ifdef LYRA_HAVE_SYNTH
#include "SoundFontSynth.h"
#endif

namespace lv {

void PlaybackSession::SynthDeleter::operator()(SoundFontSynth* synth) const
{
#ifdef LYRA_HAVE_SYNTH
    // The delete needs SoundFontSynth's full type, so the deleter is defined here, where its
    // header is included.
    delete synth;
#else
    (void)synth; // never made in a build without the synthesizer
#endif
}

PlaybackSession::PlaybackSession(std::unique_ptr<OutputSystem> outputs, const SessionOptions& options)
    : outputs_(std::move(outputs)), options_(options)
{
    // The thread is given player_, which is declared before thread_ and so already exists.
    if (options_.Threaded)
        thread_ = std::make_unique<PlayerThread>(player_);
}

// The player stops (its stop messages go out), its thread ends, and only then the outputs go:
// the synthesizer's stream first, then the port.
PlaybackSession::~PlaybackSession()
{
    // A stopped player is left alone: stopping it again would rewind the song, which may be gone.
    if (player_.Snapshot().Playing)
        player_.Stop();
    // Joins the thread before the sink is cleared, so no step runs while the outputs are
    // destroyed.
    thread_.reset();
    // The player lets go of the sink before the synthesizer and the port it may point to are
    // destroyed.
    player_.SetSink(nullptr);
    player_.SetSong(nullptr);
#ifdef LYRA_HAVE_SYNTH
    if (synth_)
        synth_->Shutdown();
#endif
    synth_.reset();
    port_.reset();
}

void PlaybackSession::FindPorts()
{
    // portCount_ counts only ports, so a synthesizer entry always has an index of at least
    // portCount_.
    destinations_ = BuildPortList(outputs_ ? outputs_->ListPorts() : std::vector<RawPort>{});
    portCount_ = destinations_.size();
    if (outputs_ && outputs_->SynthesizerStandIn())
        AppendSynthEntry(destinations_, kSynthDestinationName, true);
}

MidiSink* PlaybackSession::SinkOf(int index)
{
    const TDeviceList& entry = destinations_[std::size_t(index)];
    if (entry.VSTi) {
#ifdef LYRA_HAVE_SYNTH
        if (synth_)
            return synth_.get();
#endif
        return outputs_ ? outputs_->SynthesizerStandIn() : nullptr;
    }
    // Frees the previous port before making the next, so at most one port exists at a time;
    // ChooseDestination has already taken it from the player.
    port_.reset();
    if (outputs_)
        port_ = outputs_->MakePort(entry);
    return port_.get();
}

bool PlaybackSession::ChooseDestination(int index)
{
    if (index < 0 || std::size_t(index) >= destinations_.size())
        return false;
    player_.SetSink(nullptr); // stops first; the old port is not used any more
    current_ = index;
    MidiSink* sink = SinkOf(index);
    // Only queuing outputs take a look-ahead: 250 ms becomes 250,000,000 ns.
    if (auto* queuing = dynamic_cast<QueuingSink*>(sink))
        queuing->SetLookAheadNs(options_.LookAheadMs * kNsPerMs);
    player_.SetSink(sink);
    return true;
}

int PlaybackSession::ChooseStartDestination(std::string& savedName)
{
    const int chosen = ChooseDestinationOnPortPath(destinations_, savedName);
    if (chosen < 0)
        savedName.clear();
    else
        ChooseDestination(chosen);
    return chosen;
}

int PlaybackSession::ChooseStartDestinationWithSynthesizer(std::string& savedName)
{
#ifdef LYRA_HAVE_SYNTH
    // Skipped when the last entry is already the synthesizer, so it is never listed twice.
    if (synth_ && synth_->VSTiLoaded() && (destinations_.empty() || !destinations_.back().VSTi))
        AppendSynthEntry(destinations_, kSynthDestinationName, true);
#endif
    const int chosen = ChooseDestinationOnInstrumentPath(destinations_, kSynthDestinationName, savedName);
    if (chosen >= 0)
        ChooseDestination(chosen);
    return chosen;
}

bool PlaybackSession::SynthesizerChosen() const
{
    return current_ >= 0 && std::size_t(current_) < destinations_.size() && destinations_[std::size_t(current_)].VSTi;
}

SoundFontSynth* PlaybackSession::EnableSynthesizer()
{
#ifdef LYRA_HAVE_SYNTH
    if (!synth_)
        synth_.reset(new SoundFontSynth(options_.Lang));
#endif
    return synth_.get();
}

void PlaybackSession::DisableSynthesizer()
{
    // The player may hold the synthesizer as its sink, so it must let go before the synthesizer is
    // freed.
    if (SynthesizerChosen())
        player_.SetSink(nullptr);
#ifdef LYRA_HAVE_SYNTH
    if (synth_)
        synth_->Shutdown();
#endif
    synth_.reset();
}

void PlaybackSession::SetSong(Song* song) { player_.SetSong(song); }
bool PlaybackSession::Play() { return player_.Play(); }
void PlaybackSession::Stop() { player_.Stop(); }
void PlaybackSession::MoveToPosition(std::int32_t ms) { player_.MoveToPosition(ms); }
void PlaybackSession::SetEndPosition(std::int32_t ms) { player_.SetEndPosition(ms); }
void PlaybackSession::ChangeTracks(const std::function<void()>& change) { player_.ChangeTracks(change); }
void PlaybackSession::SetTransposition(int semitones) { player_.SetTransposition(semitones); }
void PlaybackSession::SetTempoPercent(int percent) { player_.SetTempoPercent(percent); }
void PlaybackSession::SetOnEnded(std::function<void()> onEnded) { player_.SetOnEnded(std::move(onEnded)); }

} // namespace lv
