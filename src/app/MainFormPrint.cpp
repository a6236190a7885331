// "Text drucken": the page, chord lines included, in the view's font on a chord sheet, shown in
// the print preview first. The hidden print view holds what goes to the printer.
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>

#include "ChordSheet.h"
#include "Dialogs.h"
#include "MainForm.h"
#include "PageView.h"

namespace lvapp {

void TMainForm::MainMenu_TextPrintClick()
{
    if (!doc_.Loaded())
        return;
    const ScopedFlag dialogOpen = modal_.Hold();
    // The document's page, not the view: the view may show the MTC listing.
    printMemo_->setFont(page_->Widget()->font());
    printMemo_->setPlainText(QString::fromStdString(doc_.PageText()));

    lvprint::ChordSheet sheet;
    sheet.Title = lvprint::SheetTitle(midiFileName_);
    sheet.Lines = printMemo_->toPlainText().split(u'\n');
    if (!sheet.Lines.isEmpty() && sheet.Lines.back().isEmpty())
        sheet.Lines.removeLast(); // the page ends with a line break
    sheet.TextFont = printMemo_->font();
    sheet.Lang = lang_;

    QPrinter printer(QPrinter::HighResolution);
    // The print dialog offers the song's name for a PDF file; without any printer a PDF file is
    // the only way out, and it goes beside the song.
    const QFileInfo song(midiFileName_);
    printer.setDocName(song.completeBaseName());
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFileName(song.dir().filePath(song.completeBaseName() + QStringLiteral(".pdf")));
    printer.setFullPage(true); // the sheet places its own margins from the paper's edge
    CurrentDialogs().PrintPreview(this, printer, [&sheet](QPrinter* p) { lvprint::PaintChordSheet(*p, sheet); });
}

} // namespace lvapp
