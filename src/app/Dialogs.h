#pragma once
// Every modal question, message and system dialog of the program goes through one replaceable
// object, so tests answer them without a human and the windows stay free of QMessageBox calls.
//
// Threading: GUI thread only.
#include <functional>
#include <optional>

#include <QFont>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace lvapp {

struct OpenFileRequest {
    QString Title;
    QString Folder;
    QString Filter;           // Qt's form: "Midi Dateien (*.mid);;Alle Dateien (*.*)"
    QString DefaultExtension; // without the dot
};

struct SaveFileRequest {
    QString Title;
    QString InitialPath;       // folder and proposed name
    QStringList Filters;       // one entry per choice: "Midi Format 0 (*.mid)"
    int SelectedFilter = 0;
    QString DefaultExtension;  // without the dot
};

struct SaveFileAnswer {
    QString Path;              // empty when the user cancels
    int Filter = 0;            // the index of the chosen filter
};

struct NumberRequest {
    QString Title;
    QString Label;
    int Value = 0;
    int Minimum = 0;
    int Maximum = 0;
};

class Dialogs {
public:
    enum class Icon { None, Information, Warning, Critical };
    virtual ~Dialogs() = default;

    // A box with an OK button. A CR in the text is a line break.
    virtual void Message(QWidget* parent, const QString& caption, const QString& text, Icon icon);
    // A box with Yes and No; true for Yes.
    virtual bool Question(QWidget* parent, const QString& caption, const QString& text);
    // A box whose buttons say the answers; the index of the one chosen, -1 when the box was
    // closed without one. The last answer is the one that changes nothing (Escape takes it).
    virtual int Choice(QWidget* parent, const QString& caption, const QString& text, const QStringList& answers);
    // A whole number within the request's range, from a small box with a spin box; none when the
    // user cancels.
    virtual std::optional<int> Number(QWidget* parent, const NumberRequest& request);
    // The name of an existing file, or empty when the user cancels.
    virtual QString OpenFileName(QWidget* parent, const OpenFileRequest& request);
    // The names of one or more existing files, or none when the user cancels.
    virtual QStringList OpenFileNames(QWidget* parent, const OpenFileRequest& request);
    // The name of an existing folder, starting in `folder`; empty when the user cancels.
    virtual QString FolderName(QWidget* parent, const QString& title, const QString& folder);
    // Asks for a file name to save under; an existing file is only accepted after a question.
    virtual SaveFileAnswer SaveFileName(QWidget* parent, const SaveFileRequest& request);
    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial);
    // The print preview ("Vorschau"): `paint` draws the pages onto the printer; the preview's
    // print button leads to the print dialog, where a PDF file is one of the printers.
    virtual void PrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint);
    // Opens a document with the desktop's handler for its type; false when that fails.
    virtual bool OpenDocument(const QString& path);
};

Dialogs& CurrentDialogs();
// Installs a replacement (tests); nullptr puts the real dialogs back. Not owned.
void SetDialogs(Dialogs* dialogs);

} // namespace lvapp
