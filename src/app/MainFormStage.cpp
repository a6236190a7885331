// For the stage: transposition and tempo beside the transport ("+2", "90 %"), the key they lead
// to, and their keys (Ctrl+Up/Down, Ctrl+Left/Right). The document shows the page in the new
// key; the player picks both values up on its next step, so they change while playing too. And
// the stage view (F11): full screen on the screen the user picks, fed from the highlight, its
// theme and font size (Ctrl+Plus/Minus) kept in the settings.
//
// Threading: GUI thread only.
#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

#include "MainForm.h"
#include "NewTrackBar.h"
#include "PageView.h"
#include "Playback.h"
#include "StageView.h"
#include "TransportPanel.h"
#include "stage/PlayTempo.h"

namespace lvapp {

void TMainForm::BuildStageControls()
{
    connect(transport_->TransposeBox(), &QSpinBox::valueChanged, this, &TMainForm::SetTransposition);
    connect(transport_->TempoBox(), &QSpinBox::valueChanged, this, &TMainForm::SetTempoPercent);
}

void TMainForm::SetTransposition(int semitones)
{
    QSpinBox* box = transport_->TransposeBox();
    // The edit modes own the page's text; its chord lines are not rewritten under them.
    if (!doc_.Loaded() || editingChords_ || editingText_) {
        const QSignalBlocker quiet(box);
        box->setValue(doc_.Loaded() ? doc_.Transposition() : 0);
        return;
    }
    const int set = doc_.SetTransposition(semitones);
    playback_->SetTransposition(set);
    {
        const QSignalBlocker quiet(box);
        box->setValue(set);
    }
    const std::string key = doc_.ShownKey();
    transport_->KeyLabel()->setText(key == "-" ? QString() : QString::fromStdString(key));
    RefreshPage();
}

void TMainForm::SetTempoPercent(int percent)
{
    // Snapped to the 5 % steps: typed values land on the grid the keys walk.
    const int snapped = lv::ClampTempoPercent((percent + lv::kTempoStepPercent / 2) / lv::kTempoStepPercent
                                              * lv::kTempoStepPercent);
    playback_->SetTempoPercent(snapped);
    QSpinBox* box = transport_->TempoBox();
    if (box->value() != snapped) {
        const QSignalBlocker quiet(box);
        box->setValue(snapped);
    }
    if (doc_.Loaded()) {
        ShowTimeHint(transport_->Slider()->value());
        ShowTempoHint();
    }
}

// A song starts in its own key and at its own tempo, whatever the song before had: a performer
// who slowed one song down must not find the next one slow too.
void TMainForm::SyncStageControls()
{
    {
        const QSignalBlocker quiet(transport_->TransposeBox());
        transport_->TransposeBox()->setValue(doc_.Loaded() ? doc_.Transposition() : 0);
    }
    playback_->SetTransposition(doc_.Loaded() ? doc_.Transposition() : 0);
    {
        const QSignalBlocker quiet(transport_->TempoBox());
        transport_->TempoBox()->setValue(100);
    }
    playback_->SetTempoPercent(100);
    const std::string key = doc_.Loaded() ? doc_.ShownKey() : "-";
    transport_->KeyLabel()->setText(key == "-" ? QString() : QString::fromStdString(key));
}

bool TMainForm::StageKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!modifiers.testFlag(Qt::ControlModifier))
        return false;
    // The stage view's size: Ctrl with plus or minus of the main keys. Ctrl with the keypad's
    // plus and minus stays the transport's fast run.
    if (stageView_ && stageView_->isVisible() && !modifiers.testFlag(Qt::KeypadModifier)) {
        const int step = key == Qt::Key_Plus || key == Qt::Key_Equal ? +1 : key == Qt::Key_Minus ? -1 : 0;
        if (step != 0) {
            stageView_->SetFontPixels(stageView_->FontPixels() + step * TStageView::kFontStepPixels);
            settings_.Set(&AppSettings::StageFontSize, stageView_->FontPixels());
            return true;
        }
    }
    switch (key) {
    case Qt::Key_Up:
        StepTransposition(+1);
        return true;
    case Qt::Key_Down:
        StepTransposition(-1);
        return true;
    case Qt::Key_Right:
        StepTempo(+1);
        return true;
    case Qt::Key_Left:
        StepTempo(-1);
        return true;
    default:
        return false;
    }
}

// Through the boxes, so they show the step and their handlers carry it out.
void TMainForm::StepTransposition(int semitones)
{
    QSpinBox* transpose = transport_->TransposeBox();
    transpose->setValue(transpose->value() + semitones);
}

void TMainForm::StepTempo(int steps)
{
    QSpinBox* tempo = transport_->TempoBox();
    tempo->setValue(tempo->value() + steps * lv::kTempoStepPercent);
}

// ---- the stage view ------------------------------------------------------------------------------

