// The main window's frame: creating it (language, settings, the panels and the text view in their
// places, the recent files, the stored placement and look) and closing it (the close question and
// the placement kept for the next start). The menus are built in MainFormMenus.cpp and the
// transport panel's controls in MainFormTransport.cpp; the handlers live in the files of their
// subject.
#include "MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QOperatingSystemVersion>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "ImportChordsForm.h"
#include "Logo.h"
#include "MyRegistry.h"
#include "NamedWidgets.h"
#include "NewTrackBar.h"
#include "QtTranslations.h"
#include "ScopedFlag.h"
#include "Styles.h"
#include "SynthHost.h"
#include "document/DataFolders.h"

namespace lvapp {

TMainForm::TMainForm(const SettingsReadResult& stored, const MainFormOptions& options, QWidget* parent)
    : QMainWindow(parent), programFolder_(options.ProgramFolder)
{
    setObjectName(QStringLiteral("MainForm"));

    // Language first: every caption below is chosen by it.
    lang_ = LanguageFromSetting(stored.Lang, QLocale::system());
    CurrLanguage = QString::fromLatin1(lv::LanguageName(lang_));
    UseQtTranslations(lang_); // Qt's own dialogs and buttons speak the same language
    GetWindowsVersion();
    if (!programFolder_.isEmpty())
        QDir::setCurrent(programFolder_);

    settings_ = stored.Values;
    doc_.Settings() = ToDocumentSettings(settings_, lang_);
    // The keyboard voice lists name the channels' sounds, here as in the command-line program.
    doc_.Patches().LoadVoiceFiles(lv::VoiceFolders(LYRA_DATA_DIR));
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    CheckPosition(settings_.ImportChordsFormLeft, settings_.ImportChordsFormTop, desktop);

    // The player exists before any song: the document changes the track lists through it.
    player_ = options.MakePlayer ? options.MakePlayer(settings_.MidiOutputDeviceName)
                                 : MakeSystemPlayer(settings_.MidiOutputDeviceName);
    trackListGuard_ = std::make_unique<PlayerTrackListGuard>(Player());
    doc_.SetTrackListGuard(trackListGuard_.get());
    MidiDriverReady = player_->PortCount() > 0;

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
    BuildDialogs();
    BuildSetList();

    setWindowTitle(kTitle);
    setWindowIcon(QIcon(ProgramPicture(64)));
    ShowNoSong();
    ConnectTransport();
    // The built-in synthesizer joins the system's player; it decides about the no-port notice.
    if (player_->System())
        synth_ = std::make_unique<SynthHost>(*this, *player_, settings_, lang_);

    if (!options.FileToOpen.isEmpty()) {
        // A song named on the command line ("Open with", file associations) replaces the dialog.
        const QString file = options.FileToOpen;
        QTimer::singleShot(0, this, [this, file] { TryOpen(file); });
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

// The player stops before the window goes: notes still sounding get their all-notes-off, and the
// timer thread is joined before the song it walks is freed.
TMainForm::~TMainForm()
{
    DisplayTimer->stop();
    TransportTimer->stop();
    doc_.SetTrackListGuard(nullptr);
    if (Player().Playing)
        Player().Stop();
    synth_.reset(); // after the stop, before the player and its timer go
    player_.reset();
}

void TMainForm::ShowSynthForm()
{
    if (synth_)
        synth_->ShowSynthForm();
}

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

    BuildTransport(formFont);
    BuildStageControls(formFont);

    // The hidden folder mode: a base folder and the button that walks its song folders.
    E_BaseDir = Named(new QLineEdit(settings_.BaseDir, PanelTop), "E_BaseDir");
    E_BaseDir->setGeometry(352, 8, 120, 22);
    E_BaseDir->hide();
    Btn_Go = Named(new QPushButton(QStringLiteral("GO"), PanelTop), "Btn_Go");
    Btn_Go->setGeometry(476, 8, 40, 22);
    Btn_Go->hide();
    connect(Btn_Go, &QPushButton::clicked, this, &TMainForm::Btn_GoClick);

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

// ---- closing ------------------------------------------------------------------------------------

void TMainForm::MainMenu_DateiProgrammBeendenClick() { close(); }

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// Yes stops the song and keeps the placement of this window and of the chord import dialog for
// the next start; No keeps the program open and stores nothing.
bool TMainForm::FormCloseQuery()
{
    const ScopedFlag questionOpen(IgnorePlayerCommands);
    const bool yes = CurrentDialogs().Question(this, kTitle, Text("Programm beenden?", "Terminate program?"));
    if (yes) {
        Btn_StopClick();
        settings_.ImportChordsFormLeft = ImportChordsForm->x();
        settings_.ImportChordsFormTop = ImportChordsForm->y();
        WriteIntToReg(QStringLiteral("ImportChordsFormLeft"), settings_.ImportChordsFormLeft);
        WriteIntToReg(QStringLiteral("ImportChordsFormTop"), settings_.ImportChordsFormTop);
        const double factor = DpiFactor();
        WriteStrToReg(QStringLiteral("MainFormHeight"), RealToText(height() / factor));
        WriteStrToReg(QStringLiteral("MainFormWidth"), RealToText(width() / factor));
        WriteIntToReg(QStringLiteral("MainFormLeft"), x());
        WriteIntToReg(QStringLiteral("MainFormTop"), y());
    }
    return yes;
}

} // namespace lvapp
