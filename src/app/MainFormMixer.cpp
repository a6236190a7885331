// The channel mixer and the melody: the dock beside the page (View menu), each strip's change
// heard at once, the melody channel found when a song opens, its mute ("Melodie stumm", M, the
// foot switch) and the switch that mutes it in every song. Mute, solo and faders live in the
// player, so they stay through seeking, tempo and key changes and Stop/Play; a new song starts
// with every channel heard, but for its melody while the switch is on.
//
// Threading: GUI thread only.
#include <QAction>
#include <QMenu>

#include "MainForm.h"
#include "MixerDock.h"
#include "SetListDock.h"
#include "Playback.h"
#include "melody/MelodyDetection.h"

namespace lvapp {

void TMainForm::BuildMixer()
{
    const AppSettings& s = settings_.Values();
    mixerDock_ = new TMixerDock(lang_, actions_.MelodyMute, this);
    mixerDock_->OnStripChanged = [this](int channel, const lv::ChannelMix& strip) { MixerStripChanged(channel, strip); };
    addDockWidget(Qt::RightDockWidgetArea, mixerDock_);
    // Beside the set list there is room for one of them: they share the place as tabs.
    tabifyDockWidget(setListDock_, mixerDock_);
    actions_.ViewMixer = AddDockToggle(mixerDock_, "MainMenu_ViewMixer", Text("Mischpult", "Mixer"), s.MixerVisible,
                                       &TMainForm::ShowMixer);
    mixerDock_->OnClosed = [this] { ShowMixer(false); };
}

void TMainForm::ShowMixer(bool show)
{
    mixerDock_->setVisible(show);
    if (show)
        mixerDock_->raise(); // in front of the set list when they share the place
    actions_.ViewMixer->setChecked(show);
    settings_.Set(&AppSettings::MixerVisible, show);
}

void TMainForm::MixerStripChanged(int channel, const lv::ChannelMix& strip)
{
    lv::MixerState mix = playback_->Mix();
    mix[std::size_t(channel)] = strip;
    playback_->SetMix(mix);
    UpdateActions(); // the melody's strip is the melody mute
}

bool TMainForm::MelodyMuted() const
{
    return melodyChannel_ && playback_->Mix()[std::size_t(*melodyChannel_ - 1)].Mute;
}

void TMainForm::SetMelodyMute(bool mute)
{
    if (doc_.Loaded() && melodyChannel_) {
        lv::MixerState mix = playback_->Mix();
        mix[std::size_t(*melodyChannel_ - 1)].Mute = mute;
        playback_->SetMix(mix);
        mixerDock_->ShowMix(mix);
    }
    UpdateActions(); // also puts back the tick of a command that could not act
}

void TMainForm::SetMelodyMuteAlways(bool always)
{
    settings_.Set(&AppSettings::MelodyMuteAlways, always);
    actions_.MelodyMuteAlways->setChecked(always);
    if (always)
        SetMelodyMute(true);
}

void TMainForm::ResetPerformerControls()
{
    std::array<TMixerDock::ChannelInfo, 16> channels;
    melodyChannel_.reset();
    activity_ = lv::ChannelActivity();
    if (doc_.Loaded()) {
        const lv::Song& song = doc_.GetSong();
        melodyChannel_ = lv::DetectMelody(song).Channel;
        activity_ = lv::ChannelActivity(song);
        for (int ch = 0; ch < 16; ++ch) {
            const bool named = song.ProgChangeArr[std::size_t(ch)] >= 0;
            channels[std::size_t(ch)] = {named ? QString::fromStdString(song.ProgChangeNames[std::size_t(ch)]) : QString(),
                                         activity_.HasNotes(ch)};
        }
    }
    lv::MixerState mix{};
    if (melodyChannel_ && settings_.Values().MelodyMuteAlways)
        mix[std::size_t(*melodyChannel_ - 1)].Mute = true;
    playback_->SetMix(mix);
    mixerDock_->ShowSong(channels, melodyChannel_);
    mixerDock_->ShowMix(mix);
    ShowChannelActivity(std::nullopt);

    // A and B were times of the song before.
    loopA_.reset();
    loopB_.reset();
    ApplyLoop(false);
}

void TMainForm::ShowChannelActivity(std::optional<int> timeMs)
{
    std::array<bool, 16> sounding{};
    for (int ch = 0; timeMs && ch < 16; ++ch)
        sounding[std::size_t(ch)] = activity_.Sounding(ch, *timeMs);
    mixerDock_->ShowActivity(sounding);
}

} // namespace lvapp
