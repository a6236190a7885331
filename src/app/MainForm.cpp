// The main window's creation: panels, text view, menus, language, placement and the stored style.
#include "MainForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QOperatingSystemVersion>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>

#include "Logo.h"
#include "MyRegistry.h"
#include "NewTrackBar.h"
#include "Styles.h"

namespace lvapp {

namespace {

template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame* Panel(QWidget* parent, const char* name)
{
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

} // namespace

TMainForm::TMainForm(const SettingsReadResult& stored, const MainFormOptions& options, QWidget* parent)
    : QMainWindow(parent), programFolder_(options.ProgramFolder)
{
    setObjectName(QStringLiteral("MainForm"));

    // Language first: every caption below is chosen by it.
    lang_ = LanguageFromSetting(stored.Lang, QLocale::system());
    CurrLanguage = QString::fromLatin1(lv::LanguageName(lang_));
    GetWindowsVersion();
    if (!programFolder_.isEmpty())
        QDir::setCurrent(programFolder_);

    settings_ = stored.Values;
    doc_.Settings() = ToDocumentSettings(settings_, lang_);
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    CheckPosition(settings_.ImportChordsFormLeft, settings_.ImportChordsFormTop, desktop);

    BuildPanels();
    BuildMenus();
    BuildContextMenu();

    QStringList recent = settings_.LastMidifilesList;
    std::string joined = recent.join('\t').toStdString();
    doc_.Recent().LoadJoined(joined, true);
    FillHistoryMenu();

    PlaceWindow();
    FillStyleMenus();
    ApplyStoredStyle();
    setAcceptDrops(true);
    ApplyTextFont();
    ApplyTextColour();

    setWindowTitle(kTitle);
    setWindowIcon(QIcon(ProgramPicture(64)));
    ShowNoSong();

    if (!options.FileToOpen.isEmpty()) {
        // A song named on the command line ("Open with", file associations) replaces the dialog.
        const QString file = options.FileToOpen;
        QTimer::singleShot(0, this, [this, file] {
            try {
                DateiOeffnen(file);
            } catch (...) {
                ShowNoSong();
            }
        });
    } else if (options.StartUpTimer) {
        startUpTimer_.setSingleShot(true);
        startUpTimer_.setInterval(300);
        connect(&startUpTimer_, &QTimer::timeout, this, [this] {
            startUpTimer_.stop();
            MainMenu_DateiOeffnenClick();
        });
        startUpTimer_.start();
    }
    AllFormsCreated = true;
}

TMainForm::~TMainForm() = default;

QString TMainForm::Text(const char* german, const char* english) const
{
    return QString::fromStdString(lv::Pick(lang_, german, english));
}

QAction* TMainForm::Item(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

double TMainForm::DpiFactor() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInch() / 96.0 : 1.0;
}

void TMainForm::GetWindowsVersion()
{
    // The about box shows it as the version label's hint.
    WindowsVersion = (QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + ' '
                      + QSysInfo::kernelVersion() + ')')
                         .left(51);
    const auto os = QOperatingSystemVersion::current();
    WindowsMajorVersion = os.majorVersion();
    WindowsMinorVersion = os.minorVersion();
    if (WindowsMajorVersion < 0) {
        const QStringList parts = QSysInfo::kernelVersion().split('.');
        WindowsMajorVersion = parts.value(0).toInt();
        WindowsMinorVersion = parts.value(1).toInt();
    }
}

// ---- layout -------------------------------------------------------------------------------------

void TMainForm::BuildPanels()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralWidget"));
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPixelSize(13);
    formFont.setBold(true);
    central->setFont(formFont);
    setCentralWidget(central);

    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PanelTop = Panel(central, "PanelTop");
    PanelTop->setFixedHeight(80);
    column->addWidget(PanelTop);

    Logo = Named(new QLabel(PanelTop), "Logo");
    Logo->setPixmap(ProgramPicture(50, devicePixelRatioF()));
    Logo->setGeometry(8, 4, 50, 50);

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

    E_BaseDir = Named(new QLineEdit(settings_.BaseDir, PanelTop), "E_BaseDir");
    E_BaseDir->setGeometry(352, 8, 120, 22);
    E_BaseDir->hide();
    Btn_Go = Named(new QPushButton(QStringLiteral("GO"), PanelTop), "Btn_Go");
    Btn_Go->setGeometry(476, 8, 40, 22);
    Btn_Go->hide();
    connect(Btn_Go, &QPushButton::clicked, this, &TMainForm::Btn_GoClick);

