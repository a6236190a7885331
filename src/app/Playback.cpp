/*
 * Implements Playback by passing nearly every call to the PlaybackSession it owns, with a
 * SynthHost beside it only for the system's session. The constructor makes or receives the
 * session, looks up the ports once, settles the start destination and writes it back to the
 * settings, then hands the end-of-song callback over to the GUI thread. The synthesizer's audio
 * devices are read from the session's SoundFontSynth. Built without LYRA_HAVE_SYNTH, those calls
 * return an empty list, empty text or false.
 */
#include "Playback.h"

#include <QWidget>

#include "SettingsStore.h"
#include "SynthHost.h"
#include "SystemOutputs.h"
#ifdef LYRA_HAVE_SYNTH
#include "SoundFontSynth.h"
#include "SynthText.h"
#endif

namespace lvapp {

namespace {

#ifdef LYRA_HAVE_SYNTH
constexpr const char* kSynthEntry = lv::kSynthDestinationName;
#else
// Without the synthesizer built in, the name is still defined, so SynthDestinationName always has
// a value.
constexpr const char* kSynthEntry = "SoundFont Synth";
#endif

// Null while the session has no synthesizer; every caller below checks for that before use.
lv::SoundFontSynth* Engine(const lv::PlaybackSession& session) { return session.Synthesizer(); }

} // namespace

QString SynthDestinationName() { return QString::fromLatin1(kSynthEntry); }

Playback::Playback(QWidget& window, SettingsStore& settings, lv::Language lang, const SessionFactory& makeSession)
{
    // An empty factory selects the system's session; only then is the synthesizer host made.
    const bool system = !makeSession;
    if (system) {
        lv::SessionOptions options;
        options.Lang = lang;
        options.LookAheadMs = settings.Values().LookAheadMs;
        session_ = std::make_unique<lv::PlaybackSession>(lv::MakeSystemOutputs(), options);
    } else {
        session_ = makeSession(lang);
    }
    // The ports are looked up once; the saved one is the output until the synthesizer's start-up
    // decides otherwise (the first port in name order when the saved one is gone).
    session_->FindPorts();
    std::string port = settings.Values().MidiOutputDeviceName.toStdString();
    // The port name goes in by reference and may come back as the port actually chosen; the
    // settings are adjusted to what comes back.
    session_->ChooseStartDestination(port);
    settings.Adjust(&AppSettings::MidiOutputDeviceName, QString::fromStdString(port));
    // The end of a song comes on the player's thread; the window hears of it on its own.
    session_->SetOnEnded([this] { QMetaObject::invokeMethod(this, [this] { emit SongEnded(); }, Qt::QueuedConnection); });
    // The built-in synthesizer joins the system's session; it decides about the no-port notice.
    if (system) {
        synth_ = std::make_unique<SynthHost>(window, *session_, settings, lang);
        // The host's signal carries no flag; it is passed on as SynthesizerChosen(true).
        connect(synth_.get(), &SynthHost::SynthesizerChosen, this, [this] { emit SynthesizerChosen(true); });
    }
}

// Notes still sounding get their all-notes-off before the synthesizer's window goes and the
// session takes the outputs down.
Playback::~Playback()
{
    // Cleared first, so no end-of-song callback reaches this object while it is being taken down.
    session_->SetOnEnded({});
    if (session_->Snapshot().Playing)
        session_->Stop();
    // The explicit resets fix the order: the synthesizer host goes before the session it was built
    // on.
    synth_.reset();
    session_.reset();
}

void Playback::SetSong(lv::Song* song) { session_->SetSong(song); }

void Playback::ChangeTrackLists(const std::function<void()>& change) { session_->ChangeTracks(change); }

// ---- the transport ------------------------------------------------------------------------------

Playback::Position Playback::Now() const
{
    const lv::PlayerSnapshot s = session_->Snapshot();
    return {s.Playing, s.TimePosition, s.SongLength, s.CountingIn};
}

bool Playback::Playing() const { return session_->Snapshot().Playing; }

bool Playback::Play() { return session_->Play(); }

void Playback::Stop() { session_->Stop(); }

void Playback::Seek(int timeMs) { session_->MoveToPosition(timeMs); }

// ---- how it sounds ------------------------------------------------------------------------------

void Playback::SetTransposition(int semitones) { session_->SetTransposition(semitones); }

void Playback::SetTempoPercent(int percent) { session_->SetTempoPercent(percent); }

int Playback::TempoPercent() const { return session_->TempoPercent(); }

void Playback::SetVolume(int volumeValue)
{
    if (synth_)
        synth_->SetVolume(volumeValue);
}

void Playback::SetMix(const lv::MixerState& mix) { session_->SetMix(mix); }

lv::MixerState Playback::Mix() const { return session_->Mix(); }

void Playback::SetLoop(std::optional<lv::PlayerLoop> loop) { session_->SetLoop(loop); }

std::optional<lv::PlayerLoop> Playback::Loop() const { return session_->Loop(); }

void Playback::SetCountIn(int measures) { session_->SetCountIn(measures); }

// ---- where it sounds ----------------------------------------------------------------------------

std::size_t Playback::PortCount() const { return session_->PortCount(); }

std::vector<lv::TDeviceList> Playback::Destinations() const { return session_->Destinations(); }

bool Playback::ChooseDestination(int index, QString& name)
{
    // The session checks the index; the entry is read only after it accepted it, so the indexing
    // below stays in range.
    if (!session_->ChooseDestination(index))
        return false;
    const lv::TDeviceList& entry = session_->Destinations()[std::size_t(index)];
    name = QString::fromStdString(entry.Name);
    // Emitted for every accepted choice, VSTi telling whether the entry is the synthesizer, so the
    // window hears of a change back to a MIDI port too.
    emit SynthesizerChosen(entry.VSTi);
    return true;
}

QStringList Playback::AudioDevices() const
{
    QStringList names;
#ifdef LYRA_HAVE_SYNTH
    if (const lv::SoundFontSynth* engine = Engine(*session_))
        for (const lv::TAudioDevice& device : engine->AudioOutDeviceList())
            names << QString::fromStdString(device.Name);
#endif
    return names;
}

QString Playback::AudioDevicesHint() const
{
#ifdef LYRA_HAVE_SYNTH
    if (const lv::SoundFontSynth* engine = Engine(*session_))
        return QString::fromStdString(engine->AudioHintString);
#endif
    return {};
}

bool Playback::AudioDeviceInUse(int index) const
{
#ifdef LYRA_HAVE_SYNTH
    // True only when the index is in range and that entry's DeviceID is the one the engine plays
    // on now.
    if (const lv::SoundFontSynth* engine = Engine(*session_))
        return index >= 0 && std::size_t(index) < engine->AudioOutDeviceList().size()
               && engine->AudioOutDeviceList()[std::size_t(index)].DeviceID == engine->AudioOutDeviceID;
#endif
    (void)index;
    return false;
}

QString Playback::SwitchAudioDevice(int index)
{
#ifdef LYRA_HAVE_SYNTH
    lv::SoundFontSynth* engine = Engine(*session_);
    if (!engine || index < 0 || std::size_t(index) >= engine->AudioOutDeviceList().size())
        return {};
    // The switch goes by the entry's DeviceID; the engine's text is returned as it is, and an
    // absent engine or an out-of-range index also gives an empty string.
    return QString::fromStdString(engine->SwitchAudioDevice(engine->AudioOutDeviceList()[std::size_t(index)].DeviceID));
#else
    (void)index;
    return {};
#endif
}

// False for a session from a factory, which gets no host.
bool Playback::SynthLoaded() const { return synth_ && synth_->Loaded(); }

bool Playback::SynthCanBeEnabled() const
{
#ifdef LYRA_HAVE_SYNTH
    const lv::SoundFontSynth* engine = Engine(*session_);
    // All three must hold: a SoundFont file named, an engine in the session and at least one audio
    // device.
    return synth_ && !synth_->SoundFontFile().isEmpty() && engine && !engine->AudioOutDeviceList().empty();
#else
    return false;
#endif
}

void Playback::ToggleSynthForm()
{
    if (synth_)
        synth_->ShowSynthForm();
}

} // namespace lvapp
