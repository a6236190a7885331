/*
 * Draws one stage frame per paint. paintEvent fills the background and draws the current line's
 * chords and lyrics in a bold fixed-pitch font, shrunk by FittingPixels when the longer of the two
 * would overrun the width between the margins. It splits the lyrics at SungChars code points to
 * colour the sung part, and gives each following line its own smaller fitted size. The setters
 * only store a value and request a repaint; SetFrame skips equal frames. ChooseStageScreen picks a
 * screen index by stored name, else the first screen other than the window's, else the primary
 * one.
 */
#include "StageView.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "util/Cp1252.h"

namespace lvapp {

namespace {

struct Colours {
    QColor Background;
    QColor Lyrics;
    QColor Sung;
    QColor Chords;
    QColor NextLyrics;
    QColor NextChords;
};

Colours ThemeColours(TStageView::Theme theme)
{
    // Any theme other than Light gets the dark set.
    if (theme == TStageView::Theme::Light)
        return {QColor(0xFA, 0xFA, 0xF5), QColor(0x10, 0x10, 0x10), QColor(0x00, 0x50, 0xD0),
                QColor(0xB0, 0x00, 0x00), QColor(0x60, 0x60, 0x60), QColor(0xA0, 0x50, 0x50)};
    return {QColor(0x00, 0x00, 0x00), QColor(0xF0, 0xF0, 0xF0), QColor(0x30, 0xE0, 0xFF),
            QColor(0xFF, 0xB0, 0x00), QColor(0x90, 0x90, 0x90), QColor(0xA8, 0x80, 0x30)};
}

// Left and right margin: a fortieth of the width.
int Margin(int width) { return std::max(8, width / 40); }

// The line's length as Utf8Length counts it; FittingPixels multiplies it by one character's
// advance.
int Chars(const std::string& text) { return int(lv::Utf8Length(text)); }

QFont StageFont(int pixels)
{
    // The system's fixed font is taken and then forced to monospace and bold; the pixel size is
    // kept at 1 or more because setPixelSize ignores smaller values.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setBold(true);
    font.setPixelSize(std::max(1, pixels));
    return font;
}

// The UTF-16 index of code point `n` of `text` (its length when past the end).
int Utf16IndexOfCodePoint(const QString& text, int n)
{
    // A high surrogate with a unit after it counts as one code point of two units; a lone high
    // surrogate at the end counts as one. Example: n = 2 over "a😀b" gives 3.
    int index = 0;
    for (int i = 0; i < n && index < text.size(); ++i)
        index += text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
    return index;
}

} // namespace

TStageView::TStageView(lv::Language lang, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("StageView"));
    setWindowTitle(QString::fromStdString(lv::Pick(lang, "Bühnenansicht", "Stage view")));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);
}

void TStageView::SetFrame(const lv::StageFrame& frame)
{
    // Equal frames cause no repaint, so feeding an unchanged frame again costs nothing.
    if (frame == frame_)
        return;
    frame_ = frame;
    update();
}

void TStageView::SetTheme(Theme theme)
{
    theme_ = theme;
    update();
}

void TStageView::SetFontPixels(int pixels)
{
    // Out-of-range sizes are clamped, not refused: 400 becomes 320 and 10 becomes 32.
    fontPixels_ = std::clamp(pixels, kMinFontPixels, kMaxFontPixels);
    update();
}

int TStageView::FittingPixels(int wanted, int chars) const
{
    // An empty line needs no fitting.
    if (chars <= 0)
        return wanted;
    // The usable width leaves out both margins: at 1920 px wide each margin is 48, leaving 1824.
    const int usable = width() - 2 * Margin(width());
    // A fixed-pitch font's advance is about 0.6 of its pixel size; measure it to be sure.
    const QFontMetricsF metrics(StageFont(wanted));
    // Every character of the fixed-pitch font is taken to be as wide as 'M'.
    const double lineWidth = metrics.horizontalAdvance(QLatin1Char('M')) * chars;
    if (lineWidth <= usable)
        return wanted;
    // The size shrinks in proportion to the overrun: wanting 96 px for a line measured at 2000 px
    // with 1824 usable gives 96 * 1824 / 2000 = 87.55, cut to 87.
    return std::max(1, int(wanted * usable / lineWidth));
}

