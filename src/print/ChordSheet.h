#pragma once
// The printed chord sheet: the page of the song, chord lines included, in a fixed-pitch font so
// that every chord stays over its syllable. A title line at the top and the page number at the
// bottom of every page. Lines too long for the paper are cut with a mark, never wrapped: a
// wrapped chord line would stand over the wrong syllables. The window prints it and previews it;
// the command line's PDF export writes it without any window (QtGui only, no widgets).
//
// Threading: GUI thread (QtGui painting).
#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>

#include "util/Language.h"

class QPagedPaintDevice;
class QGuiApplication;

namespace lvprint {

// Paper margins in inches; the gutter is added on the left of every page.
struct SheetMargins {
    static constexpr double Left = 0.75;
    static constexpr double Right = 0.5;
    static constexpr double Top = 0.75;
    static constexpr double Bottom = 0.75;
    static constexpr double Gutter = 0.5;
    static constexpr double HeaderFooter = 0.4; // from the paper's edge
};

// Ends a line that was cut at the right margin.
inline constexpr char16_t kCutMark = u'»';

struct ChordSheet {
    QString Title;      // the header line
    QStringList Lines;  // the page's lines
    QFont TextFont;     // fixed pitch
    lv::Language Lang = lv::Language::English;
};

// The view's font for a sheet made without a window: Courier New (or its metric twin) 12 pt.
QFont DefaultSheetFont();

// The header: the program's name and the song's file name (without folder).
QString SheetTitle(const QString& songPath);

// The line shortened to `columns` columns of the fixed-pitch font with the cut mark as the last
// one; unchanged when it fits. Wide East Asian characters count two columns, combining marks none.
QString CutLine(const QString& line, int columns);

// Paints the sheet onto a paged device (printer or PDF writer) whose coordinates start at the
// paper's corner; returns the number of pages.
int PaintChordSheet(QPagedPaintDevice& device, const ChordSheet& sheet);

// The sheet as PDF bytes (A4).
QByteArray ChordSheetPdf(const ChordSheet& sheet);

// A QGuiApplication for programs without one (fonts need it): created on the offscreen platform
// unless the caller chose a platform, and gone with this object.
class GuiSession {
public:
    GuiSession();
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

private:
    std::unique_ptr<QGuiApplication> app_;
};

} // namespace lvprint
