// For the stage: transposition and tempo beside the transport, two spin boxes ("+2", "90 %"),
// the key they lead to, and their keys (Ctrl+Up/Down, Ctrl+Left/Right). The document shows the
// page in the new key; the player picks both values up on its next step, so they change while
// playing too. And the stage view (F11): full screen on the screen the user picks, fed from the
// highlight, its theme and font size (Ctrl+Plus/Minus) kept in the settings.
//
// Threading: GUI thread only; the player's two values are atomics.
#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

#include "MainForm.h"
#include "MyRegistry.h"
#include "NamedWidgets.h"
#include "NewTrackBar.h"
#include "StageView.h"
#include "stage/StageFrame.h"
#include "stage/NoteTranspose.h"
#include "stage/PlayTempo.h"

namespace lvapp {

namespace {

// Shows the transposition with its sign: "+2", "-3", "±0".
class TransposeSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        if (value == 0)
            return QStringLiteral("\u00B10");
        return value > 0 ? QStringLiteral("+%1").arg(value) : QString::number(value);
    }
    int valueFromText(const QString& text) const override
    {
        QString t = text;
        t.remove(QChar(u'\u00B1')).remove(QChar(u'+'));
        return t.trimmed().toInt();
    }
    QValidator::State validate(QString& text, int&) const override
    {
        static const QRegularExpression form(QStringLiteral("^[\u00B1+-]?\\d{0,2}$"));
        return form.match(text).hasMatch() ? QValidator::Acceptable : QValidator::Invalid;
    }
};

} // namespace

void TMainForm::BuildStageControls(const QFont& formFont)
{
    SpinTranspose = Named(new TransposeSpinBox(PanelTop), "SpinTranspose");
    SpinTranspose->setRange(lv::kMinTransposition, lv::kMaxTransposition);
    SpinTranspose->setGeometry(356, 14, 64, 28);
    SpinTranspose->setFont(formFont);
    SpinTranspose->setToolTip(QString::fromStdString(lv::Pick(lang_, "Transponieren (Strg+Auf/Ab)",
                                                              "Transpose (Ctrl+Up/Down)")));
    SpinTranspose->setFocusPolicy(Qt::ClickFocus);

    SpinTempo = Named(new QSpinBox(PanelTop), "SpinTempo");
    SpinTempo->setRange(lv::kMinTempoPercent, lv::kMaxTempoPercent);
    SpinTempo->setSingleStep(lv::kTempoStepPercent);
    SpinTempo->setValue(100);
    SpinTempo->setSuffix(QStringLiteral(" %"));
    SpinTempo->setGeometry(426, 14, 80, 28);
    SpinTempo->setFont(formFont);
    SpinTempo->setToolTip(QString::fromStdString(lv::Pick(lang_, "Tempo (Strg+Links/Rechts)",
                                                          "Tempo (Ctrl+Left/Right)")));
    SpinTempo->setFocusPolicy(Qt::ClickFocus);

    L_Key = Named(new QLabel(PanelTop), "L_Key");
    L_Key->setGeometry(512, 14, 56, 28);
    L_Key->setFont(formFont);

    connect(SpinTranspose, &QSpinBox::valueChanged, this, &TMainForm::SetTransposition);
    connect(SpinTempo, &QSpinBox::valueChanged, this, &TMainForm::SetTempoPercent);
}

void TMainForm::SetTransposition(int semitones)
{
    // The edit modes own the page's text; its chord lines are not rewritten under them.
    if (!doc_.Loaded() || EditingChords || EditingText) {
        const QSignalBlocker quiet(SpinTranspose);
        SpinTranspose->setValue(doc_.Loaded() ? doc_.Transposition() : 0);
        return;
    }
    const int set = doc_.SetTransposition(semitones);
    Player().Transposition = set;
    {
        const QSignalBlocker quiet(SpinTranspose);
        SpinTranspose->setValue(set);
    }
    const std::string key = doc_.ShownKey();
    L_Key->setText(key == "-" ? QString() : QString::fromStdString(key));
    ShowPage();
}

void TMainForm::SetTempoPercent(int percent)
{
    // Snapped to the 5 % steps: typed values land on the grid the keys walk.
    const int snapped = lv::ClampTempoPercent((percent + lv::kTempoStepPercent / 2) / lv::kTempoStepPercent
                                              * lv::kTempoStepPercent);
    Player().TempoPercent = snapped;
    if (SpinTempo->value() != snapped) {
        const QSignalBlocker quiet(SpinTempo);
        SpinTempo->setValue(snapped);
    }
    if (doc_.Loaded()) {
        ShowTimeHint(PosSlider->value());
        ShowTempoHint();
    }
}

void TMainForm::SyncStageControls()
{
    {
        const QSignalBlocker quiet(SpinTranspose);
        SpinTranspose->setValue(doc_.Loaded() ? doc_.Transposition() : 0);
    }
    Player().Transposition = doc_.Loaded() ? doc_.Transposition() : 0;
    const std::string key = doc_.Loaded() ? doc_.ShownKey() : "-";
    L_Key->setText(key == "-" ? QString() : QString::fromStdString(key));
}

