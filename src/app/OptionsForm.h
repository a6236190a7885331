#pragma once
// The options dialog: German chord names, the synthesizer switch, the interface language, the
// chord-text words, and the destinations (MIDI output and the synthesizer's audio device). It is
// made once with the main window and shown without blocking it. A destination or audio device
// picked here takes effect at once; everything else is applied and stored by "Ok" only. It
// works on the settings store and the playback, and asks the main window through two hooks only.
//
// Threading: GUI thread only.
#include <QDialog>
#include <QString>
#include <functional>

#include "util/Language.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace lvapp {

class ModalState;
class Playback;
class SettingsStore;

class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    // `parent`: the main window, on which the dialog is centred. `modal`: raised while the
    // dialog's own messages wait for an answer.
    TOptionsForm(QWidget* parent, lv::Language lang, SettingsStore& settings, Playback& playback, ModalState& modal);

    // The menu command: refills what depends on the settings and the destinations, then shows
    // the dialog (or brings it to the front when it is up already).
    void ShowOptions();

    // -- hooks the main window fills
    // The loaded song's page carries chords of a chord import.
    std::function<bool()> SongHasImportedChords;
    // The chord import's cancel action: it asks whether to take those chords back.
    std::function<void()> OfferToTakeBackChords;

    // The destination chosen in the dialog, and the synthesizer's audio device.
    QString MidiOutputDeviceName;
    QString AudioOutDeviceName;

    // -- the handlers of the controls
    void Btn_CloseClick();
    void Btn_CancelClick();
    void Btn_ChordTextAppendClick();
    void Btn_ChordTextDeleteClick();
    void ChordTextListMouseUp();
    void CB_MidiOutputChange(int index);
    void CB_AudioOutputChange(int index);
    void CB_SwitchToEnglishMouseUp();
    void CB_VSTiEnabledMouseUp();
    void L_AudioPortDblClick();

    // Escape and the close key take the way of "Abbrechen".
    void reject() override;

    // A part of the dialog that another part of the program builds (the foot switch's, the song
    // library's): a page of its own beside the dialog's own groups, so the dialog stays as high as
    // it was and fits a small screen. The part takes effect by itself; "Ok" and "Abbrechen" do not touch it.
    void AddPart(QWidget* part, const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // The audio row shows only while the synthesizer is the destination.
    void ApplyLayout();
    void AddChordText(const QString& text);
    QString Text(const char* german, const char* english) const;

    lv::Language lang_;
    SettingsStore& settings_;
    Playback& playback_;
    ModalState& modal_;
    bool filling_ = false; // the lists are being refilled: their change handlers stay quiet
    QTabWidget* pages_ = nullptr; // made with the first added part

public:
    QGroupBox* GB_Options = nullptr;
    QCheckBox* CB_UseGermanChords = nullptr;
    QCheckBox* CB_VSTiEnabled = nullptr;
    QCheckBox* CB_SwitchToEnglish = nullptr;
    QGroupBox* GB_TextPermitedInTranspose = nullptr;
    QLineEdit* E_ChordText = nullptr;
    QListWidget* ChordTextList = nullptr;
    QPushButton* Btn_ChordTextAppend = nullptr;
    QPushButton* Btn_ChordTextDelete = nullptr;
    QGroupBox* GB_MidiOutput = nullptr;
    QLabel* L_MidiPort = nullptr;
    QComboBox* CB_MidiOutput = nullptr;
    QLabel* L_AudioPort = nullptr;
    QComboBox* CB_AudioOutput = nullptr;
    QPushButton* Btn_Close = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace lvapp
