#pragma once
// The main window: the transport panel, the song text and the menus. It holds the document and
// the settings; every handler below calls into the document and updates widgets. The handlers
// live in one file per subject (MainForm.cpp, MainFormOpen.cpp, MainFormSave.cpp,
// MainFormMenus.cpp, MainFormDialogs.cpp, MainFormTransport.cpp), as the groups below name them.
//
// Threading: GUI thread only.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <vector>

#include "AppSettings.h"
#include "PlayerHost.h"
#include "document/SongDocument.h"
#include "lyrics/SyllableHighlight.h"
#include "timebase/MusicalPosition.h"

class QAction;
class QFont;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScreen;
class QSpinBox;

namespace lvapp {

class BracketStyle;
class EditChordsGuard;
class KeyHook;
class SynthHost;
class TImportChordsForm;
class TLyricsOffsetForm;
class TOptionsForm;
class TSetListDock;
class TStageView;
class TNewTrackBar;
enum class ImportChordsShown;

struct MainFormOptions {
    QString ProgramFolder;   // where the program and its manual live
    QString FileToOpen;      // a song named on the command line: opened instead of the Open dialog
    bool StartUpTimer = true;
    // The player with its clock and output; empty: the system's (RtMidi ports, real time).
    PlayerFactory MakePlayer;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 640;
    static constexpr int kDesignHeight = 480;
    static inline const QString kTitle = QStringLiteral(" Lyravane 2");

    TMainForm(const SettingsReadResult& stored, const MainFormOptions& options, QWidget* parent = nullptr);
    ~TMainForm() override;

    // -- state other parts of the program read
    lv::Language Lang() const { return lang_; }
    QString CurrLanguage;
    QString WindowsVersion;
    int WindowsMajorVersion = 0;
    int WindowsMinorVersion = 0;
    bool AllFormsCreated = false;
    bool MidiDriverReady = false;
    // True while one of this window's modal dialogs is open: the player's keyboard commands wait.
    // Set only through a ScopedFlag, so a dialog that fails cannot leave it set.
    bool IgnorePlayerCommands = false;
    bool EditingChords = false;
    bool EditingText = false;
    QAction* fCurrSelMenuItem = nullptr;
    QString MidiFileName;
    QString TextFileName;
    bool MidiFileLoaded() const { return doc_.Loaded(); }
    lv::SongDocument& Document() { return doc_; }
    const AppSettings& Settings() const { return settings_; }

    // -- opening a song and every way into it (MainFormOpen.cpp)
    void DateiOeffnen(const QString& FileToOpen);
    void MainMenu_DateiOeffnenClick();
    void MainMenu_DateiMidifile1Click(int tag);
    void DropFiles(const QStringList& files);
    void HandOver(const QString& text);
    void Btn_GoClick();

    // -- saving the song and its text (MainFormSave.cpp)
    void MainMenu_DateiSpeichernClick();
    void MainMenu_DateiSpeichernUnterClick();
    void MainMenu_TextSpeichernClick();

    // -- editing the text (MainFormEditing.cpp) and printing it (MainFormPrint.cpp)
    void MainMenu_TextEditChordsClick();
    void MainMenu_TextEditMTCClick();
    void MainMenu_TextExtrChordsClick();
    void MainMenu_TextExtrPunctClick();
    void MainMenu_TextPrintClick();

    // -- the look of the window and the help (MainFormMenus.cpp)
    void MainMenu_TextSchriftAuswahlClick();
    void StyleDarkClick(QAction* item);
    void StyleLightClick(QAction* item);
    void MainMenu_HelpManualClick();
    void MainMenu_HelpInfoClick();

    // -- the chord import and lyrics offset dialogs (MainFormDialogs.cpp)
    void MainMenu_TextImportChordsClick();
    void MainMenu_TextOffsetClick();
    void L_LyricsOffsetClick();

    // -- the options dialog (MainFormOptions.cpp)
    void MainMenu_OptionsClick();
    // The destinations in list order: the MIDI ports, then the synthesizer once it loaded.
    std::vector<lv::TDeviceList> Destinations() const;
    // Makes entry `index` the destination at once; false (and nothing changed) when there is
    // no such entry. `name` receives the entry's name.
    bool SwitchDestination(int index, QString& name);

    // -- the transport panel (MainFormTransport.cpp)
    void Btn_PlayClick();
    void Btn_PlayMouseUp();
    void Btn_StopClick();
    void Btn_RewMouseDown();
    void Btn_RewMouseUp();
    void Btn_FrwdMouseDown();
    void Btn_FrwdMouseUp();
    void PosSliderChange();
    void PosSliderMouseDown(int x);
    void PosSliderMouseUp();
    void TransportTimerTimer();
    void DisplayTimerTimer();
    void L_VolumeClick();
    void VolSliderChange();
    // -- transposition and tempo (MainFormStage.cpp): the spin boxes beside the transport
    void SetTransposition(int semitones);
    void SetTempoPercent(int percent);
    // -- the stage view (MainFormStage.cpp): full screen, fed from the highlight
    void ShowStageView(bool show);
    void SetStageTheme(bool light);
    // The screen by its name; empty: the automatic choice (StageScreen()).
    void SetStageScreen(const QString& name);
    // The stored screen when it is there; else a screen other than this window's; else the
    // primary one.
    QScreen* StageScreen() const;