bool TMainForm::StageKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (!modifiers.testFlag(Qt::ControlModifier))
        return false;
    // The stage view's size: Ctrl with plus or minus of the main keys. Ctrl with the keypad's
    // plus and minus stays the transport's fast run.
    if (StageView && StageView->isVisible() && !modifiers.testFlag(Qt::KeypadModifier)) {
        const int step = key == Qt::Key_Plus || key == Qt::Key_Equal ? +1 : key == Qt::Key_Minus ? -1 : 0;
        if (step != 0) {
            StageView->SetFontPixels(StageView->FontPixels() + step * TStageView::kFontStepPixels);
            settings_.StageFontSize = StageView->FontPixels();
            WriteIntToReg(QStringLiteral("StageFontSize"), settings_.StageFontSize);
            return true;
        }
    }
    switch (key) {
    case Qt::Key_Up:
        SpinTranspose->setValue(SpinTranspose->value() + 1);
        return true;
    case Qt::Key_Down:
        SpinTranspose->setValue(SpinTranspose->value() - 1);
        return true;
    case Qt::Key_Right:
        SpinTempo->setValue(SpinTempo->value() + lv::kTempoStepPercent);
        return true;
    case Qt::Key_Left:
        SpinTempo->setValue(SpinTempo->value() - lv::kTempoStepPercent);
        return true;
    default:
        return false;
    }
}

// ---- the stage view ------------------------------------------------------------------------------

void TMainForm::BuildStageViewItems(QMenu* view)
{
    // F11 is one of the player's keys (MainFormKeys.cpp), so it works in the stage view as well
    // as here; the menu only names it.
    QAction* show = view->addAction(Text("Bühnenansicht", "Stage view") + QStringLiteral("\tF11"));
    show->setObjectName(QStringLiteral("MainMenu_ViewStage"));
    show->setCheckable(true);
    connect(show, &QAction::triggered, this, &TMainForm::ShowStageView);

    auto* themes = new QActionGroup(this);
    const bool light = settings_.StageTheme == QLatin1String("light");
    for (const bool isLight : {false, true}) {
        QAction* theme = view->addAction(isLight ? Text("Bühnenansicht hell", "Light stage view")
                                                 : Text("Bühnenansicht dunkel", "Dark stage view"));
        theme->setObjectName(isLight ? QStringLiteral("MainMenu_ViewStageLight") : QStringLiteral("MainMenu_ViewStageDark"));
        theme->setCheckable(true);
        theme->setChecked(isLight == light);
        themes->addAction(theme);
        connect(theme, &QAction::triggered, this, [this, isLight] { SetStageTheme(isLight); });
    }

    QMenu* screens = view->addMenu(Text("Bildschirm der Bühnenansicht", "Stage view screen"));
    screens->setObjectName(QStringLiteral("MainMenu_ViewStageScreen"));
    screens->menuAction()->setObjectName(QStringLiteral("MainMenu_ViewStageScreen"));
    connect(screens, &QMenu::aboutToShow, this, &TMainForm::FillStageScreenMenu);
    // A choice only when there is one to make.
    connect(view, &QMenu::aboutToShow, this,
            [screens] { screens->menuAction()->setEnabled(QGuiApplication::screens().size() > 1); });
    view->addSeparator();
}

void TMainForm::FillStageScreenMenu()
{
    auto* screens = findChild<QMenu*>(QStringLiteral("MainMenu_ViewStageScreen"));
    screens->clear();
    qDeleteAll(screens->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(screens);
    auto add = [&](const QString& caption, const QString& name) {
        QAction* a = screens->addAction(caption);
        a->setCheckable(true);
        a->setChecked(settings_.StageScreen == name);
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
    const int chosen = ChooseStageScreen(names, settings_.StageScreen, int(all.indexOf(this->screen())),
                                         int(all.indexOf(QGuiApplication::primaryScreen())));
    return chosen >= 0 && chosen < all.size() ? all[chosen] : QGuiApplication::primaryScreen();
}

void TMainForm::ShowStageView(bool show)
{
    if (!show) {
        if (StageView)
            StageView->hide();
        Item("MainMenu_ViewStage")->setChecked(false);
        return;
    }
    if (!StageView) {
        StageView = new TStageView(lang_, this);
        StageView->SetTheme(settings_.StageTheme == QLatin1String("light") ? TStageView::Theme::Light
                                                                            : TStageView::Theme::Dark);
        StageView->SetFontPixels(settings_.StageFontSize);
        StageView->OnClosed = [this] { Item("MainMenu_ViewStage")->setChecked(false); };
    }
    Item("MainMenu_ViewStage")->setChecked(true);
    // On a screen of its own the main window keeps the keyboard; on the same screen the stage
    // view takes it (Esc leaves it, the player's keys work in both).
    QScreen* screen = StageScreen();
    StageView->ShowOn(screen, screen == this->screen());
    FeedStageView(CurrentLine, StopCol);
}

void TMainForm::SetStageTheme(bool light)
{
    settings_.StageTheme = light ? QStringLiteral("light") : QStringLiteral("dark");
    WriteStrToReg(QStringLiteral("StageTheme"), settings_.StageTheme);
    Item(light ? "MainMenu_ViewStageLight" : "MainMenu_ViewStageDark")->setChecked(true);
    if (StageView)
        StageView->SetTheme(light ? TStageView::Theme::Light : TStageView::Theme::Dark);
}

void TMainForm::SetStageScreen(const QString& name)
{
    settings_.StageScreen = name;
    WriteStrToReg(QStringLiteral("StageScreen"), name);
    if (StageView && StageView->isVisible())
        ShowStageView(true);
}

void TMainForm::FeedStageView(int line, int sungChars)
{
    if (!StageView || !StageView->isVisible())
        return;
    if (!doc_.Loaded()) {
        StageView->SetFrame({});
        return;
    }
    StageView->SetFrame(lv::MakeStageFrame(ViewLines(), line, sungChars, doc_.ChordRules()));
}

} // namespace lvapp
