// The printed chord sheet for `export --format pdf`, drawn as the window prints it.
#include "MediaCalls.h"

#ifdef LYRA_HAVE_PDF
#include "ChordSheet.h"
#endif

namespace lvcli {

std::string ChordSheetPdfBytes(const std::vector<std::string>& pageLines, const std::string& fileName,
                               lv::Language lang)
{
#ifdef LYRA_HAVE_PDF
    const lvprint::GuiSession session;
    lvprint::ChordSheet sheet;
    sheet.Title = lvprint::SheetTitle(QString::fromStdString(fileName));
    for (const std::string& line : pageLines)
        sheet.Lines << QString::fromStdString(line);
    sheet.TextFont = lvprint::DefaultSheetFont();
    sheet.Lang = lang;
    const QByteArray pdf = lvprint::ChordSheetPdf(sheet);
    return std::string(pdf.constData(), std::size_t(pdf.size()));
#else
    (void)pageLines, (void)fileName, (void)lang;
    return {};
#endif
}

} // namespace lvcli