void TMainForm::BuildStageViewItems(QMenu* view)
{
    // F11 is one of the player's keys (MainFormKeys.cpp), so it works in the stage view as well
    // as here; the menu only names it.
    actions_.ViewStage = view->addAction(Text("Bühnenansicht", "Stage view") + QStringLiteral("\tF11"));
    actions_.ViewStage->setObjectName(QStringLiteral("MainMenu_ViewStage"));
    actions_.ViewStage->setCheckable(true);
    connect(actions_.ViewStage, &QAction::triggered, this, &TMainForm::ShowStageView);

    auto* themes = new QActionGroup(this);
    const bool light = settings_.Values().StageTheme == QLatin1String("light");
    for (const bool isLight : {false, true}) {
        QAction* theme = view->addAction(isLight ? Text("Bühnenansicht hell", "Light stage view")
                                                 : Text("Bühnenansicht dunkel", "Dark stage view"));
        theme->setObjectName(isLight ? QStringLiteral("MainMenu_ViewStageLight") : QStringLiteral("MainMenu_ViewStageDark"));
        theme->setCheckable(true);
        theme->setChecked(isLight == light);
        themes->addAction(theme);
        connect(theme, &QAction::triggered, this, [this, isLight] { SetStageTheme(isLight); });
        (isLight ? actions_.ViewStageLight : actions_.ViewStageDark) = theme;
    }

    QMenu* screens = view->addMenu(Text("Bildschirm der Bühnenansicht", "Stage view screen"));
    screens->setObjectName(QStringLiteral("MainMenu_ViewStageScreen"));
    screens->menuAction()->setObjectName(QStringLiteral("MainMenu_ViewStageScreen"));
    actions_.StageScreens = screens;
    connect(screens, &QMenu::aboutToShow, this, &TMainForm::FillStageScreenMenu);
    // A choice only when there is one to make.
    connect(view, &QMenu::aboutToShow, this,
            [screens] { screens->menuAction()->setEnabled(QGuiApplication::screens().size() > 1); });
    view->addSeparator();
}

void TMainForm::FillStageScreenMenu()
{
    QMenu* screens = actions_.StageScreens;
    screens->clear();
    qDeleteAll(screens->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(screens);
    auto add = [&](const QString& caption, const QString& name) {
        QAction* a = screens->addAction(caption);
        a->setCheckable(true);
        a->setChecked(settings_.Values().StageScreen == name);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, name] { SetStageScreen(name); });
    };
    add(Text("Automatisch", "Automatic"), QString());
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        add(QStringLiteral("%1 (%2 \u00D7 %3)").arg(screen->name()).arg(g.width()).arg(g.height()), screen->name());
    }
}

QScreen* TMainForm::StageScreen() const
{
    const QList<QScreen*> all = QGuiApplication::screens();
    QStringList names;
    for (const QScreen* screen : all)
        names << screen->name();
    const int chosen = ChooseStageScreen(names, settings_.Values().StageScreen, int(all.indexOf(this->screen())),
                                         int(all.indexOf(QGuiApplication::primaryScreen())));
    return chosen >= 0 && chosen < all.size() ? all[chosen] : QGuiApplication::primaryScreen();
}

void TMainForm::ShowStageView(bool show)
{
    if (!show) {
        if (stageView_)
            stageView_->hide();
        actions_.ViewStage->setChecked(false);
        return;
    }
    if (!stageView_) {
        stageView_ = new TStageView(lang_, this);
        stageView_->setObjectName(QStringLiteral("StageView"));
        stageView_->SetTheme(settings_.Values().StageTheme == QLatin1String("light") ? TStageView::Theme::Light
                                                                                     : TStageView::Theme::Dark);
        stageView_->SetFontPixels(settings_.Values().StageFontSize);
        stageView_->OnClosed = [this] { actions_.ViewStage->setChecked(false); };
        page_->SetStageView(stageView_);
    }
    actions_.ViewStage->setChecked(true);
    // On a screen of its own the main window keeps the keyboard; on the same screen the stage
    // view takes it (Esc leaves it, the player's keys work in both).
    QScreen* screen = StageScreen();
    stageView_->ShowOn(screen, screen == this->screen());
    page_->FeedStageView();
}

void TMainForm::SetStageTheme(bool light)
{
    settings_.Set(&AppSettings::StageTheme, light ? QStringLiteral("light") : QStringLiteral("dark"));
    (light ? actions_.ViewStageLight : actions_.ViewStageDark)->setChecked(true);
    if (stageView_)
        stageView_->SetTheme(light ? TStageView::Theme::Light : TStageView::Theme::Dark);
}

void TMainForm::SetStageScreen(const QString& name)
{
    settings_.Set(&AppSettings::StageScreen, name);
    if (stageView_ && stageView_->isVisible())
        ShowStageView(true);
}

} // namespace lvapp
