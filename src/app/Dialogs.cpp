/*
 * Implements the default Dialogs object with Qt's modal message boxes and its file, folder,
 * number, font and print-preview dialogs. Callers reach it through CurrentDialogs(), which returns
 * the object installed by SetDialogs or else a function-local instance of this base class. The
 * three message boxes share two steps: Lines turns CR and CRLF into the line feeds Qt breaks on,
 * and FitCaption widens the box so its title bar can show the whole caption. Every dialog is a
 * stack object run with exec(), so each call blocks until the user closes it and then returns the
 * answer.
 */
#include "Dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

namespace lvapp {

namespace {

// Built on the first call, which comes after the QApplication exists, and kept until the program
// ends; it is the fallback whenever no replacement is installed.
Dialogs& RealDialogs()
{
    static Dialogs real;
    return real;
}

// The replacement installed by SetDialogs; it is not owned, so whoever installs it must keep it
// alive until nullptr is set again.
Dialogs* current = nullptr;

// Takes the text by value and rewrites the copy. CRLF goes first: "a\r\nb" becomes "a\nb", while
// replacing the lone CR first would give "a\n\nb", an empty line between the two.
QString Lines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    return text;
}

// A box with a short text is as narrow as its text, and a title bar that narrow cuts the caption
// ("Lyr… e 2"): the box is made wide enough for its caption beside the title bar's icon and
// buttons.
constexpr int kTitleBarControls = 140;

// Adds an empty row below the box's content, across all its columns, whose spacer can grow but not
// shrink below the width. Example: a caption 100 px wide keeps the box at least 240 px wide. When
// the layout is not a grid, nothing is added and the box keeps its own width.
void FitCaption(QMessageBox& box, const QString& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = box.fontMetrics().horizontalAdvance(caption) + kTitleBarControls;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

// Every caller goes through here, so one SetDialogs call reroutes every dialog of the program.
Dialogs& CurrentDialogs() { return current ? *current : RealDialogs(); }
void SetDialogs(Dialogs* dialogs) { current = dialogs; }

void Dialogs::Message(QWidget* parent, const QString& caption, const QString& text, Icon icon)
{
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(Lines(text));
    // Icon::None leaves the box without an icon.
    switch (icon) {
    case Icon::None: break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    // Called after the text and buttons are set, so the spacer row goes below everything the box
    // has added to its grid.
    FitCaption(box, caption);
    box.exec();
}

bool Dialogs::Question(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(Lines(text));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    FitCaption(box, caption);
    return box.exec() == QMessageBox::Yes;
}

// Every answer but the last gets AcceptRole and the last gets RejectRole. Example: {"Save",
// "Discard", "Cancel"} makes "Save" the default for Enter and "Cancel" the button for Escape. With
// a single answer, that button is both at once.
int Dialogs::Choice(QWidget* parent, const QString& caption, const QString& text, const QStringList& answers)
{
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(Lines(text));
    box.setIcon(QMessageBox::Question);
    std::vector<QPushButton*> buttons;
    for (qsizetype i = 0; i < answers.size(); ++i)
        buttons.push_back(box.addButton(answers[i], i + 1 == answers.size() ? QMessageBox::RejectRole
                                                                           : QMessageBox::AcceptRole));
    if (!buttons.empty()) {
        box.setDefaultButton(buttons.front());
        box.setEscapeButton(buttons.back());
    }
    FitCaption(box, caption);
    box.exec();
    // Maps the clicked button back to its place in the answers. With no answers there are no
    // buttons, so the result is -1.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return int(i);
    return -1;
}

namespace {

// The names the user picks in an open dialog of that mode; empty when cancelled.
QStringList ChooseExistingFiles(QWidget* parent, const OpenFileRequest& request, QFileDialog::FileMode mode)
{
    QFileDialog dialog(parent, request.Title, request.Folder, request.Filter);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(request.DefaultExtension);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

// The step is 1. Cancelling gives nullopt, whatever value the spin box showed.
std::optional<int> Dialogs::Number(QWidget* parent, const NumberRequest& request)
{
    bool ok = false;
    const int value = QInputDialog::getInt(parent, request.Title, request.Label, request.Value, request.Minimum,
                                           request.Maximum, 1, &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString Dialogs::OpenFileName(QWidget* parent, const OpenFileRequest& request)
{
    const QStringList files = ChooseExistingFiles(parent, request, QFileDialog::ExistingFile);
    // In ExistingFile mode the list holds at most one name; cancelling leaves it empty.
    return files.isEmpty() ? QString() : files.front();
}

QStringList Dialogs::OpenFileNames(QWidget* parent, const OpenFileRequest& request)
{
    return ChooseExistingFiles(parent, request, QFileDialog::ExistingFiles);
}

QString Dialogs::FolderName(QWidget* parent, const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

SaveFileAnswer Dialogs::SaveFileName(QWidget* parent, const SaveFileRequest& request)
{
    QFileDialog dialog(parent, request.Title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.Filters);
    // An index outside the list is ignored, and the dialog keeps its own choice of filter.
    if (request.SelectedFilter >= 0 && request.SelectedFilter < request.Filters.size())
        dialog.selectNameFilter(request.Filters[request.SelectedFilter]);
    dialog.setDefaultSuffix(request.DefaultExtension);
    // InitialPath gives both the starting folder and the proposed name.
    dialog.selectFile(request.InitialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The filter index is found by looking up the chosen filter's text in request.Filters; it is
    // -1 if that text is not in the list.
    return {dialog.selectedFiles().front(), static_cast<int>(request.Filters.indexOf(dialog.selectedNameFilter()))};
}

std::optional<QFont> Dialogs::ChooseFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

void Dialogs::PrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint)
{
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Vorschau"));
    // The lambda holds `paint` by reference. That reference stays valid because exec() below
    // returns before this function does; the preview may ask for the pages several times.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&paint](QPrinter* p) { paint(p); });
    preview.exec();
}

// The path is made into a file URL, so a local path is never read as a URL with a scheme.
bool Dialogs::OpenDocument(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

} // namespace lvapp
