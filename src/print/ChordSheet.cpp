/*
 * Lays out a chord sheet on a paged device and paints it. Lines in a fixed-pitch font fill each
 * page between inch margins; each line is cut to the columns that fit the printable width, with a
 * title in the header and a centred page number in the footer. ChordSheetPdf runs the same
 * painting into an in-memory A4 PDF. GuiSession provides a QGuiApplication for command-line use,
 * taking the offscreen platform unless one is already set.
 */
#include "ChordSheet.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "util/Cp1252.h"

namespace lvprint {
namespace {

// 11 screen pixels, as the window's small texts are, in points.
constexpr double kSmallPoints = 11 * 72.0 / 96.0;

// The sans-serif hint picks a substitute when the named family is not installed.
QFont SmallFont(const char* family)
{
    QFont font(QString::fromLatin1(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(kSmallPoints);
    return font;
}

QString PageNumberText(int page, int pages, lv::Language lang)
{
    return lang == lv::Language::German ? QStringLiteral("Seite %1 von %2").arg(page).arg(pages)
                                        : QStringLiteral("Page %1 of %2").arg(page).arg(pages);
}

} // namespace

QFont DefaultSheetFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(12);
    return font;
}

QString SheetTitle(const QString& songPath)
{
    // Only the file name is kept; the directory is dropped.
    return QStringLiteral("Lyravane 2 - ") + QFileInfo(songPath).fileName();
}

// Width counts display columns per code point. A line that fits, or a column count below 1, is
// returned as is; otherwise characters fill columns − 1, leaving the last column for kCutMark. For
// example, with 10 columns a 12-character line keeps 9 characters plus the mark.
QString CutLine(const QString& line, int columns)
{
    const QList<uint> codePoints = line.toUcs4();
    int width = 0;
    for (uint cp : codePoints)
        width += lv::CodePointColumns(char32_t(cp));
    if (columns < 1 || width <= columns)
        return line;
    // Whole characters up to the column before the mark; a wide one that would straddle it goes.
    QList<uint> kept;
    int used = 0;
    for (uint cp : codePoints) {
        const int w = lv::CodePointColumns(char32_t(cp));
        if (used + w > columns - 1)
            break;
        kept.append(cp);
        used += w;
    }
    kept.append(kCutMark);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

int PaintChordSheet(QPagedPaintDevice& device, const ChordSheet& sheet)
{
    QPainter painter(&device);
    const double dpi = device.logicalDpiY();
    // Page size in device pixels at the vertical dpi; the margins are inches multiplied by that
    // dpi.
    const QRectF paper = device.pageLayout().fullRectPixels(int(dpi));
    const double inch = dpi;
    const double left = (SheetMargins::Left + SheetMargins::Gutter) * inch;
    const double right = paper.width() - SheetMargins::Right * inch;
    const double top = SheetMargins::Top * inch;
    const double bottom = paper.height() - SheetMargins::Bottom * inch;

    const QFont textFont(sheet.TextFont, &device);
    const QFontMetricsF text(textFont, &device);
    const double lineHeight = text.lineSpacing();
    // A fixed-pitch font: every character is as wide as "M".
    const int columns = std::max(1, int((right - left) / text.horizontalAdvance(QLatin1Char('M'))));
    const int linesPerPage = std::max(1, int((bottom - top) / lineHeight));
    // Ceiling division with at least one page: 120 lines at 50 per page give 3 pages, and an empty
    // sheet still prints one.
    const int pages = std::max<int>(1, int((sheet.Lines.size() + linesPerPage - 1) / linesPerPage));

    const QFont headerFont(SmallFont("MS Sans Serif"), &device);
    const QFont numberFont(SmallFont("Tahoma"), &device);
    const QFontMetricsF header(headerFont, &device);
    const QFontMetricsF number(numberFont, &device);
    const double headerTop = SheetMargins::HeaderFooter * inch;
    const double footerBottom = paper.height() - SheetMargins::HeaderFooter * inch;

    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        painter.setFont(headerFont);
        painter.drawText(QPointF(left, headerTop + header.ascent()), sheet.Title);

        painter.setFont(textFont);
        // The lines of this page: [page × linesPerPage, min(total, next page's first)).
        const qsizetype first = qsizetype(page) * linesPerPage;
        const qsizetype last = std::min<qsizetype>(sheet.Lines.size(), first + linesPerPage);
        double y = top;
        for (qsizetype i = first; i < last; ++i, y += lineHeight)
            painter.drawText(QPointF(left, y + text.ascent()), CutLine(sheet.Lines[i], columns));

        painter.setFont(numberFont);
        const QString pageText = PageNumberText(page + 1, pages, sheet.Lang);
        const double x = (paper.width() - number.horizontalAdvance(pageText)) / 2;
        // The baseline sits one descent above the footer line, so the number's lowest stroke rests
        // on it.
        painter.drawText(QPointF(x, footerBottom - number.descent()), pageText);
    }
    return pages;
}

QByteArray ChordSheetPdf(const ChordSheet& sheet)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(sheet.Title);
        writer.setCreator(QStringLiteral("Lyravane 2"));
        // No page margins, because PaintChordSheet places everything itself from SheetMargins.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        PaintChordSheet(writer, sheet);
    }
    return bytes;
}

GuiSession::GuiSession()
{
    // An existing application is reused and none is created, so app_ stays empty.
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, because QGuiApplication requires argc and argv to stay valid for its whole lifetime.
    static int argc = 1;
    static char name[] = "lyravane-cli";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
}

// Destroys the application only if this session created it.
GuiSession::~GuiSession() = default;

} // namespace lvprint
