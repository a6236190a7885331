// The transport's handlers: playing, pausing and rewinding, seeking with the slider and the Rew
// and Frwd buttons, the position display that runs while the song plays (measure and beat, tempo,
// time, and the sung part of the current line selected on the page), the end of a song, the
// volume, and a start after a pause that the set list asks for.
//
// Threading: GUI thread only. The display reads the player's position through the playback's
// snapshot; the track lists change only through the player.
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "Dialogs.h"
#include "MainForm.h"
#include "PortList.h"
#include "NewTrackBar.h"
#include "PageView.h"
#include "Playback.h"
#include "TransportPanel.h"
#include "stage/PlayTempo.h"
#include "timebase/TimeMap.h"

namespace lvapp {

void TMainForm::ConnectTransport()
{
    displayTimer_ = new QTimer(this);
    displayTimer_->setObjectName(QStringLiteral("DisplayTimer"));
    displayTimer_->setInterval(30);
    transportTimer_ = new QTimer(this);
    transportTimer_->setObjectName(QStringLiteral("TransportTimer"));
    transportTimer_->setInterval(50);
    // The pause before a song the set list loaded plays.
    pendingPlayTimer_ = new QTimer(this);
    pendingPlayTimer_->setObjectName(QStringLiteral("SetListPlayTimer"));
    pendingPlayTimer_->setSingleShot(true);

    TransportPanel* panel = transport_;
    connect(panel->PlayButton(), &QPushButton::clicked, this, &TMainForm::Btn_PlayClick);
    connect(panel->StopButton(), &QPushButton::clicked, this, &TMainForm::Btn_StopClick);
    connect(panel->PlayButton(), &QPushButton::released, this, &TMainForm::Btn_PlayMouseUp);
    connect(panel->StopButton(), &QPushButton::released, this, &TMainForm::Btn_PlayMouseUp);
    connect(panel->RewButton(), &QPushButton::pressed, this, &TMainForm::Btn_RewMouseDown);
    connect(panel->RewButton(), &QPushButton::released, this, &TMainForm::Btn_RewMouseUp);
    connect(panel->FrwdButton(), &QPushButton::pressed, this, &TMainForm::Btn_FrwdMouseDown);
    connect(panel->FrwdButton(), &QPushButton::released, this, &TMainForm::Btn_FrwdMouseUp);
    connect(panel->Slider(), &QSlider::valueChanged, this, [this] {
        if (sliderChangeAttached_)
            PosSliderChange();
    });
    connect(volSlider_, &QSlider::valueChanged, this, &TMainForm::VolSliderChange);
    connect(displayTimer_, &QTimer::timeout, this, &TMainForm::DisplayTimerTimer);
    connect(transportTimer_, &QTimer::timeout, this, &TMainForm::TransportTimerTimer);
    connect(pendingPlayTimer_, &QTimer::timeout, this, [this] {
        if (doc_.Loaded() && !playback_->Playing())
            Btn_PlayClick();
    });
    connect(playback_.get(), &Playback::SynthesizerChosen, this, &TMainForm::ShowVolumeControl);
    // The player ends a song by itself: the window follows at once rather than at its next tick.
    connect(playback_.get(), &Playback::SongEnded, this, [this] {
        if (displayTimer_->isActive())
            DisplayTimerTimer();
    });
    panel->Slider()->installEventFilter(this);
    panel->VolumeLabel()->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool leftMouse = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
                           && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched == transport_->Slider() && leftMouse) {
        if (type == QEvent::MouseButtonPress) {
            PosSliderMouseDown(qRound(static_cast<QMouseEvent*>(event)->position().x()));
            // A press beside the thumb runs the transport; only a press on it drags.
            return transportTimer_->isActive();
        }
        PosSliderMouseUp();
    } else if (watched == transport_->VolumeLabel()) {
        if (leftMouse && type == QEvent::MouseButtonRelease)
            L_VolumeClick();
        else if (type == QEvent::MouseButtonDblClick)
            playback_->ToggleSynthForm();
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- lamp, menus and the position display -------------------------------------------------------

void TMainForm::ShowPlaying(bool playing)
{
    transport_->SetLamp(playing);
    playingShown_ = playing;
    if (!playing)
        ShowChannelActivity(std::nullopt);
    UpdateActions();
}

void TMainForm::RefreshPage()
{
    page_->ShowPage();
    if (!playback_->Playing() && transport_->Slider()->value() > 0)
        PosSliderChange();
    else if (!playback_->Playing())
        page_->FeedStageView(0, 0); // while playing, the next display tick shows the new page
}

// The volume belongs to the synthesizer: its label shows only while the synthesizer plays.
void TMainForm::ShowVolumeControl(bool synthesizer)
{
    transport_->VolumeLabel()->setVisible(synthesizer);
    if (!synthesizer)
        panelVolume_->setVisible(false);
}

// Messages of the transport are modal like any other: the player's keys wait until they close,
// so the Enter that closes one does not start the song.
void TMainForm::TransportMessage(const QString& text)
{
    const ScopedFlag messageOpen = modal_.Hold();
    CurrentDialogs().Message(this, kTitle, text, Dialogs::Icon::None);
}

// The tempo hint of the position label: the beats per minute heard at the playing tempo.
void TMainForm::ShowTempoHint()
{
    transport_->PositionLabel()->setToolTip(QString::fromStdString(
        lv::TempoHintText(std::uint16_t(lv::PlayedBpm(currentTempo_, playback_->TempoPercent())))));
}

void TMainForm::ShowTimeHint(int timeMs)
{
    // The time as the listener meets it: at half tempo a minute of song lasts two.
    transport_->Slider()->setToolTip(
        QString::fromStdString(lv::TimeHintText(std::int32_t(lv::PlayTimeOfSongTime(timeMs, playback_->TempoPercent())))));
}

// The segment, tempo and song position in ticks of a time; the tempo hint follows the segment.
lv::MusicalPosition TMainForm::ShowSegmentOfTime(int timeMs)
{
    const lv::MusicalPosition position = lv::MusicalPositionOfTime(doc_.GetSong(), timeMs);
    if (position.Segment != currentTimeZone_) {
        currentTimeZone_ = position.Segment;
        currentTempo_ = position.Tempo;
        ShowTempoHint();
    }
    songPositionTicks_ = position.SongPositionTicks;
    return position;
}

void TMainForm::ShowMeasureBeat(const lv::MusicalPosition& position)
{
    if (position.Measure == prevMeasure_ && position.Beat == prevBeat_)
        return;
    prevMeasure_ = position.Measure;
    prevBeat_ = position.Beat;
    transport_->PositionLabel()->setText(QString::fromStdString(lv::PositionLabelText(position.Measure, position.Beat)));
}

// The label, slider and hint at the start of the song.
void TMainForm::ShowSongStart()
{
    const lv::Song& song = doc_.GetSong();
    transport_->PositionLabel()->setText(QStringLiteral("1.01"));
    currentTimeZone_ = 0;
    currentTempo_ = song.TempoArray.empty() ? 0 : song.TempoArray[0].Tempo;
    ShowTempoHint();
    transport_->Slider()->setToolTip(QStringLiteral("0 ms"));
    transport_->Slider()->setValue(0);
}

// A song just opened: the slider as long as the song, and the position display at its start as
// the display itself writes it.
void TMainForm::ShowOpenedSongStart()
{
    transport_->Slider()->setRange(0, qMax(0, doc_.GetSong().SongLength));
    ShowSongStart();
    prevMeasure_ = 1;
    prevBeat_ = 1;
    transport_->PositionLabel()->setText(QStringLiteral("1:01"));
}

// A song is about to be replaced or closed: nothing may play it or show its position any more.
void TMainForm::StopPlayerForOpen()
{
    displayTimer_->stop();
    transportTimer_->stop();
    if (playback_->Playing()) {
        playback_->Stop();
        ShowPlaying(false);
        sliderChangeAttached_ = true;
    }
    playback_->SetSong(nullptr);
}

void TMainForm::PlayAfter(int ms) { pendingPlayTimer_->start(ms); }

void TMainForm::CancelPendingPlay() { pendingPlayTimer_->stop(); }

// ---- Play and Stop ------------------------------------------------------------------------------

void TMainForm::Btn_PlayClick()
{
    CancelPendingPlay();
    if (!doc_.Loaded())
        return;
    if (playback_->Destinations().empty()) {
        // Not a failure of a port but no output at all: say so once, in the window's language,
        // and leave the lamp and the transport as they are.
        TransportMessage(QString::fromStdString(lv::NothingToPlayToMessage(lang_)));
        return;
    }
    if (!playback_->Playing())
        playback_->Play();
    ShowPlaying(true);
    if (!playback_->Playing())
        TransportMessage(QStringLiteral("Playing is NOT TRUE ... ?!?!?!?"));
    // When the player did not start, the next display tick finds it stopped and resets all.
    displayTimer_->start();
    sliderChangeAttached_ = false;
}

void TMainForm::Btn_PlayMouseUp() { transport_->Slider()->setFocus(); }

// The first Stop pauses; a Stop while paused rewinds to the start.
void TMainForm::Btn_StopClick()
{
    CancelPendingPlay();
    if (!doc_.Loaded())
        return;
    displayTimer_->stop();
    if (playback_->Playing()) {
        playback_->Stop();
        ShowPlaying(false);
        doc_.WriteBackLyrics();
        sliderChangeAttached_ = true;
        return;
    }
    playback_->Stop(); // stopped already: back to the start
    ShowSongStart();
    page_->ResetSelection();
}

// ---- the display while playing ------------------------------------------------------------------

void TMainForm::DisplayTimerTimer()
{
    if (displayBusy_ || !doc_.Loaded())
        return;
    const ScopedFlag busy(displayBusy_);
    const Playback::Position now = playback_->Now();
    if (!now.Playing || now.TimeMs >= now.SongLengthMs) {
        EndOfSong();
        return;
    }
    const int t = now.TimeMs;
    const lv::MusicalPosition position = ShowSegmentOfTime(t);
    // The text runs 50 ms (plus the lyrics offset) ahead of the music, so the eye is on the
    // syllable when it is sung.
    const int offsetTicks = lv::DurationInTicks(doc_.GetSong(), position.Segment, lyricsOffset_ + 50);
    if (!editingText_)
        page_->SelectSyllable(songPositionTicks_ + offsetTicks, editingChords_ ? 1 : 0);
    transport_->Slider()->setValue(t);
    ShowTimeHint(t);
    ShowMeasureBeat(position);
    ShowChannelActivity(t);
}

// Playing ended: at the song's end quietly, before it with a message. Either way the song goes
// back to its start and the window to its stopped state. Only a song that played to its end
// tells the set list; a user's Stop never gets here (it stops the display first).
void TMainForm::EndOfSong()
{
    displayTimer_->stop();
    const Playback::Position now = playback_->Now();
    const bool naturalEnd = now.TimeMs >= now.SongLengthMs;
    if (!naturalEnd)
        TransportMessage(QStringLiteral("Premature Stop at %1 from %2").arg(now.TimeMs).arg(now.SongLengthMs));
    playback_->Stop();
    playback_->Seek(0);
    doc_.GetSong().HyphenArrayCounter = 0;
    page_->ResetSelection();
    doc_.WriteBackLyrics();
    ShowPlaying(false);
    ShowSongStart();
    // The slider follows the user again at once: after the end the window is simply stopped.
    sliderChangeAttached_ = true;
    if (naturalEnd)
        emit SongPlayedToItsEnd();
}

// ---- seeking ------------------------------------------------------------------------------------

void TMainForm::PosSliderChange()
{
    if (!doc_.Loaded())
        return;
    const int t = transport_->Slider()->value();
    ShowTimeHint(t);
    const lv::MusicalPosition position = ShowSegmentOfTime(t);
    // The syllable is found with the segment of the slider's time, also when the offset leads
    // into another one.
    page_->SelectSyllable(lv::TimeToSongPositionIn(doc_.GetSong(), position.Segment, t + lyricsOffset_));
    ShowMeasureBeat(position);
}

void TMainForm::StartTransport(int direction)
{
    if (!doc_.Loaded())
        return;
    transport_->SetLamp(false);
    if (transportTimer_->isActive())
        return;
    if (playback_->Playing())
        Btn_StopClick();
    transportDirection_ = direction;
    transportTimer_->start(ctrlKeyDown_ ? 5 : shiftKeyDown_ ? 20 : 50);
}

// Seeking ends where the slider stands; playing does not resume by itself.
void TMainForm::EndTransport()
{
    if (!doc_.Loaded())
        return;
    transportTimer_->stop();
    playback_->Seek(transport_->Slider()->value());
}

void TMainForm::Btn_RewMouseDown() { StartTransport(-1); }
void TMainForm::Btn_FrwdMouseDown() { StartTransport(+1); }

void TMainForm::Btn_RewMouseUp()
{
    EndTransport();
    transport_->Slider()->setFocus();
}

void TMainForm::Btn_FrwdMouseUp() { Btn_RewMouseUp(); }

void TMainForm::TransportTimerTimer()
{
    if (transportBusy_ || !doc_.Loaded())
        return;
    const ScopedFlag busy(transportBusy_);
    TNewTrackBar* slider = transport_->Slider();
    const int t = qBound(0, slider->value() + transportDirection_ * 300, qMax(0, playback_->Now().SongLengthMs));
    slider->setValue(t);
    ShowTimeHint(t);
    const lv::MusicalPosition position = ShowSegmentOfTime(t);
    page_->SelectSyllable(songPositionTicks_);
    ShowMeasureBeat(position);
    // 300 ms per tick: 60, 15 or 6 times the song's speed.
    transportTimer_->setInterval(ctrlKeyDown_ ? 5 : shiftKeyDown_ ? 20 : 50);
}

void TMainForm::PosSliderMouseDown(int x)
{
    if (!doc_.Loaded())
        return;
    playBeforeSeek_ = playback_->Playing();
    if (playBeforeSeek_)
        Btn_StopClick();
    const TNewTrackBar* slider = transport_->Slider();
    const int maximum = slider->maximum();
    const int thumb = maximum > 0 ? int(qint64(slider->value()) * slider->width() / maximum) : 0;
    if (x < thumb - 5)
        StartTransport(-1);
    else if (x >= thumb + 15)
        StartTransport(+1);
}

void TMainForm::PosSliderMouseUp()
{
    if (!doc_.Loaded()) {
        transport_->Slider()->setValue(0);
        return;
    }
    EndTransport();
    if (playBeforeSeek_) {
        playBeforeSeek_ = false;
        Btn_PlayClick();
    }
}

// ---- volume -------------------------------------------------------------------------------------

void TMainForm::L_VolumeClick() { panelVolume_->setVisible(!panelVolume_->isVisible()); }

// The synthesizer takes the new volume at once, and it is stored at once.
void TMainForm::VolSliderChange()
{
    settings_.Set(&AppSettings::VolumeValue, 130 - volSlider_->value());
    playback_->SetVolume(settings_.Values().VolumeValue);
}

} // namespace lvapp
