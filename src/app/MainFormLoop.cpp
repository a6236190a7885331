// The Playback menu, which stays usable while a song plays: the melody mute and its switch, the
// loop (A and B set where the song is, on and off, cleared; its passage marked on the slider),
// the jump to a measure and one measure forward and back, and the count-in. Every command acts
// at once: a jump while playing plays on from there (the player releases the sounding notes and
// chases), a jump while stopped moves the position display and the highlight.
//
// Threading: GUI thread only.
#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

#include "Dialogs.h"
#include "LoopMarker.h"
#include "MainForm.h"
#include "NewTrackBar.h"
#include "Playback.h"
#include "TransportPanel.h"
#include "timebase/MeasureJumps.h"

namespace lvapp {

namespace {

// The key a menu item names after its caption, as the interface language writes it.
QString KeyText(QKeyCombination key) { return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText); }

} // namespace

void TMainForm::BuildPlaybackMenu()
{
    QMenu* menu = menuBar()->addMenu(Text(" Wiedergabe ", "Playback"));
    menu->setObjectName(QStringLiteral("MainMenu_Playback"));
    menu->menuAction()->setObjectName(QStringLiteral("MainMenu_Playback"));
    menu->setToolTipsVisible(true); // the melody mute says why it cannot act
    connect(menu, &QMenu::hovered, this, [this](QAction* a) { fCurrSelMenuItem = a; });
    connect(menu, &QMenu::aboutToHide, this, [this] { fCurrSelMenuItem = nullptr; });
    Actions& a = actions_;
    a.Playback = menu->menuAction();
    // The keys are the player's own (MainFormKeys.cpp), so they act in the stage view too; the
    // menu only names them.
    auto item = [this, menu](const char* name, const QString& caption, bool checkable) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(checkable);
        return action;
    };

    a.MelodyMute = item("MainMenu_PlaybackMelodyMute", Text("Melodie stumm", "Mute melody") + KeyText(Qt::Key_M), true);
    a.MelodyMute->setIconText(Text("Melodie stumm", "Mute melody"));
    connect(a.MelodyMute, &QAction::triggered, this, &TMainForm::SetMelodyMute);
    a.MelodyMuteAlways = item("MainMenu_PlaybackMelodyMuteAlways",
                              Text("Melodie in jedem Song stumm", "Mute the melody in every song"), true);
    a.MelodyMuteAlways->setChecked(settings_.Values().MelodyMuteAlways);
    connect(a.MelodyMuteAlways, &QAction::triggered, this, &TMainForm::SetMelodyMuteAlways);
    menu->addSeparator();

    a.LoopStart = item("MainMenu_PlaybackLoopStart", Text("A setzen", "Set A") + KeyText(Qt::Key_A), false);
    connect(a.LoopStart, &QAction::triggered, this, &TMainForm::SetLoopStart);
    a.LoopEnd = item("MainMenu_PlaybackLoopEnd", Text("B setzen", "Set B") + KeyText(Qt::Key_B), false);
    connect(a.LoopEnd, &QAction::triggered, this, &TMainForm::SetLoopEnd);
    a.LoopOnOff = item("MainMenu_PlaybackLoop", LoopCaption(), true);
    connect(a.LoopOnOff, &QAction::triggered, this, &TMainForm::SetLoopOn);
    a.LoopClear = item("MainMenu_PlaybackLoopClear", Text("Schleife löschen", "Clear loop") + KeyText(Qt::SHIFT | Qt::Key_L), false);
    connect(a.LoopClear, &QAction::triggered, this, &TMainForm::ClearLoop);
    menu->addSeparator();

    a.GoToMeasure = item("MainMenu_PlaybackGoToMeasure", Text("Gehe zu Takt …", "Go to measure …") + KeyText(Qt::CTRL | Qt::Key_G), false);
    connect(a.GoToMeasure, &QAction::triggered, this, &TMainForm::MainMenu_PlaybackGoToMeasureClick);
    a.MeasureForward = item("MainMenu_PlaybackMeasureForward",
                            Text("Einen Takt vor", "One measure forward") + KeyText(Qt::ALT | Qt::Key_Right), false);
    connect(a.MeasureForward, &QAction::triggered, this, [this] { MeasureStep(+1); });
    a.MeasureBack = item("MainMenu_PlaybackMeasureBack",
                         Text("Einen Takt zurück", "One measure back") + KeyText(Qt::ALT | Qt::Key_Left), false);
    connect(a.MeasureBack, &QAction::triggered, this, [this] { MeasureStep(-1); });
    menu->addSeparator();

    QMenu* countIn = menu->addMenu(Text("Einzähler", "Count-in"));
    countIn->setObjectName(QStringLiteral("MainMenu_PlaybackCountIn"));
    countIn->menuAction()->setObjectName(QStringLiteral("MainMenu_PlaybackCountIn"));
    auto* group = new QActionGroup(countIn);
    const QString captions[] = {Text("Kein", "None"), Text("1 Takt", "1 measure"), Text("2 Takte", "2 measures")};
    for (int measures = 0; measures <= kMaxCountIn; ++measures) {
        QAction* choice = countIn->addAction(captions[measures]);
        choice->setObjectName(QStringLiteral("MainMenu_PlaybackCountIn%1").arg(measures));
        choice->setCheckable(true);
        choice->setChecked(measures == settings_.Values().CountIn);
        group->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, measures] { SetCountIn(measures); });
        a.CountIn.push_back(choice);
    }
    playback_->SetCountIn(settings_.Values().CountIn);

    loopMarker_ = new LoopMarker(transport_->Slider());
}

