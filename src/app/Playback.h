#pragma once
// The window's one way to the player and the built-in synthesizer: the song the player walks,
// play, stop and seek, a snapshot of the position, transposition, tempo and volume, the
// destinations and the switch between them, and the synthesizer's audio devices and window.
// Behind it stand the player host (PlayerHost.h: player, clock, output, timer thread) and the
// synthesizer's start-up and chain (SynthHost.h); the window and its dialogs reach neither.
//
// Threading: GUI thread only. The player's own thread sees what is set here through the
// player's atomics.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

#include "PlayerHost.h"
#include "util/Language.h"

class QWidget;

namespace lvapp {

class SettingsStore;
class SynthHost;

// The name of the synthesizer among the destinations.
QString SynthDestinationName();

class Playback : public QObject {
    Q_OBJECT
public:
    // `window`: the parent of the synthesizer's windows and messages. `makePlayer` empty: the
    // system's player (RtMidi ports, real time), which the synthesizer joins.
    Playback(QWidget& window, SettingsStore& settings, lv::Language lang, const PlayerFactory& makePlayer);
    // Stops a playing song (all notes off) and takes the synthesizer down before the player.
    ~Playback() override;

    // -- the song
    // The song the player walks; nullptr lets go of it (before the song is replaced).
    void SetSong(lv::Song* song);
    // The document changes the song's track lists only through this (never during a play step).
    lv::TrackListGuard& TrackLists();

    // -- the transport
    struct Position {
        bool Playing = false;
        int TimeMs = 0;       // where the song is
        int SongLengthMs = 0;
    };
    Position Now() const;
    bool Playing() const;
    // Starts playing from the time position; false when the output did not start.
    bool Play();
    // While playing a pause: the stop messages go out and the position stays.
    void Stop();
    // The time position back to the song's start without moving the player (the second Stop).
    void Rewind();
    // The player's cursors and the time position to `timeMs`.
    void Seek(int timeMs);

    // -- how it sounds; taken on the player's next step, also while playing
    void SetTransposition(int semitones);
    void SetTempoPercent(int percent);
    int TempoPercent() const;
    // The synthesizer's volume (0 ... 130; 100 is its own level).
    void SetVolume(int volumeValue);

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

private:
    std::unique_ptr<PlayerHost> player_;
    std::unique_ptr<PlayerTrackListGuard> trackLists_;
    std::unique_ptr<SynthHost> synth_; // after the player: destroyed first
};

} // namespace lvapp
