#pragma once
// The chord import window: the source (XF chords or MIDI tracks), the channels with their bass
// button, the spelling and the XF offset, and the three buttons that import, keep or take back.
// It is modeless and lives as long as the main window; the document holds its state per song
// (what was analysed, what was inserted), so the window only mirrors that state in widgets.
//
// Threading: GUI thread only.
#include <QDialog>
#include <array>
#include <optional>

#include "document/SongDocument.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace lvapp {

// What an open that replaces the song keeps of the import window: whether it was showing, and
// with which source.
enum class ImportChordsShown { Hidden, MidiData, XFChords };

class ModalState;

class TImportChordsForm : public QDialog {
    Q_OBJECT
public:
    // `parent`: the main window, beside which the window opens. `stored`: where the user left it
    // last time, if ever. `modal` is raised while a message of this window waits for an answer.
    TImportChordsForm(QWidget* parent, lv::SongDocument& doc, lv::Language lang, std::optional<QPoint> stored,
                      ModalState& modal);

    // The menu command once the lyrics are known to carry no chords: the channels are analysed
    // the first time for a song, then the window shows (or comes to the front).
    void ShowForSong();
    // A new song is being opened: the window hides without giving the menus back (the open sets
    // them for the new song).
    void HideForOpen();
    // An editing mode takes the page over: the window goes without asking and forgets the chord
    // list of its last import; the commands it switched off come back.
    void HideAndClearChords();
    ImportChordsShown State() const;
    // An import without the user's clicks, for a song that came from outside: the XF chords
    // when the song has them (else whatever the window has chosen) ...
    void ImportXFChords();
    // ... or the chords of `channel` (0 ... 15) ticked in addition, as the folder mode does.
    void ImportChannel(int channel);

    // -- the handlers of the controls
    void RB_XFChordsMouseUp();
    void RB_MidiDataMouseUp();
    void CB_FlatMouseUp();
    void CB_SharpMouseUp();
    void CB_BrokenChordsClick();
    void Btn_AllMidiChannelsClick();
    void Btn_ImportChordsClick();
    void Btn_OkClick();
    void Btn_CancelClick();

    // Escape and the window's close button take the way of "Abbrechen", so the menus the
    // window switched off always come back.
    void reject() override;

signals:
    // The page holds new text: the main window shows it.
    void PageChanged();
    // OK or Cancel closed the window; `chordsEditable`: the page holds imported chords.
    void Closed(bool chordsEditable);
    // The broken-chord check box was clicked (the window stores nothing itself).
    void BrokenChordsChanged(bool on);

private:
    void BuildControls();
    // The designed size (at least what the controls need), fully on a screen: where the window
    // stood while that is on a screen, else beside the main window.
    void PlaceOnScreen();
    void ShowSource(lv::ChordSource source);
    void ShowAllChannelsCaption();
    void ShowState();
    void TakeOptions();
    void SetBassButton(int channel);
    int CheckedBassButton() const;
    void Message(const std::string& text);

    lv::SongDocument& doc_;
    lv::Language lang_;
    ModalState& modal_;
    bool allChannelsTicked_ = false; // the toggle's second state: its next click clears all
    std::optional<QPoint> place_;    // where the window stands, once it has a place

public:
    QRadioButton* RB_XFChords = nullptr;
    QRadioButton* RB_MidiData = nullptr;
    QLabel* L_Offset = nullptr;
    QSpinBox* E_Offset = nullptr;
    QLabel* L_ChordType = nullptr;
    QCheckBox* CB_Flat = nullptr;
    QCheckBox* CB_Sharp = nullptr;
    QCheckBox* CB_BrokenChords = nullptr;
    std::array<QCheckBox*, 16> CB_MidiChannel{};
    std::array<QRadioButton*, 16> RB_BassChannel{};
    QButtonGroup* BassButtons = nullptr;
    QLabel* L_BassChannel = nullptr;
    QPushButton* Btn_AllMidiChannels = nullptr;
    QLabel* L_Message = nullptr;
    QPushButton* Btn_ImportChords = nullptr;
    QPushButton* Btn_Ok = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

} // namespace lvapp
