/*
 * Draws the document's page as a PDF chord sheet while a GUI session is held, titled from the
 * song's file name, in the default sheet font and the given language, and returns the bytes.
 */
#ifdef LYRA_HAVE_PDF
#include "CliPdf.h"

#include "ChordSheet.h"
#include "lyrics/ChordLines.h"

namespace lvcli {

std::string ChordSheetPdfBytes(const lv::SongDocument& doc, lv::Language lang)
{
    const lvprint::GuiSession session;
    lvprint::ChordSheet sheet;
    sheet.Title = lvprint::SheetTitle(QString::fromStdString(doc.GetSong().MidiFileName));
    for (const std::string& line : lv::PageLines(doc.GetSong()))
        sheet.Lines << QString::fromStdString(line);
    sheet.TextFont = lvprint::DefaultSheetFont();
    sheet.Lang = lang;
    const QByteArray pdf = lvprint::ChordSheetPdf(sheet);
    return std::string(pdf.constData(), std::size_t(pdf.size()));
}

} // namespace lvcli
#endif
