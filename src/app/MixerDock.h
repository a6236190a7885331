#pragma once
// The channel mixer beside the page: one strip per MIDI channel with the channel's sound, a
// light while its notes sound, Mute, Solo and a fader (0-100 % of the song's own volume), the
// melody channel marked, and the melody mute. The dock only shows and reports: the main window
// (MainFormMixer.cpp) hands every change to the playback and shows the state back.
//
// Threading: GUI thread only.
#include <QDockWidget>
#include <array>
#include <functional>
#include <optional>

#include "MidiPlayer.h"
#include "util/Language.h"

class QAction;
class QLabel;
class QSlider;
class QToolButton;

namespace lvapp {

class TMixerDock : public QDockWidget {
    Q_OBJECT
public:
    // `melodyMute`: the window's melody mute command, which the dock's button carries out.
    TMixerDock(lv::Language lang, QAction* melodyMute, QWidget* parent);

    struct ChannelInfo {
        QString SoundName; // empty: the song gives the channel no sound
        bool HasNotes = false;
    };
    // The song's channels and its melody channel (1-16, none without a melody).
    void ShowSong(const std::array<ChannelInfo, 16>& channels, std::optional<int> melodyChannel);
    // The strips as the playback has them, without reporting them as changes.
    void ShowMix(const lv::MixerState& mix);
    // Lights on for the channels that sound now (all off: nothing plays).
    void ShowActivity(const std::array<bool, 16>& sounding);
    bool Lit(int channel) const { return lit_[std::size_t(channel)]; }

    // -- hooks the main window fills
    std::function<void(int channel, const lv::ChannelMix& strip)> OnStripChanged; // channel 0-15
    std::function<void()> OnClosed; // the dock's own close button

    struct Strip {
        QLabel* Light = nullptr;
        QLabel* Name = nullptr;
        QToolButton* Mute = nullptr;
        QToolButton* Solo = nullptr;
        QSlider* Volume = nullptr;
    };
    std::array<Strip, 16> Strips;
    QToolButton* MelodyMute = nullptr;
    QLabel* MelodyInfo = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString Text(const char* german, const char* english) const;
    void ReportStrip(int channel);

    lv::Language lang_;
    std::array<bool, 16> lit_{};
};

} // namespace lvapp