    PanelSlider = Panel(PanelTop, "PanelSlider");
    PosSlider = Named(new TNewTrackBar(Qt::Horizontal, PanelSlider), "PosSlider");
    PosSlider->setRange(0, 0);
    PosSlider->setToolTip(QStringLiteral("0 ms"));
    PanelTop->installEventFilter(this);
    PanelSlider->installEventFilter(this);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    column->addLayout(middle, 1);
    PanelLeft = Panel(central, "PanelLeft");
    PanelLeft->setFixedWidth(15);
    PanelRight = Panel(central, "PanelRight");
    PanelRight->setFixedWidth(15);
    MyMemo = Named(new QPlainTextEdit(central), "MyMemo");
    MyMemo->setReadOnly(true);
    MyMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    MyMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MyMemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MyMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    PanelVolume = Panel(central, "PanelVolume");
    PanelVolume->setFixedWidth(30);
    VolSlider = Named(new TNewTrackBar(Qt::Vertical, PanelVolume), "VolSlider");
    VolSlider->setRange(0, 130);
    VolSlider->setPageStep(1);
    VolSlider->setInvertedAppearance(true); // 0 at the top
    VolSlider->setValue(VolumeSliderPosition(settings_.VolumeValue));
    auto* volumeLayout = new QVBoxLayout(PanelVolume);
    volumeLayout->setContentsMargins(4, 4, 4, 4);
    volumeLayout->addWidget(VolSlider);
    PanelVolume->hide();
    middle->addWidget(PanelLeft);
    middle->addWidget(MyMemo, 1);
    middle->addWidget(PanelVolume);
    middle->addWidget(PanelRight);

    PanelBottom = Panel(central, "PanelBottom");
    PanelBottom->setFixedHeight(15);
    column->addWidget(PanelBottom);

    PrintMemo = Named(new QPlainTextEdit(central), "PrintMemo");
    PrintMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont printFont(QStringLiteral("Arial"));
    printFont.setPixelSize(11);
    PrintMemo->setFont(printFont);
    PrintMemo->hide();

