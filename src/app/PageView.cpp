/*
 * Drives the main window's single text view through three modes: the read-only song page, the
 * editable edit-chords lines and the editable MTC listing. Each Show method switches the bracket
 * style, the read-only state, the "tag" property and the scroll bars together. The syllable
 * highlight keeps its last find (syllable, line, top line, length) in members, so a listing can
 * place its caret from it and the page can show the same selection again afterwards. Each
 * selection shown also feeds the stage view a frame built from the view's current lines.
 */
#include "PageView.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>

#include "EditChordsView.h"
#include "NamedWidgets.h"
#include "StageView.h"
#include "document/SongDocument.h"
#include "editing/MtcListing.h"
#include "lyrics/SyllableHighlight.h"
#include "stage/StageFrame.h"
#include "util/Cp1252.h"

namespace lvapp {

namespace {

QString JoinLines(const std::vector<std::string>& lines)
{
    QStringList joined;
    joined.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines)
        joined << QString::fromStdString(line);
    // Each string becomes one block of the plain-text view, so block numbers match the vector's
    // indexes; an empty vector gives an empty text.
    return joined.join(u'\n');
}

QString PageOf(const lv::SongDocument& doc) { return QString::fromStdString(doc.PageText()); }

} // namespace

PageView::PageView(QWidget* parent, const lv::SongDocument& doc) : doc_(doc)
{
    view_ = Named(new QPlainTextEdit(parent), "MyMemo");
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Both live as long as the view, which owns them; the style draws only while it has a
    // document.
    editChordsGuard_ = new EditChordsGuard(view_);
    bracketStyle_ = new BracketStyle(view_);
    bracketStyle_->setDocument(nullptr);
}

// The vertical scroll bar of a plain-text edit steps in lines, so its value is the index of the
// top visible line; ScrollTo sets it back the same way.
int PageView::FirstVisibleLine() const { return view_->verticalScrollBar()->value(); }

void PageView::ScrollTo(int firstVisibleLine) { view_->verticalScrollBar()->setValue(firstVisibleLine); }

void PageView::SetBracketStyle(bool on) { bracketStyle_->setDocument(on ? view_->document() : nullptr); }

void PageView::ForgetHighlight()
{
    currentHyphen_ = -1;
    currentLine_ = 0;
    firstLine_ = true;
}

std::vector<std::string> PageView::Lines() const
{
    std::vector<std::string> lines;
    for (QTextBlock b = view_->document()->begin(); b.isValid(); b = b.next())
        lines.push_back(b.text().toStdString());
    return lines;
}

// ---- what the view shows ------------------------------------------------------------------------

void PageView::ShowPage()
{
    // Read before setPlainText, which moves the view back to the top, and restored after it.
    const int scroll = FirstVisibleLine();
    view_->setPlainText(PageOf(doc_));
    ScrollTo(scroll);
    ForgetHighlight();
}

void PageView::ShowNewSong()
{
    view_->setPlainText(PageOf(doc_));
    // A cursor at the document's start drops any selection the old page had.
    view_->setTextCursor(QTextCursor(view_->document()));
    ScrollTo(0);
    ForgetHighlight();
    // ForgetHighlight leaves the kept top line alone; it is reset here so a later
    // ShowPageAfterListing scrolls to the top of the new song.
    firstVisibleLine_ = 0;
}

void PageView::Clear() { view_->clear(); }

void PageView::ShowEditChords(const std::vector<std::string>& lines)
{
    const int firstVisible = FirstVisibleLine();
    view_->clear();
    SetBracketStyle(true);
    view_->setPlainText(JoinLines(lines));
    mode_ = Mode::EditChords;
    SetViewReadOnly(view_, false);
    ScrollTo(firstVisible);
    // The view's "tag" property is 1 only in edit-chords mode; ShowEditedPage, ShowListing and
    // LeaveEditModes set it back to 0.
    view_->setProperty("tag", 1);
    editChordsGuard_->ApplyReadOnly();
}

void PageView::ShowEditedPage()
{
    const int firstVisible = FirstVisibleLine();
    SetBracketStyle(false);
    view_->setPlainText(PageOf(doc_));
    mode_ = Mode::Page;
    SetViewReadOnly(view_, true);
    ScrollTo(firstVisible);
    view_->setProperty("tag", 0);
}

