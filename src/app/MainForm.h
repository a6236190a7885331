#pragma once
// The main window: the transport panel, the page of the song and the menus, as a list of
// handlers that call into the document (lv::SongDocument), the playback (Playback.h), the page
// view (PageView.h) and the settings store (SettingsStore.h) and then update widgets. Its
// dialogs talk to it through signals and hooks. The handlers live in one file per subject, each
// calling only files below it (the header's groups name them, from the top down):
//
//   MainFormFrame.cpp      creating the window (panels, placement, look) and closing it
//   MainFormKeys.cpp       the player's keyboard commands
//   MainFormMenus.cpp      the menu tree, styles, the text font, the manual, the about box
//   MainFormSetList.cpp    the set list dock
//   MainFormLibrary.cpp    the song library: its dock and its part of the options dialog
//   MainFormSave.cpp       saving the song and the text; MainFormPrint.cpp: printing
//   MainFormOpen.cpp       opening a song and every way into it
//   MainFormDialogs.cpp    the chord import, lyrics offset and options dialogs
//   MainFormEditing.cpp    the edit-chords mode, the MTC editor and the removals
//   MainFormStage.cpp      transposition, tempo and the stage view
//   MainFormMixer.cpp      the channel mixer dock and the melody mute
//   MainFormLoop.cpp       the Playback menu: loops, measure jumps and the count-in
//   MainFormRemote.cpp     the foot switch: its input, its panel in the options, its commands
//   MainFormTransport.cpp  play, stop, seek, the position display, the volume
//   TransportPanel.cpp     the transport panel's controls and their places at every width
//   MainForm.cpp           the one place that derives every command's state, and the texts
//
// Threading: GUI thread only.
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppSettings.h"
#include "AppTitle.h"
#include "Playback.h"
#include "RemoteMap.h"
#include "ScopedFlag.h"
#include "SettingsStore.h"
#include "document/OpenWorkflow.h"
#include "melody/ChannelActivity.h"
#include "document/SongDocument.h"
#include "timebase/MusicalPosition.h"

class QAction;
class QDockWidget;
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

class KeyHook;
class LoopMarker;
class PageView;
class Playback;
class RemoteInput;
class SongLibrary;
class TImportChordsForm;
class TLibraryDock;
class TLibraryOptions;
class TLyricsOffsetForm;
class TMixerDock;
class TNewTrackBar;
class TOptionsForm;
class TSetListDock;
class TStageView;
class TransportPanel;
enum class ImportChordsShown;

struct MainFormOptions {
    QString ProgramFolder;   // where the program and its manual live
    QString FileToOpen;      // a song named on the command line: opened instead of the Open dialog
    bool StartUpTimer = true;
    // The song library's database; empty: library.sqlite3 in the user's data folder.
    QString LibraryFile;
    // The playback session; empty: the system's (its MIDI ports, real time, the synthesizer).
    SessionFactory MakeSession;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 640;
    static constexpr int kDesignHeight = 480;
    static inline const QString kTitle = kAppTitle;

    TMainForm(const SettingsReadResult& stored, const MainFormOptions& options, QWidget* parent = nullptr);
    ~TMainForm() override;

    // -- what other parts of the program and the tests read
    lv::Language Lang() const { return lang_; }
    QString CurrLanguage() const { return QString::fromLatin1(lv::LanguageName(lang_)); }
    const QString& WindowsVersion() const { return windowsVersion_; }
    bool MidiDriverReady() const { return midiDriverReady_; }
    // A modal question or dialog of this window is open: the player's keyboard commands wait.
    bool IgnorePlayerCommands() const { return modal_.Open(); }
    bool EditingChords() const { return editingChords_; }
    bool EditingText() const { return editingText_; }
    bool MidiFileLoaded() const { return doc_.Loaded(); }
    const QString& MidiFileName() const { return midiFileName_; }
    const QString& TextFileName() const { return textFileName_; }
    // The milliseconds the highlight runs ahead of the music while the lyrics offset window tries
    // an offset (0 otherwise).
    int LyricsOffset() const { return lyricsOffset_; }
    lv::SongDocument& Document() { return doc_; }
    const AppSettings& Settings() const { return settings_.Values(); }
    const PageView& Page() const { return *page_; }
    // The file the manual command opens for the interface language.
    QString ManualPath() const;

