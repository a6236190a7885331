// The transport panel: the play lamp, the Play, Stop, Rew and Frwd buttons, the small "L" that
// opens the lyrics offset, the volume label, the song position label and the position slider,
// how they are placed as the panel resizes, and their handlers: playing, pausing and rewinding,
// seeking with the slider and the Rew/Frwd buttons, and the position display that runs while the
// song plays (measure and beat, tempo, time, and the sung part of the current line selected in
// the text).
//
// Threading: GUI thread only. The display reads only the player's atomics (Playing,
// TimePosition, SongLength); the track lists change only through the player.
#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "Dialogs.h"
#include "KeyHook.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "MyRegistry.h"
#include "NamedWidgets.h"
#include "NewTrackBar.h"
#include "PortList.h"
#include "ScopedFlag.h"
#include "SynthHost.h"
#include "stage/PlayTempo.h"
#include "timebase/TimeMap.h"

namespace lvapp {

void TMainForm::BuildTransport(const QFont& formFont)
{
    PlayLED = Named(new QLabel(PanelTop), "PlayLED");
    PlayLED->setGeometry(68, 21, 14, 14);
    PlayLED->setStyleSheet(QStringLiteral("border-radius: 7px; border: 1px solid gray; background: silver;"));

    auto button = [this](const char* name, const char* caption, int x) {
        auto* b = Named(new QPushButton(QString::fromLatin1(caption), PanelTop), name);
        b->setGeometry(x, 8, 60, 40);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Btn_Play = button("Btn_Play", "Play", 92);
    Btn_Stop = button("Btn_Stop", "Stop", 156);
    Btn_Rew = button("Btn_Rew", "Rew", 220);
    Btn_Frwd = button("Btn_Frwd", "Frwd", 284);
    connect(Btn_Play, &QPushButton::clicked, this, &TMainForm::Btn_PlayClick);
    connect(Btn_Stop, &QPushButton::clicked, this, &TMainForm::Btn_StopClick);

    // The small "L" sits under the play lamp and opens the lyrics offset.
    L_LyricsOffset = Named(new QLabel(QStringLiteral("L"), PanelTop), "L_LyricsOffset");
    L_LyricsOffset->setGeometry(68, 36, 14, 14);
    L_LyricsOffset->setAlignment(Qt::AlignCenter);
    L_LyricsOffset->setCursor(Qt::PointingHandCursor);
    L_Volume = Named(new QLabel(QStringLiteral("Vol"), PanelTop), "L_Volume");
    L_Volume->hide();
    L_SongPosition = Named(new QLabel(QStringLiteral("01.01"), PanelTop), "L_SongPosition");
    QFont positionFont = formFont;
    positionFont.setPixelSize(26);
    L_SongPosition->setFont(positionFont);
    L_SongPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    PanelSlider = Panel(PanelTop, "PanelSlider");
    PosSlider = Named(new TNewTrackBar(Qt::Horizontal, PanelSlider), "PosSlider");
    PosSlider->setRange(0, 0);
    PosSlider->setToolTip(QStringLiteral("0 ms"));
    // A click beside the thumb runs the transport instead of paging (see PosSliderMouseDown).
    PosSlider->setPageStep(0);
    PanelTop->installEventFilter(this);
    PanelSlider->installEventFilter(this);
    PosSlider->installEventFilter(this);
    L_Volume->installEventFilter(this);
    L_Volume->setCursor(Qt::PointingHandCursor);

    DisplayTimer = new QTimer(this);
    DisplayTimer->setObjectName(QStringLiteral("DisplayTimer"));
    DisplayTimer->setInterval(30);
    TransportTimer = new QTimer(this);
    TransportTimer->setObjectName(QStringLiteral("TransportTimer"));
    TransportTimer->setInterval(50);
}

void TMainForm::ConnectTransport()
{
    connect(Btn_Play, &QPushButton::released, this, &TMainForm::Btn_PlayMouseUp);
    connect(Btn_Stop, &QPushButton::released, this, &TMainForm::Btn_PlayMouseUp);
    connect(Btn_Rew, &QPushButton::pressed, this, &TMainForm::Btn_RewMouseDown);
    connect(Btn_Rew, &QPushButton::released, this, &TMainForm::Btn_RewMouseUp);
    connect(Btn_Frwd, &QPushButton::pressed, this, &TMainForm::Btn_FrwdMouseDown);
    connect(Btn_Frwd, &QPushButton::released, this, &TMainForm::Btn_FrwdMouseUp);
    connect(PosSlider, &QSlider::valueChanged, this, [this] {
        if (sliderChangeAttached_)
            PosSliderChange();
    });
    connect(VolSlider, &QSlider::valueChanged, this, &TMainForm::VolSliderChange);
    connect(DisplayTimer, &QTimer::timeout, this, &TMainForm::DisplayTimerTimer);
    connect(TransportTimer, &QTimer::timeout, this, &TMainForm::TransportTimerTimer);

    KeyHookObject = new KeyHook(this);
    KeyHookObject->OnAppKeyDown = [this](int key, Qt::KeyboardModifiers m, bool repeated) {
        KeyHookAppKeyDown(key, m, repeated);
    };
    KeyHookObject->OnAppKeyUp = [this](int key, Qt::KeyboardModifiers m, bool repeated) {
        KeyHookAppKeyUp(key, m, repeated);
    };

    // On this platform the software synthesizer is the output when there is no port; its
    // start-up (SynthHost) decides about the notice.
    constexpr bool synthesizerDecides = true;
    if (lv::ShowNoMidiInterface(player_->PortCount(), synthesizerDecides))
        TransportMessage(QString::fromStdString(lv::NoMidiInterfaceMessage(lang_)));
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool leftMouse = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
                           && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (type == QEvent::Resize) {
        if (watched == PanelTop)
            PanelTopResize();
        else if (watched == PanelSlider)
            PanelSliderResize();
    } else if (watched == PosSlider && leftMouse) {
        if (type == QEvent::MouseButtonPress) {
            PosSliderMouseDown(qRound(static_cast<QMouseEvent*>(event)->position().x()));
            // A press beside the thumb runs the transport; only a press on it drags.
            return TransportTimer->isActive();
        }
        PosSliderMouseUp();
    } else if (watched == L_Volume && leftMouse && type == QEvent::MouseButtonRelease) {
        L_VolumeClick();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The slider spans the panel under the buttons; its border hides just outside its own panel.
void TMainForm::PanelTopResize()
{
    const int sliderHeight = PosSlider->sizeHint().height();
    PanelSlider->setGeometry(8, PanelTop->height() - (sliderHeight - 2) - 4, PanelTop->width() - 16,
                             sliderHeight - 2);
    const int right = PanelTop->width() - 8;
    L_SongPosition->setGeometry(right - 120, 8, 120, 40);
    L_Volume->setGeometry(right - 156, 8, 30, 40);
}

void TMainForm::PanelSliderResize()
{
    PosSlider->setGeometry(-1, -1, PanelSlider->width() + 2, PosSlider->sizeHint().height());
}

// ---- lamp, menus and the position display -------------------------------------------------------

void TMainForm::SetPlayLED(bool on)
{
    PlayLED->setProperty("On", on);
    PlayLED->setStyleSheet(QStringLiteral("border-radius: 7px; border: 1px solid gray; background: %1;")
                               .arg(on ? QStringLiteral("lime") : QStringLiteral("silver")));
}

// While a song plays nothing may replace it or change its text under the player.
void TMainForm::SetPlayingMenus(bool playing)
{
    for (const char* name : {"MainMenu_Datei", "MainMenu_Options", "MainMenu_Text"})
        Item(name)->setEnabled(!playing);
    MyMemo->setProperty("hasPopup", !playing);
}

// Messages of the transport are modal like any other: the player's keys wait until they close,
// so the Enter that closes one does not start the song.
void TMainForm::TransportMessage(const QString& text)
{
    const ScopedFlag messageOpen(IgnorePlayerCommands);
    CurrentDialogs().Message(this, kTitle, text, Dialogs::Icon::None);
}

// The tempo hint of the position label: the beats per minute heard at the playing tempo.
void TMainForm::ShowTempoHint()
{
    L_SongPosition->setToolTip(
        QString::fromStdString(lv::TempoHintText(std::uint16_t(lv::PlayedBpm(CurrentTempo, Player().TempoPercent.load())))));
}

void TMainForm::ShowTimeHint(int timeMs)
{
    // The time as the listener meets it: at half tempo a minute of song lasts two.
    PosSlider->setToolTip(QString::fromStdString(
        lv::TimeHintText(std::int32_t(lv::PlayTimeOfSongTime(timeMs, Player().TempoPercent.load())))));
}

// The segment, tempo and song position in ticks of a time; the tempo hint follows the segment.
lv::MusicalPosition TMainForm::ShowSegmentOfTime(int timeMs)
{
    const lv::MusicalPosition position = lv::MusicalPositionOfTime(doc_.GetSong(), timeMs);
    if (position.Segment != CurrentTimeZone) {
        CurrentTimeZone = position.Segment;
        CurrentTempo = position.Tempo;
        ShowTempoHint();
    }
    SongPositionTicks = position.SongPositionTicks;
    return position;
}

void TMainForm::ShowMeasureBeat(const lv::MusicalPosition& position)
{
    if (position.Measure == PrevMeasure && position.Beat == PrevBeat)
        return;
    PrevMeasure = position.Measure;
    PrevBeat = position.Beat;
    L_SongPosition->setText(QString::fromStdString(lv::PositionLabelText(position.Measure, position.Beat)));
}

void TMainForm::SelectSyllable(int positionTicks, int extraLength)
{
    if (EditingText)
        return; // the view shows the MTC listing, whose lines are not the page's

    const auto found = lv::FindSyllableHighlight(doc_.GetSong(), positionTicks);
    if (!found)
        return;
    CurrentHyphen = found->CurrentHyphen;
    CurrentLine = found->Line;
    FirstVisibleLine = found->FirstVisibleLine;
    StopCol = found->Length;
    ShowSelection(found->Line, found->FirstVisibleLine, found->Length + extraLength);
}

// Selects `lengthChars` characters from the start of text line `line` and scrolls so that
// `firstVisibleLine` is the top line. The view counts UTF-16 units; the highlight counts
// characters.
void TMainForm::ShowSelection(int line, int firstVisibleLine, int lengthChars)
{
    QTextDocument* text = MyMemo->document();
    QTextBlock block = text->findBlockByNumber(line);
    if (!block.isValid())
        block = text->lastBlock();
    const int start = block.position();
    int end = start;
    QTextCursor walker(text);
    walker.setPosition(start);
    for (int i = 0; i < lengthChars && !walker.atEnd(); ++i) {
        walker.movePosition(QTextCursor::NextCharacter);
        end = walker.position();
    }
    QTextCursor selection(text);
    selection.setPosition(start);
    selection.setPosition(end, QTextCursor::KeepAnchor);
    MyMemo->setTextCursor(selection);
    MyMemo->verticalScrollBar()->setValue(firstVisibleLine);
    FeedStageView(line, lengthChars);
}

void TMainForm::ResetSelection()
{
    CurrentHyphen = -1;
    CurrentLine = 0;
    FirstLine = true;
    FirstVisibleLine = 0;
    ShowSelection(0, 0, 0);
}

// The label, slider and hint at the start of the song.
void TMainForm::ShowSongStart()
{
    const lv::Song& song = doc_.GetSong();
    L_SongPosition->setText(QStringLiteral("1.01"));
    CurrentTimeZone = 0;
    CurrentTempo = song.TempoArray.empty() ? 0 : song.TempoArray[0].Tempo;
    ShowTempoHint();
    PosSlider->setToolTip(QStringLiteral("0 ms"));
    PosSlider->setValue(0);
}

// A song is about to be replaced or closed: nothing may play it or show its position any more.
void TMainForm::StopPlayerForOpen()
{
    DisplayTimer->stop();
    TransportTimer->stop();
    if (Player().Playing) {
        Player().Stop();
        SetPlayLED(false);
        SetPlayingMenus(false);
        sliderChangeAttached_ = true;
    }
    Player().SetSong(nullptr);
}

bool TMainForm::OptionsFormVisible() const
{
    return OptionsForm && OptionsForm->isVisible();
}

// ---- Play and Stop ------------------------------------------------------------------------------

void TMainForm::Btn_PlayClick()
{
    CancelSetListPlay();
    if (!MidiFileLoaded())
        return;
    if (!Player().Playing)
        Player().Play();
    SetPlayLED(true);
    SetPlayingMenus(true);
    if (!Player().Playing)
        TransportMessage(QStringLiteral("Playing is NOT TRUE ... ?!?!?!?"));
    // When the player did not start, the next display tick finds it stopped and resets all.
    DisplayTimer->start();
    sliderChangeAttached_ = false;
}

void TMainForm::Btn_PlayMouseUp() { PosSlider->setFocus(); }

// The first Stop pauses; a Stop while paused rewinds to the start.
void TMainForm::Btn_StopClick()
{
    CancelSetListPlay();
    if (!MidiFileLoaded())
        return;
    DisplayTimer->stop();
    if (Player().Playing) {
        Player().Stop();
        SetPlayLED(false);
        SetPlayingMenus(false);
        doc_.WriteBackLyrics();
        sliderChangeAttached_ = true;
        return;
    }
    Player().Stop();
    Player().TimePosition = 0;
    ShowSongStart();
    ResetSelection();
}

// ---- the display while playing ------------------------------------------------------------------

void TMainForm::DisplayTimerTimer()
{
    if (displayBusy_ || !MidiFileLoaded())
        return;
    const ScopedFlag busy(displayBusy_);
    lv::TMidiPlayer& player = Player();
    if (!player.Playing || player.TimePosition >= player.SongLength) {
        EndOfSong();
        return;
    }
    const int t = player.TimePosition;
    const lv::MusicalPosition position = ShowSegmentOfTime(t);
    // The text runs 50 ms (plus the lyrics offset) ahead of the music, so the eye is on the
    // syllable when it is sung.
    const int offsetTicks = lv::DurationInTicks(doc_.GetSong(), position.Segment, LyricsOffset + 50);
    if (!EditingText)
        SelectSyllable(SongPositionTicks + offsetTicks, EditingChords ? 1 : 0);
    PosSlider->setValue(t);
    ShowTimeHint(t);
    ShowMeasureBeat(position);
}

// Playing ended: at the song's end quietly, before it with a message. Either way the song goes
// back to its start and the window to its stopped state. Only a song that played to its end
// hands over to the set list; a user's Stop never gets here (it stops the display first).
void TMainForm::EndOfSong()
{
    DisplayTimer->stop();
    lv::TMidiPlayer& player = Player();
    const int at = player.TimePosition;
    const int length = player.SongLength;
    const bool naturalEnd = at >= length;
    if (!naturalEnd)
        TransportMessage(QStringLiteral("Premature Stop at %1 from %2").arg(at).arg(length));
    player.Stop();
    player.MoveToPosition(0);
    doc_.GetSong().HyphenArrayCounter = 0;
    ResetSelection();
    doc_.WriteBackLyrics();
    SetPlayLED(false);
    SetPlayingMenus(false);
    ShowSongStart();
    // The slider follows the user again at once: after the end the window is simply stopped.
    sliderChangeAttached_ = true;
    if (naturalEnd)
        SetListSongEnded();
}

// ---- seeking ------------------------------------------------------------------------------------

void TMainForm::PosSliderChange()
{
    if (!MidiFileLoaded())
        return;
    const int t = PosSlider->value();
    ShowTimeHint(t);
    const lv::MusicalPosition position = ShowSegmentOfTime(t);
    // The syllable is found with the segment of the slider's time, also when the offset leads
    // into another one.
    SelectSyllable(lv::TimeToSongPositionIn(doc_.GetSong(), position.Segment, t + LyricsOffset));
    ShowMeasureBeat(position);
}

void TMainForm::StartTransport(int direction)
{
    if (!MidiFileLoaded())
        return;
    SetPlayLED(false);
    if (TransportTimer->isActive())
        return;
    if (Player().Playing)
        Btn_StopClick();
    TransportDirection = direction;
    TransportTimer->start(CtrlKeyDown ? 5 : ShiftKeyDown ? 20 : 50);
}

// Seeking ends where the slider stands; playing does not resume by itself.
void TMainForm::EndTransport()
{
    if (!MidiFileLoaded())
        return;
    TransportTimer->stop();
    Player().MoveToPosition(PosSlider->value());
}

void TMainForm::Btn_RewMouseDown() { StartTransport(-1); }
void TMainForm::Btn_FrwdMouseDown() { StartTransport(+1); }

void TMainForm::Btn_RewMouseUp()
{
    EndTransport();
    PosSlider->setFocus();
}

void TMainForm::Btn_FrwdMouseUp() { Btn_RewMouseUp(); }

void TMainForm::TransportTimerTimer()
{
    if (transportBusy_ || !MidiFileLoaded())
        return;
    const ScopedFlag busy(transportBusy_);
    const int length = Player().SongLength;
    const int t = qBound(0, PosSlider->value() + TransportDirection * 300, qMax(0, length));
    PosSlider->setValue(t);
    ShowTimeHint(t);
    const lv::MusicalPosition position = ShowSegmentOfTime(t);
    SelectSyllable(SongPositionTicks);
    ShowMeasureBeat(position);
    // 300 ms per tick: 60, 15 or 6 times the song's speed.
    TransportTimer->setInterval(CtrlKeyDown ? 5 : ShiftKeyDown ? 20 : 50);
}

void TMainForm::PosSliderMouseDown(int x)
{
    if (!MidiFileLoaded())
        return;
    PlayBeforeSeek = Player().Playing;
    if (PlayBeforeSeek)
        Btn_StopClick();
    const int maximum = PosSlider->maximum();
    const int thumb = maximum > 0 ? int(qint64(PosSlider->value()) * PosSlider->width() / maximum) : 0;
    if (x < thumb - 5)
        StartTransport(-1);
    else if (x >= thumb + 15)
        StartTransport(+1);
}

void TMainForm::PosSliderMouseUp()
{
    if (!MidiFileLoaded()) {
        PosSlider->setValue(0);
        return;
    }
    EndTransport();
    if (PlayBeforeSeek) {
        PlayBeforeSeek = false;
        Btn_PlayClick();
    }
}

// ---- volume -------------------------------------------------------------------------------------

void TMainForm::L_VolumeClick() { PanelVolume->setVisible(!PanelVolume->isVisible()); }

// The synthesizer takes VolumeGain(VolumeValue) at once; the value is stored at once.
void TMainForm::VolSliderChange()
{
    settings_.VolumeValue = 130 - VolSlider->value();
    WriteIntToReg(QStringLiteral("VolumeValue"), settings_.VolumeValue);
    if (synth_)
        synth_->SetVolume(settings_.VolumeValue);
}

} // namespace lvapp