    // -- the set list (MainFormSetList.cpp): a dock beside the page
    void ShowSetList(bool show);
    void SetListAddClick();
    void SetListLoadClick();
    void SetListSaveClick();
    // Opens entry `index` through the usual open path and makes it the current entry, also when
    // the song does not open (the evening goes on from there).
    void OpenSetListEntry(int index);
    // N and Shift+N: the next or previous song of the list; nothing at its ends.
    void SetListStep(int step);

    // -- the keyboard commands (MainFormKeys.cpp); `key` is Qt's key code
    void KeyHookAppKeyDown(int key, Qt::KeyboardModifiers modifiers, bool repeatedKeypress);
    void KeyHookAppKeyUp(int key, Qt::KeyboardModifiers modifiers, bool repeatedKeypress);

    lv::TMidiPlayer& Player() { return player_->Player(); }
    // The built-in synthesizer (SynthHost.h); nullptr with a player made for tests.
    SynthHost* Synth() const { return synth_.get(); }
    // Shows or hides the synthesizer window (the options dialog calls it too).
    void ShowSynthForm();

    // -- the transport's state
    int TransportDirection = 1;    // -1 rewind, +1 forward
    bool PlayBeforeSeek = false;   // the song played when the slider was grabbed
    bool CtrlKeyDown = false;
    bool ShiftKeyDown = false;
    int PrevMeasure = 0;
    int PrevBeat = 0;
    int CurrentTimeZone = 0;
    int CurrentTempo = 0;
    int SongPositionTicks = 0;
    int CurrentHyphen = -1;
    int CurrentLine = 0;
    bool FirstLine = true;
    int FirstVisibleLine = 0;
    int StopCol = 0;
    int LyricsOffset = 0;          // ms the text runs ahead of the music (the lyrics offset dialog)
    QTimer* DisplayTimer = nullptr;
    QTimer* TransportTimer = nullptr;
    KeyHook* KeyHookObject = nullptr;

    // -- closing (MainForm.cpp)
    void MainMenu_DateiProgrammBeendenClick();

    // The file the manual command opens for the interface language.
    QString ManualPath() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // creation steps
    void BuildPanels();
    void BuildTransport(const QFont& formFont);
    void BuildStageControls(const QFont& formFont);
    // After an open: the new song in its own key, the key label and the player agree.
    void SyncStageControls();
    // Ctrl with an arrow: transposition up/down, tempo faster/slower. True when it was one.
    bool StageKey(int key, Qt::KeyboardModifiers modifiers);
    void BuildStageViewItems(QMenu* view);
    void FillStageScreenMenu();
    // The stage view shows page line `line` with `sungChars` sung, while it is open.
    void FeedStageView(int line, int sungChars);
    void BuildMenus();
    void BuildSetList();
    void StoreSetList();
    void StoreSetListOptions();
    // A song ended by itself: the set list may load the next one and start it after the pause.
    void SetListSongEnded();
    // Anything the user opens, plays or stops replaces a start still waiting for its pause.
    void CancelSetListPlay();
    bool SetListHasKeyboard() const;
    void BuildLyricsReadingItems(QMenu* text);
    void ReopenWithReadingSettings();
    void BuildContextMenu();
    void FillStyleMenus();
    void ApplyStoredStyle();
    void PlaceWindow();
    void GetWindowsVersion();