    // -- the keyboard commands (MainFormKeys.cpp); `key` is Qt's key code. True when the key was
    // one of the player's commands and acted.
    bool KeyHookAppKeyDown(int key, Qt::KeyboardModifiers modifiers, bool repeatedKeypress);
    void KeyHookAppKeyUp(int key, Qt::KeyboardModifiers modifiers, bool repeatedKeypress);

    // -- the menus, the look of the window and the help (MainFormMenus.cpp)
    void MainMenu_DateiProgrammBeendenClick();
    void MainMenu_TextSchriftAuswahlClick();
    void StyleDarkClick(QAction* item);
    void StyleLightClick(QAction* item);
    void MainMenu_HelpManualClick();
    void MainMenu_HelpInfoClick();

    // -- the set list (MainFormSetList.cpp): a dock beside the page
    void ShowSetList(bool show);
    void SetListAddClick();
    void SetListLoadClick();
    void SetListSaveClick();
    // Opens entry `index` through the usual open path and makes it the current entry, also when
    // the song does not open (the song on screen stays; the evening goes on from the entry).
    // True when the song opened.
    bool OpenSetListEntry(int index);
    // N and Shift+N: the next or previous song of the list; nothing at its ends.
    void SetListStep(int step);
    // Adds songs at the end of the list.
    void AddToSetList(const QStringList& files);

    // -- the song library (MainFormLibrary.cpp): a dock that searches it as the user types
    void ShowLibrary(bool show);
    // Opens a song found in the library through the usual open path; true when it opened.
    bool OpenLibrarySong(const QString& file);
    SongLibrary& Library() { return *library_; }

    // -- saving the song and its text (MainFormSave.cpp), printing it (MainFormPrint.cpp)
    void MainMenu_DateiSpeichernClick();
    void MainMenu_DateiSpeichernUnterClick();
    void MainMenu_TextSpeichernClick();
    void MainMenu_TextPrintClick();

    // -- opening a song and every way into it (MainFormOpen.cpp)
    // `mode`: how the file is read; a tolerant read opens a damaged file around its damage.
    void DateiOeffnen(const QString& FileToOpen, lv::ReadMode mode = lv::ReadMode::Strict);
    void MainMenu_DateiOeffnenClick();
    void MainMenu_DateiMidifile1Click(int tag);
    void DropFiles(const QStringList& files);
    void HandOver(const QString& text);
    void Btn_GoClick();

    // -- the chord import, lyrics offset and options dialogs (MainFormDialogs.cpp)
    void MainMenu_TextImportChordsClick();
    void MainMenu_TextOffsetClick();
    void L_LyricsOffsetClick();
    void MainMenu_OptionsClick();

    // -- editing the text (MainFormEditing.cpp)
    void MainMenu_TextEditChordsClick();
    void MainMenu_TextEditMTCClick();
    void MainMenu_TextExtrChordsClick();
    void MainMenu_TextExtrPunctClick();

    // -- transposition and tempo: the spin boxes beside the transport (MainFormStage.cpp)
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

    // -- the channel mixer and the melody (MainFormMixer.cpp)
    void ShowMixer(bool show);
    // A strip of the dock changed (channel 0-15): heard at once.
    void MixerStripChanged(int channel, const lv::ChannelMix& strip);
    // Mutes the melody channel, or lets it be heard again; nothing without one.
    void SetMelodyMute(bool mute);
    // The switch that mutes the melody of every song opened from now on (the one open too).
    void SetMelodyMuteAlways(bool always);
    // The channel that carries the song's melody (1-16), none when nothing does.
    std::optional<int> MelodyChannel() const { return melodyChannel_; }

    // -- loops, measure jumps and the count-in (MainFormLoop.cpp)
    // A and B of the loop at the position heard or shown now.
    void SetLoopStart();
    void SetLoopEnd();
    void SetLoopOn(bool on);
    void ClearLoop();
    // The small box that asks for a measure, then the jump there (Ctrl+G).
    void MainMenu_PlaybackGoToMeasureClick();
    // One measure forward (+1) or back (-1).
    void MeasureStep(int step);
    // Measures of clicks (0, 1 or 2) before a play from the start or from A.
    void SetCountIn(int measures);

