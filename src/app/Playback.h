#pragma once
// The window's one way to the playback session and the built-in synthesizer: the song the player
// walks, play, stop and seek, a snapshot of the position, the end of a song, transposition, tempo
// and volume, the destinations and the switch between them, and the synthesizer's audio devices
// and window. Behind it stand the session (PlaybackSession.h: player, thread, outputs, route) and
// the synthesizer's start-up in the window (SynthHost.h); the window and its dialogs reach
// neither.
//
// Threading: GUI thread only. The session's end-of-song callback comes on the player's thread and
// is handed over to the GUI thread as the SongEnded signal.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "PlaybackSession.h"
#include "document/TrackListGuard.h"
#include "util/Language.h"

class QWidget;

namespace lvapp {

class SettingsStore;
class SynthHost;

// Makes the session of a window. Empty: the system's (its MIDI ports, the player's thread, the
// built-in synthesizer); window tests hand in one on a virtual clock that they step themselves.
using SessionFactory = std::function<std::unique_ptr<lv::PlaybackSession>(lv::Language lang)>;

// The name of the synthesizer among the destinations.
QString SynthDestinationName();

class Playback : public QObject, private lv::TrackListGuard {
    Q_OBJECT
public:
    // `window`: the parent of the synthesizer's windows and messages.
    Playback(QWidget& window, SettingsStore& settings, lv::Language lang, const SessionFactory& makeSession);
    // Stops a playing song (all notes off); the session takes its outputs down in order.
    ~Playback() override;

    // -- the song
    // The song the player walks; nullptr lets go of it (before the song is replaced).
    void SetSong(lv::Song* song);
    // The document changes the song's track lists only through this (never during a play step).
    lv::TrackListGuard& TrackLists() { return *this; }

    // -- the transport
    struct Position {
        bool Playing = false;
        int TimeMs = 0;       // where the song is
        int SongLengthMs = 0;
        bool CountingIn = false; // the count-in's clicks sound; the song has not begun
    };
    Position Now() const;
    bool Playing() const;
    // Starts playing from the time position; false when the output did not start.
    bool Play();
    // While playing a pause: the stop messages go out and the position stays. While stopped the
    // song goes back to its start.
    void Stop();
    // The player's cursors and the time position to `timeMs`.
    void Seek(int timeMs);

    // -- how it sounds; heard at once, also while playing
    void SetTransposition(int semitones);
    void SetTempoPercent(int percent);
    int TempoPercent() const;
    // The synthesizer's volume (0 ... 130; 100 is its own level).
    void SetVolume(int volumeValue);
    // The channels' mute, solo and faders; kept through stops, seeks and songs until set again.
    void SetMix(const lv::MixerState& mix);
    lv::MixerState Mix() const;
    // The passage played again and again (nullopt: none).
    void SetLoop(std::optional<lv::PlayerLoop> loop);
    std::optional<lv::PlayerLoop> Loop() const;
    // Measures of clicks (0, 1 or 2) before a play from the start or from the loop's start.
    void SetCountIn(int measures);

    // -- where it sounds
    std::size_t PortCount() const;
    // The MIDI ports, then "SoundFont Synth" once the synthesizer loaded.
    std::vector<lv::TDeviceList> Destinations() const;
    // Makes entry `index` the destination at once; false (and nothing changed) when there is no
    // such entry. `name` receives the entry's name.
    bool ChooseDestination(int index, QString& name);
    // The synthesizer's audio devices in list order (none without a synthesizer) and the hint
    // that explains them.
    QStringList AudioDevices() const;
    QString AudioDevicesHint() const;
    bool AudioDeviceInUse(int index) const;
    // Moves the synthesizer to audio device `index`; the error text, empty when it worked.
    QString SwitchAudioDevice(int index);
    // The synthesizer plays in this run and its SoundFont is loaded.
    bool SynthLoaded() const;
    // A SoundFont and an audio device were found: the synthesizer could be switched on.
    bool SynthCanBeEnabled() const;
    // Shows the synthesizer window, or hides it when shown.
    void ToggleSynthForm();

signals:
    // The synthesizer (true) or a MIDI port (false) became the destination.
    void SynthesizerChosen(bool synthesizer);
    // Playing reached the song's end by itself.
    void SongEnded();

private:
    void ChangeTrackLists(const std::function<void()>& change) override;

    std::unique_ptr<lv::PlaybackSession> session_;
    std::unique_ptr<SynthHost> synth_; // after the session: destroyed first
};

} // namespace lvapp