void PageView::ShowListing(const std::vector<std::string>& lines)
{
    // The scroll position is not kept here; ShowMtcListing scrolls afterwards.
    view_->setPlainText(JoinLines(lines));
    mode_ = Mode::Listing;
    view_->setProperty("tag", 0);
    SetViewReadOnly(view_, false);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setFocus();
}

void PageView::ShowMtcListing(const std::vector<std::string>& lines)
{
    ShowListing(lines);
    // Built from the syllable the last SelectSyllable kept; with -1 (nothing highlighted yet) the
    // caret stays at the start and only the caret's top line is used.
    const lv::MtcCaret caret = lv::MtcCaretFor(lines, currentHyphen_);
    QTextCursor cursor(view_->document());
    if (currentHyphen_ >= 0) {
        const QTextBlock block = view_->document()->findBlockByNumber(caret.Line);
        const std::string& line = lines[std::size_t(caret.Line)];
        // The caret's column counts characters, the cursor counts UTF-16 units: the line's bytes
        // up to that character are converted and their QString size is the offset. Example: "a😀b"
        // with column 2 gives the 5-byte prefix "a😀", which is 3 units.
        const auto units = QString::fromStdString(line.substr(0, lv::Utf8Offset(line, std::size_t(caret.Column)))).size();
        cursor.setPosition(block.position() + int(units));
    }
    view_->setTextCursor(cursor);
    ScrollTo(caret.FirstVisibleLine);
}

void PageView::ShowPageAfterListing()
{
    view_->setPlainText(PageOf(doc_));
    mode_ = Mode::Page;
    SetViewReadOnly(view_, true);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Uses the kept length without the extraLength given to SelectSyllable then.
    ShowSelection(currentLine_, firstVisibleLine_, stopCol_);
}

void PageView::LeaveEditModes()
{
    SetBracketStyle(false);
    mode_ = Mode::Page;
    view_->setProperty("tag", 0);
    SetViewReadOnly(view_, true);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// ---- the syllable highlight ---------------------------------------------------------------------

void PageView::SelectSyllable(int positionTicks, int extraLength)
{
    if (mode_ == Mode::Listing || !doc_.Loaded())
        return; // a listing's lines are not the page's
    const auto found = lv::FindSyllableHighlight(doc_.GetSong(), positionTicks);
    if (!found)
        return;
    currentHyphen_ = found->CurrentHyphen;
    currentLine_ = found->Line;
    firstVisibleLine_ = found->FirstVisibleLine;
    // The length is kept without extraLength; ShowPageAfterListing and FeedStageView() use this
    // kept value.
    stopCol_ = found->Length;
    ShowSelection(found->Line, found->FirstVisibleLine, found->Length + extraLength);
}

void PageView::ShowSelection(int line, int firstVisibleLine, int lengthChars)
{
    QTextDocument* text = view_->document();
    QTextBlock block = text->findBlockByNumber(line);
    // A line number past the end falls back to the last line.
    if (!block.isValid())
        block = text->lastBlock();
    const int start = block.position();
    int end = start;
    QTextCursor walker(text);
    walker.setPosition(start);
    // The selection grows one cursor step at a time, so lengthChars counts characters, not UTF-16
    // units; it stops at the document's end, may run on into later lines, and 0 gives an empty
    // selection at the line's start.
    for (int i = 0; i < lengthChars && !walker.atEnd(); ++i) {
        walker.movePosition(QTextCursor::NextCharacter);
        end = walker.position();
    }
    QTextCursor selection(text);
    selection.setPosition(start);
    selection.setPosition(end, QTextCursor::KeepAnchor);
    view_->setTextCursor(selection);
    ScrollTo(firstVisibleLine);
    // The stage gets the full length selected, extraLength included.
    FeedStageView(line, lengthChars);
}

void PageView::ResetSelection()
{
    ForgetHighlight();
    firstVisibleLine_ = 0;
    ShowSelection(0, 0, 0);
}

// ---- the stage view -----------------------------------------------------------------------------

void PageView::FeedStageView(int line, int sungChars)
{
    // No frame is built while there is no stage view or it is hidden.
    if (!stage_ || !stage_->isVisible())
        return;
    if (!doc_.Loaded()) {
        stage_->SetFrame({});
        return;
    }
    // The frame is made from the lines as the view holds them, not from the document's page text.
    stage_->SetFrame(lv::MakeStageFrame(Lines(), line, sungChars, doc_.ChordRules()));
}

} // namespace lvapp
