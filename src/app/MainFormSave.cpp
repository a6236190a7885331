// Saving: the song as a MIDI file ("Speichern" in its own format, "Speichern unter" in the
// format the user picks, after which the saved file is the song) and the page as a text file.
// The document writes the files; this file asks for the names and reports what went wrong. A song
// repaired from a damaged file is written over that file only when the user says so.
#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "Dialogs.h"
#include "MainForm.h"
#include "document/RepairTexts.h"

namespace lvapp {

namespace {

const QStringList kMidiFilters{QStringLiteral("Midi Format 0 (*.mid)"), QStringLiteral("Midi Format 1 (*.mid)")};

} // namespace

// Saves under the name the song was opened (or last saved) with, in the file's own format.
void TMainForm::MainMenu_DateiSpeichernClick()
{
    if (!doc_.Loaded() || midiFileName_.isEmpty())
        return;
    const auto format = doc_.GetSong().MidiFileFormat == 0 ? lv::MidiSaveFormat::Format0 : lv::MidiSaveFormat::Format1;
    if (SaveSong(midiFileName_, format))
        ShowSongTitle(); // the file is whole again
}

void TMainForm::MainMenu_DateiSpeichernUnterClick()
{
    if (!doc_.Loaded())
        return;
    const ScopedFlag dialogOpen = modal_.Hold();
    const SaveFileRequest request{QStringLiteral("Datei speichern"), midiFileName_, kMidiFilters,
                                  doc_.GetSong().MidiFileFormat == 0 ? 0 : 1, QStringLiteral("mid")};
    const SaveFileAnswer answer = CurrentDialogs().SaveFileName(this, request);
    if (answer.Path.isEmpty())
        return;
    const auto format = answer.Filter == 0 ? lv::MidiSaveFormat::Format0 : lv::MidiSaveFormat::Format1;
    if (!SaveSong(answer.Path, format))
        return;
    // From now on the song is the saved file: the title, Save and the recent files say so.
    midiFileName_ = answer.Path;
    ShowSongTitle();
    doc_.Recent().Add(midiFileName_.toStdString());
    StoreRecentFiles();
    FillHistoryMenu();
}

bool TMainForm::SaveSong(const QString& path, lv::MidiSaveFormat format)
{
    if (doc_.SaveReplacesDamagedFile(path.toStdString())) {
        const ScopedFlag questionOpen = modal_.Hold();
        if (!CurrentDialogs().Question(this, kTitle, QString::fromStdString(lv::SaveRepairedQuestion(lang_))))
            return false;
    }
    // A transposed song is the song's own only if the user says so; the answers say what each
    // does, and the last one saves nothing.
    bool transposed = false;
    if (doc_.Transposition() != 0) {
        int answer = -1;
        {
            const ScopedFlag dialogOpen = modal_.Hold();
            answer = CurrentDialogs().Choice(
                this, kTitle, Text("Transponiert speichern?", "Save transposed?"),
                {Text("Transponiert speichern", "Save transposed"), Text("Ohne Transposition speichern", "Save as it was"),
                 Text("Abbrechen", "Cancel")});
        }
        if (answer != 0 && answer != 1)
            return false;
        transposed = answer == 0;
    }
    const lv::MidiSaveResult result = doc_.SaveMidi(path.toStdString(), format, transposed);
    if (!result.Ok())
        CurrentDialogs().Message(this, kTitle, QString::fromStdString(result.Message), Dialogs::Icon::Warning);
    return result.Ok();
}

// The page as plain text, chord lines included, so the printout of a text editor matches the view.
void TMainForm::MainMenu_TextSpeichernClick()
{
    if (!doc_.Loaded())
        return;
    const ScopedFlag dialogOpen = modal_.Hold();
    QString proposal = textFileName_;
    if (proposal.isEmpty()) {
        const QFileInfo song(midiFileName_);
        proposal = song.dir().filePath(song.completeBaseName() + QStringLiteral(".txt"));
    }
    const SaveFileRequest request{QStringLiteral(" Text speichern"), proposal,
                                  {QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Alle Dateien (*.*)")}, 0,
                                  QStringLiteral("txt")};
    const SaveFileAnswer answer = CurrentDialogs().SaveFileName(this, request);
    if (answer.Path.isEmpty())
        return;
    const lv::MidiSaveResult result = doc_.SaveText(answer.Path.toStdString(), lv::SongDocument::TextFormat::Plain);
    if (result.Ok())
        textFileName_ = answer.Path;
    else
        CurrentDialogs().Message(this, kTitle, QString::fromStdString(result.Message), Dialogs::Icon::Warning);
}

} // namespace lvapp