    LB_StylesDark = Named(new QListWidget(central), "LB_StylesDark");
    LB_StylesDark->addItems(DarkStyleNames());
    LB_StylesDark->hide();
    LB_StylesLight = Named(new QListWidget(central), "LB_StylesLight");
    LB_StylesLight->addItems(LightStyleNames());
    LB_StylesLight->hide();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == PanelTop)
            PanelTopResize();
        else if (watched == PanelSlider)
            PanelSliderResize();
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

void TMainForm::PlaceWindow()
{
    StoredGeometry g{settings_.MainFormLeft, settings_.MainFormTop, settings_.MainFormWidth, settings_.MainFormHeight};
    CheckGeometry(g, QGuiApplication::primaryScreen()->virtualGeometry());
    const double factor = DpiFactor();
    const int width = static_cast<int>(g.Width * factor);
    const int height = static_cast<int>(g.Height * factor);
    if (g.Left < -9998 || g.Top < -9998) {
        resize(kDesignWidth, kDesignHeight);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        move(screen.center() - QPoint(kDesignWidth / 2, kDesignHeight / 2));
        return;
    }
    // A stored position with no usable size (a size that never converted) keeps the designed size.
    resize(width > 0 ? width : kDesignWidth, height > 0 ? height : kDesignHeight);
    move(g.Left, g.Top);
}

// ---- menus ----------------------------------------------------------------------------------------

void TMainForm::BuildMenus()
{
    auto menu = [this](QMenu* parentMenu, const char* name, const char* de, const char* en) {
        QMenu* m = parentMenu ? parentMenu->addMenu(Text(de, en)) : menuBar()->addMenu(Text(de, en));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        connect(m, &QMenu::hovered, this, [this](QAction* a) { fCurrSelMenuItem = a; });
        connect(m, &QMenu::aboutToHide, this, [this] { fCurrSelMenuItem = nullptr; });
        return m;
    };
    auto item = [this](QMenu* m, const char* name, const char* de, const char* en, bool enabled, auto handler) {
        QAction* a = m->addAction(Text(de, en));
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto nothing = [] {}; // commands whose windows come later

    QMenu* file = menu(nullptr, "MainMenu_Datei", " Datei ", "File");
    item(file, "MainMenu_DateiOeffnen", "Öffnen", "Open", true, [this] { MainMenu_DateiOeffnenClick(); });
    QMenu* history = menu(file, "MainMenu_DateiHistory", "Zuletzt verwendet", "Zuletzt verwendet");
    for (int k = 1; k <= 9; ++k) {
        QAction* a = history->addAction(QString());
        a->setObjectName(QStringLiteral("MainMenu_DateiMidifile%1").arg(k));
        a->setData(k - 1); // the tag: the list index
        connect(a, &QAction::triggered, this, [this, k] { MainMenu_DateiMidifile1Click(k - 1); });
        HistoryItems.push_back(a);
    }
    file->addSeparator();
    item(file, "MainMenu_DateiSpeichern", "Speichern", "Save", false, [this] { MainMenu_DateiSpeichernClick(); });
    item(file, "MainMenu_DateiSpeichernUnter", "Speichern unter", "Save as ...", false,
         [this] { MainMenu_DateiSpeichernUnterClick(); });
    file->addSeparator();
    item(file, "MainMenu_DateiProgrammBeenden", "Programm beenden", "Exit", true,
         [this] { MainMenu_DateiProgrammBeendenClick(); });

    QMenu* text = menu(nullptr, "MainMenu_Text", " Text ", " Text ");
    text->menuAction()->setEnabled(false);
    item(text, "MainMenu_TextImportChords", "Akkorde importieren", "Import chords", false, nothing);
    text->addSeparator();
    item(text, "MainMenu_TextEditChords", "Akkorde bearbeiten", "Edit chords", false, nothing);
    item(text, "MainMenu_TextExtrChords", "Akkordzeilen entfernen", "Remove chords", false, nothing);
    text->addSeparator();
    item(text, "MainMenu_TextEditMTC", "Bearbeiten mit MTC", "Edit with MTC", false, nothing);
    item(text, "MainMenu_TextExtrPunct", "Satzzeichen entfernen", "Remove punctuation", false, nothing);
    text->addSeparator();
    item(text, "MainMenu_TextPrint", "Text drucken", "Print text", false, nothing);
    item(text, "MainMenu_TextSpeichern", "Text speichern", "Save text", false, [this] { MainMenu_TextSpeichernClick(); });
    text->addSeparator();
    item(text, "MainMenu_TextOffset", "Lyrics zeitlich verschieben", "Lyrics offset", false, nothing);
    QAction* font = item(text, "MainMenu_TextSchriftAuswahl", "Schrift auswählen", "Font", false,
                         [this] { MainMenu_TextSchriftAuswahlClick(); });
    font->setVisible(false);

    QAction* options = menuBar()->addAction(Text(" Einstellungen ", "Options"));
    options->setObjectName(QStringLiteral("MainMenu_Options"));

    QMenu* styles = menu(nullptr, "MainMenu_Styles", " Styles ", " Styles ");
    MainMenu_StylesDark = menu(styles, "MainMenu_StylesDark", "Dunkel", "Dunkel");
    MainMenu_StylesLight = menu(styles, "MainMenu_StylesLight", "Hell", "Hell");

    QMenu* help = menu(nullptr, "MainMenu_Help", " Hilfe ", "Help");
    item(help, "MainMenu_HelpManual", "Bedienungsanleitung", "Manual", true, [this] { MainMenu_HelpManualClick(); });
    help->addSeparator();
    const QString about = (lang_ == lv::Language::German ? QStringLiteral("Info über") : QStringLiteral("About")) + kTitle;
    QAction* info = help->addAction(about);
    info->setObjectName(QStringLiteral("MainMenu_HelpInfo"));
    connect(info, &QAction::triggered, this, [this] { MainMenu_HelpInfoClick(); });
}

void TMainForm::BuildContextMenu()
{
    PopupMenu_Text = Named(new QMenu(this), "PopupMenu_Text");
    QAction* chords = PopupMenu_Text->addAction(Text("Akkorde bearbeiten", "Edit chords"));
    chords->setObjectName(QStringLiteral("PopupMenu_TextEditChords"));
    chords->setEnabled(false);
    connect(chords, &QAction::triggered, Item("MainMenu_TextEditChords"), &QAction::trigger);
    QAction* mtc = PopupMenu_Text->addAction(QStringLiteral("Text bearbeiten mit MTC"));
    mtc->setObjectName(QStringLiteral("PopupMenu_TextEditMTC"));
    mtc->setEnabled(false);
    connect(mtc, &QAction::triggered, Item("MainMenu_TextEditMTC"), &QAction::trigger);
    connect(MyMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (MyMemo->property("hasPopup").toBool())
            PopupMenu_Text->exec(MyMemo->mapToGlobal(pos));
    });
}

void TMainForm::FillHistoryMenu()
{
    const auto& entries = doc_.Recent().Entries();
    for (std::size_t i = 0; i < HistoryItems.size(); ++i) {
        const bool present = i < entries.size();
        HistoryItems[i]->setText(present ? QString::fromStdString(entries[i]) : QString());
        HistoryItems[i]->setVisible(present || i == 0);
    }
    Item("MainMenu_DateiHistory")->setVisible(!entries.empty());
}

void TMainForm::FillStyleMenus()
{
    const QString active = ActiveStyleName();
    auto fill = [this, &active](QMenu* menu, const QStringList& names, bool dark) {
        for (const QString& name : names) {
            QAction* a = menu->addAction(name);
            a->setCheckable(true);
            a->setChecked(name == active);
            connect(a, &QAction::triggered, this, [this, a, dark] { dark ? StyleDarkClick(a) : StyleLightClick(a); });
        }
    };
    fill(MainMenu_StylesDark, DarkStyleNames(), true);
    fill(MainMenu_StylesLight, LightStyleNames(), false);
}

void TMainForm::ApplyStoredStyle()
{
    auto apply = [this](const QString& name, QMenu* menu) {
        if (name.isEmpty() || !ActivateStyle(name))
            return; // a name the program does not know keeps the look it has
        for (QAction* a : menu->actions())
            if (QString(a->text()).remove('&') == name) {
                TickStyle(a);
                break;
            }
    };
    apply(settings_.StyleDarkToLoad, MainMenu_StylesDark);
    apply(settings_.StyleLightToLoad, MainMenu_StylesLight);
}

void TMainForm::TickStyle(QAction* item)
{
    for (QMenu* menu : {MainMenu_StylesDark, MainMenu_StylesLight})
        for (QAction* a : menu->actions())
            a->setChecked(a == item);
}

} // namespace lvapp
