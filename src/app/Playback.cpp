#include "Playback.h"

#include <QWidget>

#include "SettingsStore.h"
#include "SynthHost.h"
#ifdef LYRA_HAVE_SYNTH
#include "SoundFontSynth.h"
#include "SynthText.h"
#endif

namespace lvapp {

namespace {

#ifdef LYRA_HAVE_SYNTH
constexpr const char* kSynthEntry = lv::kSynthDestinationName;
#else
constexpr const char* kSynthEntry = "SoundFont Synth";
#endif

} // namespace

QString SynthDestinationName() { return QString::fromLatin1(kSynthEntry); }

Playback::Playback(QWidget& window, SettingsStore& settings, lv::Language lang, const PlayerFactory& makePlayer)
{
    // The player exists before any song: the document changes the track lists through it.
    QString port = settings.Values().MidiOutputDeviceName;
    player_ = makePlayer ? makePlayer(port) : MakeSystemPlayer(port);
    settings.Adjust(&AppSettings::MidiOutputDeviceName, port);
    trackLists_ = std::make_unique<PlayerTrackListGuard>(player_->Player());
    // The built-in synthesizer joins the system's player; it decides about the no-port notice.
    if (player_->System()) {
        synth_ = std::make_unique<SynthHost>(window, *player_, settings, lang);
        connect(synth_.get(), &SynthHost::SynthesizerChosen, this, [this] { emit SynthesizerChosen(true); });
    }
}

// Notes still sounding get their all-notes-off, and the timer thread is joined before the song
// it walks is freed.
Playback::~Playback()
{
    if (player_->Player().Playing)
        player_->Player().Stop();
    synth_.reset(); // after the stop, before the player and its timer go
    trackLists_.reset();
    player_.reset();
}

void Playback::SetSong(lv::Song* song) { player_->Player().SetSong(song); }

lv::TrackListGuard& Playback::TrackLists() { return *trackLists_; }

// ---- the transport ------------------------------------------------------------------------------

Playback::Position Playback::Now() const
{
    const lv::TMidiPlayer& p = player_->Player();
    return {p.Playing.load(), p.TimePosition.load(), p.SongLength.load()};
}

bool Playback::Playing() const { return player_->Player().Playing; }

bool Playback::Play() { return player_->Player().Play(); }

void Playback::Stop() { player_->Player().Stop(); }

void Playback::Rewind() { player_->Player().TimePosition = 0; }

void Playback::Seek(int timeMs) { player_->Player().MoveToPosition(timeMs); }

// ---- how it sounds ------------------------------------------------------------------------------

void Playback::SetTransposition(int semitones) { player_->Player().Transposition = semitones; }

void Playback::SetTempoPercent(int percent) { player_->Player().TempoPercent = percent; }

int Playback::TempoPercent() const { return player_->Player().TempoPercent; }

void Playback::SetVolume(int volumeValue)
{
    if (synth_)
        synth_->SetVolume(volumeValue);
}

// ---- where it sounds ----------------------------------------------------------------------------

std::size_t Playback::PortCount() const { return player_->PortCount(); }

std::vector<lv::TDeviceList> Playback::Destinations() const
{
    std::vector<lv::TDeviceList> list = player_->Ports();
    if (synth_ && synth_->Loaded())
        lv::AppendSynthEntry(list, kSynthEntry, true);
    return list;
}

bool Playback::ChooseDestination(int index, QString& name)
{
    const std::vector<lv::TDeviceList> list = Destinations();
    if (index < 0 || std::size_t(index) >= list.size())
        return false;
    const lv::TDeviceList& entry = list[std::size_t(index)];
    name = QString::fromStdString(entry.Name);
    lv::TMidiPlayer& player = player_->Player();
    if (entry.VSTi) {
#ifdef LYRA_HAVE_SYNTH
        // A run that started on a port has not handed the synthesizer to the player yet.
        if (lv::SoundFontSynth* engine = synth_ ? synth_->Engine() : nullptr) {
            player.SetEngine(engine);
            engine->SetPlayer(&player);
            player.VSTiLatency = std::int32_t(engine->AudioBufferTime.load());
            player_->StartTimer();
        }
#endif
        player.UseVSTi = true;
    } else {
        player.VSTiLatency = 0;
        player.UseVSTi = false;
        player_->SelectPort(index); // the ports lead the list, so the index is the port's
        player_->StartTimer();
    }
    emit SynthesizerChosen(entry.VSTi);
    return true;
}

QStringList Playback::AudioDevices() const
{
    QStringList names;
#ifdef LYRA_HAVE_SYNTH
    if (const lv::SoundFontSynth* engine = synth_ ? synth_->Engine() : nullptr)
        for (const lv::TAudioDevice& device : engine->AudioOutDeviceList())
            names << QString::fromStdString(device.Name);
#endif
    return names;
}

QString Playback::AudioDevicesHint() const
{
#ifdef LYRA_HAVE_SYNTH
    if (const lv::SoundFontSynth* engine = synth_ ? synth_->Engine() : nullptr)
        return QString::fromStdString(engine->AudioHintString);
#endif
    return {};
}

bool Playback::AudioDeviceInUse(int index) const
{
#ifdef LYRA_HAVE_SYNTH
    if (const lv::SoundFontSynth* engine = synth_ ? synth_->Engine() : nullptr)
        return index >= 0 && std::size_t(index) < engine->AudioOutDeviceList().size()
               && engine->AudioOutDeviceList()[std::size_t(index)].DeviceID == engine->AudioOutDeviceID;
#endif
    (void)index;
    return false;
}

QString Playback::SwitchAudioDevice(int index)
{
#ifdef LYRA_HAVE_SYNTH
    lv::SoundFontSynth* engine = synth_ ? synth_->Engine() : nullptr;
    if (!engine || index < 0 || std::size_t(index) >= engine->AudioOutDeviceList().size())
        return {};
    const std::string error = engine->SwitchAudioDevice(engine->AudioOutDeviceList()[std::size_t(index)].DeviceID);
    lv::TMidiPlayer& player = player_->Player();
    if (player.UseVSTi)
        player.VSTiLatency = std::int32_t(engine->AudioBufferTime.load());
    return QString::fromStdString(error);
#else
    (void)index;
    return {};
#endif
}

bool Playback::SynthLoaded() const { return synth_ && synth_->Loaded(); }

bool Playback::SynthCanBeEnabled() const
{
#ifdef LYRA_HAVE_SYNTH
    return synth_ && !synth_->SoundFontFile().isEmpty() && synth_->Engine()
           && !synth_->Engine()->AudioOutDeviceList().empty();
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