int TStageView::ShownFontPixels() const
{
    // The current line is fitted on the longer of its chord line and its lyrics, so both are drawn
    // at the same size and their columns stay aligned.
    return FittingPixels(fontPixels_, std::max(Chars(frame_.Current.Chords), Chars(frame_.Current.Lyrics)));
}

void TStageView::ShowOn(QScreen* screen, bool activate)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // create() makes the native window, so setScreen can be called before the first show.
    if (!windowHandle())
        create();
    if (screen && windowHandle())
        windowHandle()->setScreen(screen);
    // The geometry is set to the screen's, so the full-screen window covers that screen.
    if (screen)
        setGeometry(screen->geometry());
    showFullScreen();
    raise();
    if (activate)
        activateWindow();
}

void TStageView::paintEvent(QPaintEvent*)
{
    const Colours colours = ThemeColours(theme_);
    QPainter painter(this);
    // WA_OpaquePaintEvent is set, so the whole rect has to be filled on every paint.
    painter.fillRect(rect(), colours.Background);
    const int left = Margin(width());

    // The current line: its chords above it, the sung part in the highlight colour.
    const int big = ShownFontPixels();
    painter.setFont(StageFont(big));
    const QFontMetrics bigMetrics(painter.font());
    // The current line starts a tenth of the height down; adding the ascent puts the first
    // baseline below that point.
    int y = height() / 10 + bigMetrics.ascent();
    painter.setPen(colours.Chords);
    painter.drawText(left, y, QString::fromStdString(frame_.Current.Chords));
    y += bigMetrics.lineSpacing();
    const QString lyrics = QString::fromStdString(frame_.Current.Lyrics);
    // SungChars counts code points, so it is turned into a UTF-16 index before the QString is
    // split.
    const int split = Utf16IndexOfCodePoint(lyrics, frame_.SungChars);
    const QString sung = lyrics.left(split);
    painter.setPen(colours.Sung);
    painter.drawText(left, y, sung);
    painter.setPen(colours.Lyrics);
    // The unsung rest starts where the sung part ends in the same font, so the two halves join
    // without a gap.
    painter.drawText(left + bigMetrics.horizontalAdvance(sung), y, lyrics.mid(split));
    // Half a line of space goes before the next lines; each row drawn below adds a full small line
    // spacing before it is drawn.
    y += bigMetrics.lineSpacing() / 2;

    // The next lines, smaller; each fits the width on its own.
    for (const lv::StageLine& next : frame_.Next) {
        // The next lines are sized from fontPixels_, not from the fitted current size, so a long
        // current line does not shrink them.
        const int small = FittingPixels(int(fontPixels_ * kNextLineScale),
                                         std::max(Chars(next.Chords), Chars(next.Lyrics)));
        painter.setFont(StageFont(small));
        const QFontMetrics smallMetrics(painter.font());
        // An empty chord or lyric row takes no space.
        if (!next.Chords.empty()) {
            y += smallMetrics.lineSpacing();
            painter.setPen(colours.NextChords);
            painter.drawText(left, y, QString::fromStdString(next.Chords));
        }
        if (!next.Lyrics.empty()) {
            y += smallMetrics.lineSpacing();
            painter.setPen(colours.NextLyrics);
            painter.drawText(left, y, QString::fromStdString(next.Lyrics));
        }
    }
}

void TStageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // close() goes through closeEvent, which tells OnClosed.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TStageView::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (OnClosed)
        OnClosed();
}

int ChooseStageScreen(const QStringList& screens, const QString& stored, int windowScreen, int primary)
{
    // The stored name wins only when a screen of that name is connected now.
    if (!stored.isEmpty() && screens.contains(stored))
        return int(screens.indexOf(stored));
    // Example: with screens {A, B} and the window on 0 this gives 1; with one screen that holds
    // the window the loop finds nothing and primary is returned.
    for (int i = 0; i < screens.size(); ++i)
        if (i != windowScreen)
            return i;
    return primary;
}

} // namespace lvapp
