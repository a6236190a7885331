#pragma once
// The page of the main window: the text view (`MyMemo`) with the song's page, or while editing the
// edit-chords lines or the MTC listing; the sung part of the current line selected as the song
// goes on (the syllable highlight), with the state the highlight keeps; and the frame the stage
// view is fed from that selection. It reads the document and calls nothing of the window.
//
// Threading: GUI thread only.
#include <string>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace lv {
class SongDocument;
}

namespace lvapp {

class BracketStyle;
class EditChordsGuard;
class TStageView;

class PageView {
public:
    PageView(QWidget* parent, const lv::SongDocument& doc);
    PageView(const PageView&) = delete;
    PageView& operator=(const PageView&) = delete;

    // The text view, for the window's layout, font, colours and context menu.
    QPlainTextEdit* Widget() const { return view_; }

    // -- what the view shows
    // The document's page where the user was reading; the highlight starts over.
    void ShowPage();
    // A song just opened: its page from the top, the highlight at its start.
    void ShowNewSong();
    void Clear();
    // The edit-chords lines: the lyric lines in brackets in their own style and protected, the
    // chord and empty lines open for typing; the view stays where it was.
    void ShowEditChords(const std::vector<std::string>& lines);
    // The edited page once the edit-chords mode ended: read-only again, where it was.
    void ShowEditedPage();
    // An MTC listing: editable, with a horizontal scroll bar for its long lines.
    void ShowListing(const std::vector<std::string>& lines);
    // The MTC editor's listing with the caret on the line of the syllable highlighted last.
    void ShowMtcListing(const std::vector<std::string>& lines);
    // The page again after a listing, with the selection the highlight kept.
    void ShowPageAfterListing();
    // Back to the read-only page view without writing anything (a song is being opened).
    void LeaveEditModes();
    // The view's lines as they stand (edited lines, a listing or the page).
    std::vector<std::string> Lines() const;
    bool ShowsListing() const { return mode_ == Mode::Listing; }
    int FirstVisibleLine() const;

    // -- the syllable highlight
    // Selects the current line from its start through the syllable sung at `positionTicks`
    // (`extraLength` characters more) and keeps the current line five lines below the top.
    // Nothing happens while a listing shows or for a song without syllables.
    void SelectSyllable(int positionTicks, int extraLength = 0);
    // Selects `lengthChars` characters from the start of line `line`, scrolled so that
    // `firstVisibleLine` is the top line. The view counts UTF-16 units; the length counts
    // characters.
    void ShowSelection(int line, int firstVisibleLine, int lengthChars);
    // The highlight at the song's start: nothing selected, the first line at the top.
    void ResetSelection();
    int CurrentHyphen() const { return currentHyphen_; }
    int CurrentLine() const { return currentLine_; }

    // -- the stage view
    // The stage view fed from now on (made when first shown; nullptr for none).
    void SetStageView(TStageView* view) { stage_ = view; }
    // The stage view shows line `line` with `sungChars` characters sung, while it is open.
    void FeedStageView(int line, int sungChars);
    // ... the line the highlight holds now.
    void FeedStageView() { FeedStageView(currentLine_, stopCol_); }

private:
    enum class Mode { Page, EditChords, Listing };
    void ForgetHighlight();
    void SetBracketStyle(bool on);
    void ScrollTo(int firstVisibleLine);

    const lv::SongDocument& doc_;
    QPlainTextEdit* view_;        // owned by the parent widget
    TStageView* stage_ = nullptr; // owned by the window
    EditChordsGuard* editChordsGuard_ = nullptr; // owned by the view
    BracketStyle* bracketStyle_ = nullptr;       // owned by the view
    Mode mode_ = Mode::Page;
    // What the highlight found last: the syllable, its line, the top line and the selection's
    // length.
    int currentHyphen_ = -1;
    int currentLine_ = 0;
    bool firstLine_ = true;
    int firstVisibleLine_ = 0;
    int stopCol_ = 0;
};

} // namespace lvapp