    // -- the foot switch (MainFormRemote.cpp)
    RemoteInput& Remote() { return *remote_; }
    void RemoteCommandReceived(lv::RemoteCommand command);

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

signals:
    // A song played to its end by itself (not stopped by the user, not broken off).
    void SongPlayedToItsEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's commands, each a typed member; their enabled states and captions are set in
    // one place, UpdateActions().
    struct Actions {
        QAction* File = nullptr;
        QAction* Open = nullptr;
        QAction* History = nullptr;
        std::vector<QAction*> HistoryItems;
        QAction* Save = nullptr;
        QAction* SaveAs = nullptr;
        QAction* Exit = nullptr;
        QAction* Text = nullptr;
        QAction* ImportChords = nullptr;
        QAction* EditChords = nullptr;
        QAction* ExtrChords = nullptr;
        QAction* EditMtc = nullptr;
        QAction* ExtrPunct = nullptr;
        QAction* Print = nullptr;
        QAction* SaveText = nullptr;
        QAction* Offset = nullptr;
        QAction* Font = nullptr;
        QAction* Options = nullptr;
        QAction* ViewStage = nullptr;
        QAction* ViewStageDark = nullptr;
        QAction* ViewStageLight = nullptr;
        QAction* ViewSetList = nullptr;
        QAction* ViewMixer = nullptr;
        QAction* Playback = nullptr;
        QAction* MelodyMute = nullptr;
        QAction* MelodyMuteAlways = nullptr;
        QAction* LoopStart = nullptr;
        QAction* LoopEnd = nullptr;
        QAction* LoopOnOff = nullptr;
        QAction* LoopClear = nullptr;
        QAction* GoToMeasure = nullptr;
        QAction* MeasureForward = nullptr;
        QAction* MeasureBack = nullptr;
        std::vector<QAction*> CountIn; // none, one, two measures
        QAction* ViewLibrary = nullptr;
        QAction* HelpManual = nullptr;
        QAction* HelpInfo = nullptr;
        QAction* PopupEditChords = nullptr;
        QAction* PopupEditMtc = nullptr;
        QMenu* View = nullptr;
        QMenu* StylesDark = nullptr;
        QMenu* StylesLight = nullptr;
        QMenu* StageScreens = nullptr;
        QMenu* PopupText = nullptr;
    };

    // MainForm.cpp: every command's enabled state and caption from the window's state (song
    // loaded, playing, editing chords, editing with MTC, the import window open, chords
    // editable, chord lines removed).
    void UpdateActions();
    QString Text(const char* german, const char* english) const;

    // MainFormFrame.cpp
    void BuildPanels();
    void PlaceWindow();
    void GetWindowsVersion();
    double DpiFactor() const;
    bool FormCloseQuery();
    void KeepPlacements();

    // MainFormKeys.cpp
    void InstallKeyHook();
    // An edit mode, a modal dialog or the options dialog has the keyboard: the player's keyboard
    // and foot switch commands wait.
    bool PlayerCommandsWait() const;
    // The keys of the Playback menu. True when it was one.
    bool PlaybackKey(int key, Qt::KeyboardModifiers modifiers);

    // MainFormMenus.cpp
    void BuildMenus();
    // The View menu's item for a dock: shown or not as stored, and it, the dock's own entry in the
    // window's menu of docks and `show` kept in step.
    QAction* AddDockToggle(QDockWidget* dock, const char* name, const QString& text, bool visible,
                           void (TMainForm::*show)(bool));
    void BuildLyricsReadingItems(QMenu* text);
    void ReopenWithReadingSettings();
    void BuildContextMenu();
    void FillStyleMenus();
    void ApplyStoredStyle();
    void TickStyle(QAction* item);
    void ApplyTextFont();
    void ApplyTextColour();

    // MainFormSetList.cpp
    void BuildSetList();
    void StoreSetList();
    void StoreSetListOptions();
    // A song ended by itself: the set list may load the next one and start it after the pause.
    void SetListSongEnded();
    bool SetListHasKeyboard() const;

