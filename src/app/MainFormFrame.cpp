// The main window's frame: creating it (language, settings, the panels and the page in their
// places, the menus, the dialogs, the recent files, the stored placement and look) and closing
// it (the close question and the placements kept for the next start).
#include "MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QOperatingSystemVersion>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "ImportChordsForm.h"
#include "Logo.h"
#include "LyricsOffsetForm.h"
#include "NamedWidgets.h"
#include "NewTrackBar.h"
#include "PageView.h"
#include "Playback.h"
#include "QtTranslations.h"
#include "SongLibrary.h"
#include "Styles.h"
#include "TransportPanel.h"
#include "document/DataFolders.h"

namespace lvapp {

TMainForm::TMainForm(const SettingsReadResult& stored, const MainFormOptions& options, QWidget* parent)
    : QMainWindow(parent),
      // Language first: every caption below is chosen by it.
      lang_(LanguageFromSetting(stored.Lang, QLocale::system())), settings_(stored.Values, lang_, doc_.Settings()),
      programFolder_(options.ProgramFolder)
{
    setObjectName(QStringLiteral("MainForm"));
    UseQtTranslations(lang_); // Qt's own dialogs and buttons speak the same language
    GetWindowsVersion();
    if (!programFolder_.isEmpty())
        QDir::setCurrent(programFolder_);

    // The keyboard voice lists name the channels' sounds, here as in the command-line program.
    doc_.Patches().LoadVoiceFiles(lv::VoiceFolders(LYRA_DATA_DIR));

    playback_ = std::make_unique<Playback>(*this, settings_, lang_, options.MakeSession);
    doc_.SetTrackListGuard(&playback_->TrackLists());
    midiDriverReady_ = playback_->PortCount() > 0;

    BuildPanels();
    BuildStageControls();
    ConnectTransport();
    InstallKeyHook();
    BuildMenus();
    BuildContextMenu();

    doc_.Recent().LoadJoined(settings_.Values().LastMidifilesList.join(u'\t').toStdString(), true);
    FillHistoryMenu();

    PlaceWindow();
    FillStyleMenus();
    ApplyStoredStyle();
    setAcceptDrops(true);
    ApplyTextFont();
    ApplyTextColour();
    BuildDialogs();
    BuildSetList();
    BuildMixer();
    BuildRemote();
    BuildLibrary(options.LibraryFile);

    setWindowTitle(kTitle);
    setWindowIcon(QIcon(ProgramPicture(64)));
    ShowNoSong();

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
    allFormsCreated_ = true;
}

// The player stops before the window goes: notes still sounding get their all-notes-off, and the
// timer thread is joined before the song it walks is freed. The lyrics offset window's place and
// width are kept for the next start.
TMainForm::~TMainForm()
{
    displayTimer_->stop();
    transportTimer_->stop();
    const LyricsOffsetGeometry offsetWindow = lyricsOffsetForm_->Geometry();
    settings_.Set(&AppSettings::LyricsOffsetFormLeft, offsetWindow.Left);
    settings_.Set(&AppSettings::LyricsOffsetFormTop, offsetWindow.Top);
    settings_.Set(&AppSettings::LyricsOffsetFormWidth, offsetWindow.Width);
    doc_.SetTrackListGuard(nullptr);
    playback_.reset();
}

double TMainForm::DpiFactor() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInch() / 96.0 : 1.0;
}

void TMainForm::GetWindowsVersion()
{
    // The about box shows it as the version label's hint.
    windowsVersion_ = (QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + ' '
                       + QSysInfo::kernelVersion() + ')')
                          .left(51);
    const auto os = QOperatingSystemVersion::current();
    windowsMajorVersion_ = os.majorVersion();
    windowsMinorVersion_ = os.minorVersion();
    if (windowsMajorVersion_ < 0) {
        const QStringList parts = QSysInfo::kernelVersion().split('.');
        windowsMajorVersion_ = parts.value(0).toInt();
        windowsMinorVersion_ = parts.value(1).toInt();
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

    transport_ = new TransportPanel(central, formFont, lang_, settings_.Values().BaseDir);
    column->addWidget(transport_);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    column->addLayout(middle, 1);
    QFrame* left = Panel(central, "PanelLeft");
    left->setFixedWidth(15);
    QFrame* right = Panel(central, "PanelRight");
    right->setFixedWidth(15);
    page_ = std::make_unique<PageView>(central, doc_);
    page_->Widget()->setContextMenuPolicy(Qt::CustomContextMenu);
    panelVolume_ = Panel(central, "PanelVolume");
    panelVolume_->setFixedWidth(30);
    volSlider_ = Named(new TNewTrackBar(Qt::Vertical, panelVolume_), "VolSlider");
    volSlider_->setRange(0, 130);
    volSlider_->setPageStep(1);
    volSlider_->setInvertedAppearance(true); // 0 at the top
    volSlider_->setValue(VolumeSliderPosition(settings_.Values().VolumeValue));
    auto* volumeLayout = new QVBoxLayout(panelVolume_);
    volumeLayout->setContentsMargins(4, 4, 4, 4);
    volumeLayout->addWidget(volSlider_);
    panelVolume_->hide();
    middle->addWidget(left);
    middle->addWidget(page_->Widget(), 1);
    middle->addWidget(panelVolume_);
    middle->addWidget(right);

    QFrame* bottom = Panel(central, "PanelBottom");
    bottom->setFixedHeight(15);
    column->addWidget(bottom);

    printMemo_ = Named(new QPlainTextEdit(central), "PrintMemo");
    printMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont printFont(QStringLiteral("Arial"));
    printFont.setPixelSize(11);
    printMemo_->setFont(printFont);
    printMemo_->hide();

    auto* darkStyles = Named(new QListWidget(central), "LB_StylesDark");
    darkStyles->addItems(DarkStyleNames());
    darkStyles->hide();
    auto* lightStyles = Named(new QListWidget(central), "LB_StylesLight");
    lightStyles->addItems(LightStyleNames());
    lightStyles->hide();
}

void TMainForm::PlaceWindow()
{
    const AppSettings& s = settings_.Values();
    StoredGeometry g{s.MainFormLeft, s.MainFormTop, s.MainFormWidth, s.MainFormHeight};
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
    const ScopedFlag questionOpen = modal_.Hold();
    const bool yes = CurrentDialogs().Question(this, kTitle, Text("Programm beenden?", "Terminate program?"));
    if (yes) {
        Btn_StopClick();
        KeepPlacements();
    }
    return yes;
}

void TMainForm::KeepPlacements()
{
    settings_.Set(&AppSettings::ImportChordsFormLeft, importForm_->x());
    settings_.Set(&AppSettings::ImportChordsFormTop, importForm_->y());
    const double factor = DpiFactor();
    settings_.Set(&AppSettings::MainFormHeight, height() / factor);
    settings_.Set(&AppSettings::MainFormWidth, width() / factor);
    settings_.Set(&AppSettings::MainFormLeft, x());
    settings_.Set(&AppSettings::MainFormTop, y());
}

} // namespace lvapp
