// The text editing commands of the " Text " menu: the edit-chords mode, the MTC editor, and the
// removal of chord lines and of punctuation (which end the MTC editor on a listing of their
// own). The document builds what the view shows and reads the edited text back; this file moves
// text between the two and sets the menus.
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "Dialogs.h"
#include "EditChordsView.h"
#include "ImportChordsForm.h"
#include "MainForm.h"
#include "editing/MtcListing.h"
#include "util/Cp1252.h"

namespace lvapp {
namespace {

QString JoinLines(const std::vector<std::string>& lines)
{
    QStringList joined;
    joined.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines)
        joined << QString::fromStdString(line);
    return joined.join(u'\n');
}

} // namespace

std::vector<std::string> TMainForm::ViewLines() const
{
    std::vector<std::string> lines;
    for (QTextBlock b = MyMemo->document()->begin(); b.isValid(); b = b.next())
        lines.push_back(b.text().toStdString());
    return lines;
}

QAction* TMainForm::PopupItem(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

// Both live as long as the view, which owns them; the style draws only while it has a document.
void TMainForm::EnsureEditChordsView()
{
    if (editChordsGuard_)
        return;
    editChordsGuard_ = new EditChordsGuard(MyMemo);
    bracketStyle_ = new BracketStyle(MyMemo);
    bracketStyle_->setDocument(nullptr);
}

void TMainForm::SetBracketStyle(bool on)
{
    EnsureEditChordsView();
    bracketStyle_->setDocument(on ? MyMemo->document() : nullptr);
}

// Opening a song leaves both modes without writing anything back.
void TMainForm::LeaveEditModes()
{
    SetBracketStyle(false);
    MyMemo->setProperty("tag", 0);
    SetViewReadOnly(MyMemo, true);
    MyMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    EditingChords = false;
    EditingText = false;
}

void TMainForm::SetSongSaveCommands(bool enabled)
{
    Item("MainMenu_DateiSpeichern")->setEnabled(enabled);
    Item("MainMenu_DateiSpeichernUnter")->setEnabled(enabled);
}

// ---- edit chords --------------------------------------------------------------------------------

void TMainForm::MainMenu_TextEditChordsClick()
{
    if (!MidiFileLoaded())
        return;
    if (EditingChords)
        EndEditChords();
    else
        StartEditChords();
}

void TMainForm::SetEditChordsMenus(bool editing)
{
    const QString caption = editing ? Text("Bearbeitung der Akkorde beenden", "End editing chords")
                                    : Text("Akkorde bearbeiten", "Edit chords");
    Item("MainMenu_TextEditChords")->setText(caption);
    for (const char* name : {"MainMenu_TextEditMTC", "MainMenu_TextImportChords", "MainMenu_TextPrint",
                             "MainMenu_TextSpeichern", "MainMenu_TextExtrChords", "MainMenu_TextExtrPunct",
                             "MainMenu_TextOffset"})
        Item(name)->setEnabled(!editing);
    QAction* popupChords = PopupItem("PopupMenu_TextEditChords");
    popupChords->setText(caption);
    if (!editing)
        popupChords->setEnabled(doc_.ChordsInserted() || doc_.LyricsChordsNormal());
    PopupItem("PopupMenu_TextEditMTC")->setEnabled(!editing);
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
    const int firstVisible = MyMemo->verticalScrollBar()->value();
    MyMemo->clear();
    SetBracketStyle(true);
    MyMemo->setPlainText(JoinLines(doc_.BeginEditChords()));
    SetEditChordsMenus(true);
    EditingChords = true;
    SetViewReadOnly(MyMemo, false);
    MyMemo->verticalScrollBar()->setValue(firstVisible);
    MyMemo->setProperty("tag", 1);
    editChordsGuard_->ApplyReadOnly();
}

void TMainForm::EndEditChords()
{
    const int firstVisible = MyMemo->verticalScrollBar()->value();
    SetBracketStyle(false);
    doc_.EndEditChords(ViewLines());
    MyMemo->setPlainText(QString::fromStdString(doc_.PageText()));
    SetEditChordsMenus(false);
    EditingChords = false;
    SetViewReadOnly(MyMemo, true);
    MyMemo->verticalScrollBar()->setValue(firstVisible);
    MyMemo->setProperty("tag", 0);
}

// ---- the MTC editor -----------------------------------------------------------------------------

void TMainForm::MainMenu_TextEditMTCClick()
{
    if (!MidiFileLoaded())
        return;
    if (EditingText)
        EndEditMtc();
    else
        StartEditMtc();
}

// The caption of the MTC item, which the context menu's item copies; both stay enabled.
void TMainForm::SetMtcCaption(bool editing)
{
    const QString caption = editing ? Text("Bearbeitung mit MTC beenden", "End editing with MTC")
                                    : Text("Bearbeiten mit MTC", "Edit with MTC");
    Item("MainMenu_TextEditMTC")->setText(caption);
    Item("MainMenu_TextEditMTC")->setEnabled(true);
    PopupItem("PopupMenu_TextEditMTC")->setText(caption);
    PopupItem("PopupMenu_TextEditMTC")->setEnabled(true);
}

void TMainForm::ShowListing(const std::vector<std::string>& lines)
{
    MyMemo->setPlainText(JoinLines(lines));
    MyMemo->setProperty("tag", 0);
    SetViewReadOnly(MyMemo, false);
    MyMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TMainForm::StartEditMtc()
{
    if (ImportChordsForm)
        ImportChordsForm->HideAndClearChords();
    const std::vector<std::string> lines = doc_.MtcListing();
    ShowListing(lines);
    const lv::MtcCaret caret = lv::MtcCaretFor(lines, CurrentHyphen);
    QTextCursor cursor(MyMemo->document());
    if (CurrentHyphen >= 0) {
        const QTextBlock block = MyMemo->document()->findBlockByNumber(caret.Line);
        const std::string& line = lines[std::size_t(caret.Line)];
        const auto units = QString::fromStdString(line.substr(0, lv::Utf8Offset(line, std::size_t(caret.Column)))).size();
        cursor.setPosition(block.position() + int(units));
    }
    MyMemo->setTextCursor(cursor);
    MyMemo->verticalScrollBar()->setValue(caret.FirstVisibleLine);
    MyMemo->setFocus();

    SetSongSaveCommands(false);
    SetMtcCaption(true);
    for (const char* name : {"MainMenu_TextEditChords", "MainMenu_TextImportChords", "MainMenu_TextExtrPunct",
                             "MainMenu_TextOffset"})
        Item(name)->setEnabled(false);
    PopupItem("PopupMenu_TextEditChords")->setEnabled(false);
    EditingText = true;
}

void TMainForm::EndEditMtc()
{
    const lv::MtcEndResult result = doc_.EndMtcEdit(ViewLines());
    if (result.Status == lv::MtcEndStatus::BadLine) {
        // The listing stays as the user wrote it, to be corrected.
        CurrentDialogs().Message(this, kTitle, QString::fromStdString(lv::MtcBadLineMessage(result, lang_)),
                                 Dialogs::Icon::Warning);
        return;
    }
    if (result.Status != lv::MtcEndStatus::Done)
        return;
    MyMemo->setPlainText(QString::fromStdString(doc_.PageText()));
    SetViewReadOnly(MyMemo, true);
    MyMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ShowSelection(CurrentLine, FirstVisibleLine, StopCol);

    SetSongSaveCommands(true);
    SetMtcCaption(false);
    for (const char* name : {"MainMenu_TextExtrPunct", "MainMenu_TextImportChords", "MainMenu_TextOffset"})
        Item(name)->setEnabled(true);
    EditingText = false;
    const bool chordsEditable = doc_.LyricsChordsNormal();
    Item("MainMenu_TextEditChords")->setEnabled(chordsEditable);
    PopupItem("PopupMenu_TextEditChords")->setEnabled(chordsEditable);
    Btn_Stop->setFocus();
}

// ---- removals -----------------------------------------------------------------------------------

void TMainForm::MainMenu_TextExtrChordsClick()
{
    if (!MidiFileLoaded())
        return;
    if (EditingChords || EditingText) {
        CurrentDialogs().Message(this, kTitle, Text("Bitte zuerst Bearbeitung beenden!", "Not allowed during editing!"),
                                 Dialogs::Icon::None);
        return;
    }
    if (ImportChordsForm)
        ImportChordsForm->HideAndClearChords();
    EditingText = true;
    ShowListing(doc_.BeginChordRemoval());
    MyMemo->setTextCursor(QTextCursor(MyMemo->document()));
    SetSongSaveCommands(false);
    SetMtcCaption(true);
    for (const char* name : {"MainMenu_TextExtrChords", "MainMenu_TextExtrPunct", "MainMenu_TextOffset",
                             "MainMenu_TextSpeichern"})
        Item(name)->setEnabled(false);
    MyMemo->setFocus();
    MainMenu_TextEditMTCClick();
}

void TMainForm::MainMenu_TextExtrPunctClick()
{
    if (!MidiFileLoaded() || EditingChords || EditingText)
        return;
    ShowListing(doc_.PunctuationRemovalListing());
    MyMemo->setFocus();
    for (const char* name : {"MainMenu_TextImportChords", "MainMenu_TextEditChords", "MainMenu_TextExtrPunct",
                             "MainMenu_TextOffset"})
        Item(name)->setEnabled(false);
    PopupItem("PopupMenu_TextEditChords")->setEnabled(false);
    SetMtcCaption(true);
    EditingText = true;
    MainMenu_TextEditMTCClick();
}

} // namespace lvapp