// ---- where the song is and going there ----------------------------------------------------------

int TMainForm::CurrentTimeMs() const
{
    return playback_->Playing() ? playback_->Now().TimeMs : transport_->Slider()->value();
}

void TMainForm::MoveToTime(int ms)
{
    if (!doc_.Loaded())
        return;
    playback_->Seek(ms);
    if (playback_->Playing()) {
        DisplayTimerTimer(); // the display there at once, not at its next tick
    } else {
        TNewTrackBar* slider = transport_->Slider();
        {
            const QSignalBlocker quiet(slider); // the position is shown once, below
            slider->setValue(ms);
        }
        PosSliderChange();
    }
    ShowMeasureBeat(lv::MeasureAwarePosition(doc_.GetSong(), ms));
}

void TMainForm::MainMenu_PlaybackGoToMeasureClick()
{
    if (!doc_.Loaded())
        return;
    const lv::Song& song = doc_.GetSong();
    const int last = lv::LastMeasure(song);
    const NumberRequest request{Text("Gehe zu Takt", "Go to measure"),
                                Text("Takt (1 – %1):", "Measure (1 – %1):").arg(last),
                                lv::MeasureOfTime(song, CurrentTimeMs()), 1, last};
    std::optional<int> measure;
    {
        const ScopedFlag dialogOpen = modal_.Hold();
        measure = CurrentDialogs().Number(this, request);
    }
    if (measure)
        if (const std::optional<std::int32_t> start = lv::MeasureStartTime(song, *measure))
            MoveToTime(*start);
}

void TMainForm::MeasureStep(int step)
{
    if (!doc_.Loaded())
        return;
    const int now = CurrentTimeMs();
    MoveToTime(step > 0 ? lv::MeasureForward(doc_.GetSong(), now) : lv::MeasureBack(doc_.GetSong(), now));
}

// ---- the loop -----------------------------------------------------------------------------------

std::optional<lv::PlayerLoop> TMainForm::LoopPassage() const
{
    if (!loopA_ || !loopB_ || *loopA_ == *loopB_)
        return std::nullopt;
    // B set before A is the same passage: a performer sets the ends in either order.
    return lv::PlayerLoop{qMin(*loopA_, *loopB_), qMax(*loopA_, *loopB_), -1};
}

void TMainForm::ApplyLoop(bool on)
{
    const std::optional<lv::PlayerLoop> passage = LoopPassage();
    playback_->SetLoop(on ? passage : std::nullopt);
    loopMarker_->ShowPassage(loopA_, loopB_, playback_->Loop().has_value());
    UpdateActions();
}

void TMainForm::SetLoopStart()
{
    if (!doc_.Loaded())
        return;
    loopA_ = CurrentTimeMs();
    ApplyLoop(playback_->Loop().has_value());
}

void TMainForm::SetLoopEnd()
{
    if (!doc_.Loaded())
        return;
    loopB_ = CurrentTimeMs();
    ApplyLoop(playback_->Loop().has_value());
}

// Outside its passage the song goes to A at once: the loop is what is wanted now.
void TMainForm::SetLoopOn(bool on)
{
    if (!doc_.Loaded())
        return;
    ApplyLoop(on);
    if (const std::optional<lv::PlayerLoop> loop = playback_->Loop()) {
        const int now = CurrentTimeMs();
        if (now < loop->StartMs || now >= loop->EndMs)
            MoveToTime(loop->StartMs);
    }
}

void TMainForm::ClearLoop()
{
    loopA_.reset();
    loopB_.reset();
    ApplyLoop(false);
}

QString TMainForm::LoopCaption() const
{
    QString caption = Text("Schleife an/aus", "Loop on/off");
    if (const std::optional<lv::PlayerLoop> passage = LoopPassage(); passage && doc_.Loaded()) {
        auto at = [this](int ms) {
            const lv::MusicalPosition p = lv::MeasureAwarePosition(doc_.GetSong(), ms);
            return QString::fromStdString(lv::PositionLabelText(p.Measure, p.Beat));
        };
        caption += QStringLiteral(" (%1 \u2013 %2)").arg(at(passage->StartMs), at(passage->EndMs));
    }
    return caption + KeyText(Qt::Key_L);
}

// ---- the count-in -------------------------------------------------------------------------------

void TMainForm::SetCountIn(int measures)
{
    measures = qBound(0, measures, kMaxCountIn);
    settings_.Set(&AppSettings::CountIn, measures);
    playback_->SetCountIn(measures);
    actions_.CountIn[std::size_t(measures)]->setChecked(true);
}

} // namespace lvapp