    // MainFormLibrary.cpp
    void BuildLibrary(const QString& file);
    lv::OpenOptions LibraryReadingOptions() const;
    // Where the keyboard is in the library dock: in its search and filter fields the typing is
    // theirs; in its result list Enter opens the song.
    enum class LibraryFocus { None, Fields, Results };
    LibraryFocus LibraryKeyboard() const;

    // MainFormSave.cpp
    bool SaveSong(const QString& path, lv::MidiSaveFormat format);

    // MainFormOpen.cpp
    // After a failed open: the window without a song.
    void ShowNoSong();
    // The caption: the title and the song's file, marked while that file is a damaged one the
    // song was repaired from.
    void ShowSongTitle();
    void SetLastMidiPathSource(const QString& file);
    QString SongFolder() const;
    void StoreRecentFiles();
    void OpenChosenFile(const QString& file);
    // How `file` opens, read on its own first; nothing when it does not open. `report`: a failure
    // is shown to the user, who is then offered what a damaged file still holds.
    std::optional<lv::ReadMode> OpensAsSong(const QString& file, bool report, lv::ReadMode mode = lv::ReadMode::Strict);
    void ReportOpenFailure(const QString& reason);
    bool OpenReadSong(const QString& file, bool report, lv::ReadMode mode);
    // `report`: a failure is shown to the user (every open but the folder mode's). True when the
    // song opened.
    bool TryOpen(const QString& file, bool report = true);
    // `mode`: how the file is read first (a song read around its damage is read again that way).
    bool StopAndOpen(const QString& file, bool folderMode = false, lv::ReadMode mode = lv::ReadMode::Strict);
    void FillHistoryMenu();

    // MainFormDialogs.cpp
    void BuildDialogs();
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

    // MainFormStage.cpp
    void BuildStageControls();
    // After an open: the new song in its own key and at 100 %; the boxes, the key label and the
    // player agree.
    void SyncStageControls();
    // Ctrl with an arrow: transposition up/down, tempo faster/slower. True when it was one.
    bool StageKey(int key, Qt::KeyboardModifiers modifiers);
    // One semitone, one tempo step (5 %) up (+1) or down (-1), as the keys and the foot switch go.
    void StepTransposition(int semitones);
    void StepTempo(int steps);
    void BuildStageViewItems(QMenu* view);
    void FillStageScreenMenu();

    // MainFormMixer.cpp
    void BuildMixer();
    // A song opened, or none is there: the mixer back at rest, the melody found anew and muted
    // when the switch says so; A and B forgotten.
    void ResetPerformerControls();
    bool MelodyMuted() const;
    // The lights for the song time heard now; none: all off (nothing plays).
    void ShowChannelActivity(std::optional<int> timeMs);

    // MainFormLoop.cpp
    void BuildPlaybackMenu();
    // Where the song is: heard while playing, shown on the slider while stopped.
    int CurrentTimeMs() const;
    // The song to a time: playing on from there, or stopped with the display and the highlight
    // there.
    void MoveToTime(int ms);
    // A to B in time order; none until both are set and apart.
    std::optional<lv::PlayerLoop> LoopPassage() const;
    // The playback's loop and the marker after A, B or on/off changed.
    void ApplyLoop(bool on);
    QString LoopCaption() const;

    // MainFormRemote.cpp
    void BuildRemote();

    // MainFormTransport.cpp
    void ConnectTransport();
    void ShowPlaying(bool playing);
    // The document's page again where the reader was; stopped, the syllable at the slider is
    // selected again in the new text.
    void RefreshPage();
    void ShowVolumeControl(bool synthesizer);
    void ShowTimeHint(int timeMs);
    void ShowTempoHint();
    lv::MusicalPosition ShowSegmentOfTime(int timeMs);
    void ShowMeasureBeat(const lv::MusicalPosition& position);
    void ShowSongStart();
    void ShowOpenedSongStart();
    void StartTransport(int direction);
    void EndTransport();
    void EndOfSong();
    void StopPlayerForOpen();
    void TransportMessage(const QString& text);
    // The set list's start of a song after its pause, and anything the user opens, plays or
    // stops replacing a start still waiting.
    void PlayAfter(int ms);
    void CancelPendingPlay();

