/*
 * Keeps the chord-editing view consistent with its line structure. BracketStyle paints the
 * bracketed lyric text of each block, with the view's own font styles. EditChordsGuard is
 * installed on the view and on its viewport. While the view's "tag" property is 1, it swallows
 * keys, middle clicks and drags that could add, remove or move line breaks. After caret moves,
 * selection changes, navigation keys and mouse releases, it recomputes whether the view is
 * read-only, based on the caret's line and the selection. Outside that mode the guard passes every
 * event through.
 */
#include "EditChordsView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace lvapp {

// Attaching to the view's document makes Qt call highlightBlock for each block whenever that
// block's text changes.
BracketStyle::BracketStyle(QPlainTextEdit* view) : QSyntaxHighlighter(view->document()), view_(view) {}

void BracketStyle::highlightBlock(const QString& text)
{
    // The format is rebuilt for each block from the view's current font, so bold, italic and
    // underline follow the view's font setting.
    QTextCharFormat lyric;
    lyric.setForeground(QColor(0xFF, 0xFF, 0xFF));
    lyric.setBackground(QColor(0xC0, 0xC0, 0xC0));
    const QFont font = view_->font();
    lyric.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    lyric.setFontItalic(font.italic());
    lyric.setFontUnderline(font.underline());
    // Only the text between the brackets is coloured, not the brackets. Example: in "[la]la" the
    // "[" is at 0 and the "]" at 3, so setFormat(1, 2) paints just "la". A "[" without a closing
    // "]" ends the loop and stays unpainted.
    qsizetype open = text.indexOf(u'[');
    while (open >= 0) {
        const qsizetype close = text.indexOf(u']', open + 1);
        if (close < 0)
            break;
        setFormat(int(open + 1), int(close - open - 1), lyric);
        open = text.indexOf(u'[', close + 1);
    }
}

void SetViewReadOnly(QPlainTextEdit* view, bool readOnly)
{
    // Returning early when nothing changes keeps setReadOnly from resetting the interaction flags
    // on every caret move.
    if (view->isReadOnly() == readOnly)
        return;
    view->setReadOnly(readOnly);
    // Read-only mode also gets keyboard selection, so the caret can still be moved with the keys
    // on a locked line. The editable case keeps the flags that setReadOnly sets.
    if (readOnly)
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// Parented to the view, so the guard is destroyed together with it.
EditChordsGuard::EditChordsGuard(QPlainTextEdit* view) : QObject(view), view_(view)
{
    // Key events arrive at the view, while mouse and drag events arrive at its viewport, so both
    // are filtered.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // Following every caret move (not only the navigation keys and clicks) also covers a
    // selection made with Shift and the arrows, which typing would otherwise replace across lines.
    connect(view, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (Active(view_))
            ApplyReadOnly();
    });
    connect(view, &QPlainTextEdit::selectionChanged, this, [this] {
        if (Active(view_))
            ApplyReadOnly();
    });
}

// The mode mark is read on every event and every caret move, so changing the property switches the
// guard on or off at once.
bool EditChordsGuard::Active(const QPlainTextEdit* view) { return view->property("tag").toInt() == 1; }

void EditChordsGuard::ApplyReadOnly()
{
    const QTextCursor cursor = view_->textCursor();
    // Blocks count from 0, so the first view line is even and editable. Example: the caret in
    // block 3 (the fourth line) makes the view read-only.
    const bool oddLine = cursor.blockNumber() % 2 == 1;
    // QTextCursor::selectedText marks each block boundary with U+2029 (the paragraph separator),
    // so this detects a selection that spans lines.
    const bool spansLines = cursor.selectedText().contains(QChar::ParagraphSeparator);
    SetViewReadOnly(view_, oddLine || spansLines);
}

bool EditChordsGuard::SwallowKey(const QKeyEvent& key) const
{
    const QTextCursor cursor = view_->textCursor();
    const bool atLineStart = cursor.positionInBlock() == 0 && !cursor.hasSelection();
    const bool atLineEnd = cursor.atBlockEnd() && !cursor.hasSelection();
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Backspace:
        // A Backspace at the start of a line would join it with the line above; a selection is
        // allowed, since it is removed instead.
        return atLineStart;
    case Qt::Key_Delete:
        // A Delete at the end of a line would pull up the next line. A block length of 1 is an
        // empty line (the length counts its end mark), and deleting there would also remove a
        // line.
        return atLineEnd || cursor.block().length() <= 1;
    case Qt::Key_Control:
    case Qt::Key_Alt:
        // Ctrl or Alt pressed on its own is swallowed as well, as part of the shortcut rule below.
        return true;
    default:
        break;
    }
    // Shortcuts (paste, cut, undo, Alt+X ...) could bring in or take away line breaks; copying stays.
    const Qt::KeyboardModifiers m = key.modifiers();
    if (m.testFlag(Qt::ControlModifier) || m.testFlag(Qt::AltModifier))
        return !(m.testFlag(Qt::ControlModifier) && key.key() == Qt::Key_C);
    return false;
}

bool EditChordsGuard::eventFilter(QObject* watched, QEvent* event)
{
    // Outside the mode every event goes on to the view unchanged.
    if (!Active(view_))
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == view_)
            return SwallowKey(*static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyRelease:
        if (watched == view_) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // The release of Return or Enter is swallowed along with its press.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
            // Home, End, the arrows, PageUp and PageDown lie in one run of Qt's key codes, so this
            // range check catches all the navigation keys.
            if (key >= Qt::Key_Home && key <= Qt::Key_PageDown)
                ApplyReadOnly();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button pastes the selection of another window, line breaks and all.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            return true;
        // Only the release is used, so the read-only state follows where a click or a drag
        // selection ended.
        if (event->type() == QEvent::MouseButtonRelease)
            ApplyReadOnly();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true; // dragged text could carry line breaks or move a line
    default:
        break;
    }
    return false;
}

} // namespace lvapp
