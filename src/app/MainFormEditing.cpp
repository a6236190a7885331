// The text editing commands of the " Text " menu: the edit-chords mode, the MTC editor, and the
// removal of chord lines and of punctuation (which end the MTC editor on a listing of their
// own). The document builds what the page view shows and reads the edited text back; this file
// moves text between the two and sets the window's editing state.
#include <QPushButton>

#include "Dialogs.h"
#include "ImportChordsForm.h"
#include "MainForm.h"
#include "PageView.h"
#include "TransportPanel.h"
#include "editing/MtcParse.h"

namespace lvapp {

// Opening a song leaves both modes without writing anything back.
void TMainForm::LeaveEditModes()
{
    page_->LeaveEditModes();
    editingChords_ = false;
    editingText_ = false;
}

// ---- edit chords --------------------------------------------------------------------------------

void TMainForm::MainMenu_TextEditChordsClick()
{
    if (!doc_.Loaded())
        return;
    if (editingChords_)
        EndEditChords();
    else
        StartEditChords();
}

void TMainForm::StartEditChords()
{
    if (!doc_.ChordsInserted() && !doc_.LyricsChordsNormal()) {
        CurrentDialogs().Message(this, kTitle,
                                 doc_.LyricsChordsPresent()
                                     ? Text("Die Akkord-Zeilen sind nicht korrekt platziert\rdaher keine Bearbeitung möglich!",
                                            "Chord lines are not at right places.\rTherefor no editing posible!")
                                     : Text("Bitte zuerst Akkorde importieren!", "First import chords!"),
                                 Dialogs::Icon::None);
        return;
    }
    page_->ShowEditChords(doc_.BeginEditChords());
    editingChords_ = true;
    UpdateActions();
}

void TMainForm::EndEditChords()
{
    doc_.EndEditChords(page_->Lines());
    page_->ShowEditedPage();
    editingChords_ = false;
    // Chord lines typed here may stand where removed ones stood: they can be removed and saved.
    chordLinesRemoved_ = false;
    UpdateActions();
}

// ---- the MTC editor -----------------------------------------------------------------------------

void TMainForm::MainMenu_TextEditMTCClick()
{
    if (!doc_.Loaded())
        return;
    if (editingText_)
        EndEditMtc();
    else
        StartEditMtc();
}

void TMainForm::StartEditMtc()
{
    importForm_->HideAndClearChords();
    mtcListingShown_ = doc_.MtcListing();
    page_->ShowMtcListing(*mtcListingShown_);
    editingText_ = true;
    UpdateActions();
}

// The end step reads the listing back and cleans it up as it goes (three line breaks in a row
// lose the third): a listing the user did not change leaves the syllables, the page and the
// commands exactly as they were.
void TMainForm::EndEditMtc()
{
    const std::vector<std::string> lines = page_->Lines();
    if (mtcListingShown_ && lines == *mtcListingShown_) {
        mtcListingShown_.reset();
        page_->ShowPageAfterListing();
        editingText_ = false;
        UpdateActions();
        transport_->StopButton()->setFocus();
        return;
    }
    const lv::MtcEndResult result = doc_.EndMtcEdit(lines);
    if (result.Status == lv::MtcEndStatus::BadLine) {
        // The listing stays as the user wrote it, to be corrected.
        CurrentDialogs().Message(this, kTitle, QString::fromStdString(lv::MtcBadLineMessage(result, lang_)),
                                 Dialogs::Icon::Warning);
        return;
    }
    if (result.Status != lv::MtcEndStatus::Done)
        return;
    mtcListingShown_.reset();
    page_->ShowPageAfterListing();
    editingText_ = false;
    chordsEditable_ = doc_.LyricsChordsNormal();
    UpdateActions();
    transport_->StopButton()->setFocus();
}

// ---- removals -----------------------------------------------------------------------------------

void TMainForm::MainMenu_TextExtrChordsClick()
{
    if (!doc_.Loaded())
        return;
    if (editingChords_ || editingText_) {
        CurrentDialogs().Message(this, kTitle, Text("Bitte zuerst Bearbeitung beenden!", "Not allowed during editing!"),
                                 Dialogs::Icon::None);
        return;
    }
    importForm_->HideAndClearChords();
    editingText_ = true;
    mtcListingShown_.reset(); // the removal's listing always goes through the end step
    page_->ShowListing(doc_.BeginChordRemoval());
    chordLinesRemoved_ = true;
    UpdateActions();
    MainMenu_TextEditMTCClick();
}

void TMainForm::MainMenu_TextExtrPunctClick()
{
    if (!doc_.Loaded() || editingChords_ || editingText_)
        return;
    mtcListingShown_.reset();
    page_->ShowListing(doc_.PunctuationRemovalListing());
    editingText_ = true;
    UpdateActions();
    MainMenu_TextEditMTCClick();
}

} // namespace lvapp