    // -- what the window holds
    lv::Language lang_;
    lv::SongDocument doc_;
    SettingsStore settings_;        // after the document: it keeps the document's settings
    ModalState modal_;
    std::unique_ptr<Playback> playback_;
    std::unique_ptr<PageView> page_;
    Actions actions_;
    QString programFolder_;
    QString windowsVersion_;
    int windowsMajorVersion_ = 0;
    int windowsMinorVersion_ = 0;
    bool allFormsCreated_ = false;
    bool midiDriverReady_ = false;
    QString midiFileName_;
    QString textFileName_;

    // -- the state the commands are derived from (besides the document and the dialogs)
    bool editingChords_ = false;
    bool editingText_ = false;
    bool playingShown_ = false;     // the lamp is on: the window shows a playing song
    bool chordsEditable_ = false;   // "Akkorde bearbeiten" may start
    bool chordLinesRemoved_ = false; // the chord lines went: saving and removing them wait for new ones
    // The MTC editor's listing as it was shown, while the editor is on.
    std::optional<std::vector<std::string>> mtcListingShown_;
    QAction* fCurrSelMenuItem = nullptr; // the menu item under the keyboard cursor, while a menu is open

    // -- the transport's state
    int transportDirection_ = 1;   // -1 rewind, +1 forward
    bool playBeforeSeek_ = false;  // the song played when the slider was grabbed
    bool ctrlKeyDown_ = false;
    bool shiftKeyDown_ = false;
    int prevMeasure_ = 0;
    int prevBeat_ = 0;
    int currentTimeZone_ = 0;
    int currentTempo_ = 0;
    int songPositionTicks_ = 0;
    int lyricsOffset_ = 0;         // ms the text runs ahead of the music (the lyrics offset dialog)
    // The slider's change handler follows the slider only while nothing plays.
    bool sliderChangeAttached_ = true;
    bool displayBusy_ = false;
    bool transportBusy_ = false;
    QTimer startUpTimer_;
    QTimer folderTimer_;
    int folderNumber_ = -1;

    // -- the performer's controls
    std::optional<int> melodyChannel_; // 1-16
    lv::ChannelActivity activity_;
    std::optional<int> loopA_;         // song ms
    std::optional<int> loopB_;

    // -- widgets (owned by their parents; tests find them by their object names)
    TransportPanel* transport_ = nullptr;
    QSpinBox* spinTranspose_ = nullptr;
    QSpinBox* spinTempo_ = nullptr;
    QLabel* keyLabel_ = nullptr;
    QLineEdit* baseDir_ = nullptr;
    QPushButton* goButton_ = nullptr;
    QPlainTextEdit* printMemo_ = nullptr;
    QFrame* panelVolume_ = nullptr;
    TNewTrackBar* volSlider_ = nullptr;
    QTimer* displayTimer_ = nullptr;
    QTimer* transportTimer_ = nullptr;
    QTimer* pendingPlayTimer_ = nullptr;
    KeyHook* keyHook_ = nullptr;
    TStageView* stageView_ = nullptr; // made when first shown
    TSetListDock* setListDock_ = nullptr;
    TMixerDock* mixerDock_ = nullptr;
    LoopMarker* loopMarker_ = nullptr;
    RemoteInput* remote_ = nullptr;
    std::unique_ptr<SongLibrary> library_;
    TLibraryDock* libraryDock_ = nullptr;
    TLibraryOptions* libraryOptions_ = nullptr;
    TImportChordsForm* importForm_ = nullptr;
    TLyricsOffsetForm* lyricsOffsetForm_ = nullptr;
    TOptionsForm* optionsForm_ = nullptr;
};

// The folder-mode search: in `baseDir`, the entry named "<n> - ..." and the first .mid file in it.
QString FolderModeSong(const QString& baseDir, int n);

// The error text of a manual that could not be opened.
enum class ManualFailure { OutOfResources, NotFound, AccessDenied, NotEnoughMemory, Other };
QString ManualErrorText(ManualFailure failure, const QString& path, lv::Language lang);

} // namespace lvapp