    // helpers of the handlers, by the file that holds them
    // MainFormOpen.cpp
    void ShowNoSong();
    void SetTextCommands(bool loaded);
    void SetLastMidiPathSource(const QString& file);
    void OpenChosenFile(const QString& file);
    // `report`: a failure is shown to the user (every open but the folder mode's).
    void TryOpen(const QString& file, bool report = true);
    void StopAndOpen(const QString& file, bool folderMode = false);
    void FillHistoryMenu();
    // MainFormDialogs.cpp
    void BuildDialogs();
    void ShowPage();
    void ImportChordsFormClosed(bool chordsEditable);
    void ResetDialogsForOpen();
    void ResumeImportChords(ImportChordsShown before);
    void FolderModeImport();
    // MainFormEditing.cpp
    void LeaveEditModes();
    void StartEditChords();
    void EndEditChords();
    void StartEditMtc();
    void EndEditMtc();
    void SetEditChordsMenus(bool editing);
    void SetMtcCaption(bool editing);
    void SetSongSaveCommands(bool enabled);
    void ShowListing(const std::vector<std::string>& lines);
    void EnsureEditChordsView();
    void SetBracketStyle(bool on);
    std::vector<std::string> ViewLines() const;
    QAction* PopupItem(const char* name) const;
    // MainFormSave.cpp
    bool SaveSong(const QString& path, lv::MidiSaveFormat format);
    // MainFormMenus.cpp
    void ApplyTextFont();
    void ApplyTextColour();
    void TickStyle(QAction* item);
    // MainFormTransport.cpp
    void PanelTopResize();
    void PanelSliderResize();
    void ConnectTransport();
    void SetPlayLED(bool on);
    void SetPlayingMenus(bool playing);
    void ShowTimeHint(int timeMs);
    void ShowTempoHint();
    lv::MusicalPosition ShowSegmentOfTime(int timeMs);
    void ShowMeasureBeat(const lv::MusicalPosition& position);
    void SelectSyllable(int positionTicks, int extraLength = 0);
    void ShowSelection(int line, int firstVisibleLine, int lengthChars);
    void ResetSelection();
    void ShowSongStart();
    void StartTransport(int direction);
    void EndTransport();
    void EndOfSong();
    void StopPlayerForOpen();
    bool OptionsFormVisible() const;
    void TransportMessage(const QString& text);
    // MainForm.cpp
    bool FormCloseQuery();
    double DpiFactor() const;
    QAction* Item(const char* name) const;
    QString Text(const char* german, const char* english) const;

    lv::SongDocument doc_;
    std::unique_ptr<PlayerHost> player_;
    std::unique_ptr<PlayerTrackListGuard> trackListGuard_;
    std::unique_ptr<SynthHost> synth_;
    // The slider's change handler follows the slider only while nothing plays.
    bool sliderChangeAttached_ = true;
    bool displayBusy_ = false;
    bool transportBusy_ = false;
    AppSettings settings_;
    lv::Language lang_ = lv::Language::English;
    QString programFolder_;
    QTimer startUpTimer_;
    QTimer folderTimer_;
    int folderNumber_ = -1;
    EditChordsGuard* editChordsGuard_ = nullptr; // owned by MyMemo
    BracketStyle* bracketStyle_ = nullptr;       // owned by MyMemo

public:
    // Widgets by their names; tests find the same objects with findChild.
    QFrame* PanelTop = nullptr;
    QLabel* Logo = nullptr;
    QLabel* PlayLED = nullptr;
    QPushButton* Btn_Play = nullptr;
    QPushButton* Btn_Stop = nullptr;
    QPushButton* Btn_Rew = nullptr;
    QPushButton* Btn_Frwd = nullptr;
    QLabel* L_SongPosition = nullptr;
    QLabel* L_LyricsOffset = nullptr;
    QLabel* L_Volume = nullptr;
    QSpinBox* SpinTranspose = nullptr;
    QSpinBox* SpinTempo = nullptr;
    QLabel* L_Key = nullptr;
    TStageView* StageView = nullptr; // made when first shown
    TSetListDock* SetListDock = nullptr;
    QTimer* SetListPlayTimer = nullptr; // the pause before a song the set list loaded plays
    QFrame* PanelSlider = nullptr;
    TNewTrackBar* PosSlider = nullptr;
    QLineEdit* E_BaseDir = nullptr;
    QPushButton* Btn_Go = nullptr;
    QFrame* PanelLeft = nullptr;
    QFrame* PanelRight = nullptr;
    QFrame* PanelBottom = nullptr;
    QPlainTextEdit* MyMemo = nullptr;
    QPlainTextEdit* PrintMemo = nullptr;
    QFrame* PanelVolume = nullptr;
    TNewTrackBar* VolSlider = nullptr;
    QListWidget* LB_StylesDark = nullptr;
    QListWidget* LB_StylesLight = nullptr;
    QMenu* PopupMenu_Text = nullptr;
    QMenu* MainMenu_View = nullptr;
    QMenu* MainMenu_StylesDark = nullptr;
    QMenu* MainMenu_StylesLight = nullptr;
    std::vector<QAction*> HistoryItems;
    TImportChordsForm* ImportChordsForm = nullptr;
    TLyricsOffsetForm* LyricsOffsetForm = nullptr;
    TOptionsForm* OptionsForm = nullptr;

private:
    friend class TOptionsForm; // it applies and stores the settings it shows
};

// The folder-mode search: in `baseDir`, the entry named "<n> - ..." and the first .mid file in it.
QString FolderModeSong(const QString& baseDir, int n);

// The error text of a manual that could not be opened.
enum class ManualFailure { OutOfResources, NotFound, AccessDenied, NotEnoughMemory, Other };
QString ManualErrorText(ManualFailure failure, const QString& path, lv::Language lang);

} // namespace lvapp
