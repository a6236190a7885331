#pragma once
// The text view's behaviour in the edit-chords mode: lyric lines (in brackets) drawn white on
// silver, and the keys and mouse actions that would split, join or reorder lines kept away, so
// that every view line stays tied to its piece of the syllable array. Only chord lines and empty
// lines, which stand on even lines, accept typing.
//
// Threading: GUI thread only.
#include <QObject>
#include <QSyntaxHighlighter>

class QPlainTextEdit;

namespace lvapp {

// White letters on silver for every text between "[" and "]", in the view font's styles.
class BracketStyle : public QSyntaxHighlighter {
public:
    explicit BracketStyle(QPlainTextEdit* view);

protected:
    void highlightBlock(const QString& text) override;

private:
    QPlainTextEdit* view_;
};

// Watches the view while its mode mark (the "tag" property) is 1.
class EditChordsGuard : public QObject {
public:
    explicit EditChordsGuard(QPlainTextEdit* view);
    // The view is read-only on odd lines and while the selection spans a line break.
    void ApplyReadOnly();
    static bool Active(const QPlainTextEdit* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool SwallowKey(const class QKeyEvent& key) const;
    QPlainTextEdit* view_;
};

// Makes the view editable or read-only; read-only keeps the caret movable by keyboard.
void SetViewReadOnly(QPlainTextEdit* view, bool readOnly);

} // namespace lvapp
