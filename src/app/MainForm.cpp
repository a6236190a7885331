// The one place where the window's commands get their states: every menu item, the context menu
// and the commands' captions follow from the window's state here, after every handler that
// changes it. No handler switches a command on or off by itself.
#include "MainForm.h"

#include <QAction>
#include <QPlainTextEdit>

#include "ImportChordsForm.h"
#include "PageView.h"
#include "Playback.h"

namespace lvapp {

QString TMainForm::Text(const char* german, const char* english) const
{
    return QString::fromStdString(lv::Pick(lang_, german, english));
}

void TMainForm::UpdateActions()
{
    const bool loaded = doc_.Loaded();
    const bool text = loaded && doc_.GetSong().HyphenArrayElements > 0;
    // While a song plays nothing may replace it or change its text under the player.
    const bool stopped = !playingShown_;
    // The import window holds the page until it is closed.
    const bool importOpen = importForm_ && importForm_->isVisible();
    const bool pageShown = !editingChords_ && !editingText_ && !importOpen;

    Actions& a = actions_;
    a.File->setEnabled(stopped);
    a.Options->setEnabled(stopped);
    a.Text->setEnabled(loaded && stopped);
    page_->Widget()->setProperty("hasPopup", loaded && stopped);

    a.Save->setEnabled(loaded && !editingText_ && !importOpen);
    a.SaveAs->setEnabled(loaded && !editingText_ && !importOpen);
    a.ImportChords->setEnabled(loaded && pageShown);
    // Each editing mode is ended by the command that started it.
    a.EditChords->setEnabled(text && chordsEditable_ && !editingText_ && !importOpen);
    a.EditMtc->setEnabled(text && !editingChords_ && !importOpen);
    a.ExtrChords->setEnabled(text && !editingChords_ && !chordLinesRemoved_);
    a.ExtrPunct->setEnabled(text && pageShown);
    a.Print->setEnabled(text && !editingChords_);
    a.SaveText->setEnabled(text && !editingChords_ && !chordLinesRemoved_);
    a.Offset->setEnabled(text && pageShown);
    a.Font->setEnabled(loaded);
    a.PopupEditChords->setEnabled(a.EditChords->isEnabled());
    a.PopupEditMtc->setEnabled(a.EditMtc->isEnabled());

    const QString chordsCaption = editingChords_ ? Text("Bearbeitung der Akkorde beenden", "End editing chords")
                                                 : Text("Akkorde bearbeiten", "Edit chords");
    a.EditChords->setText(chordsCaption);
    a.PopupEditChords->setText(chordsCaption);
    a.EditMtc->setText(editingText_ ? Text("Bearbeitung mit MTC beenden", "End editing with MTC")
                                    : Text("Bearbeiten mit MTC", "Edit with MTC"));
    // The Playback menu stays usable while a song plays: its commands are for then.
    const bool melody = loaded && melodyChannel_.has_value();
    a.MelodyMute->setEnabled(melody);
    a.MelodyMute->setChecked(MelodyMuted());
    a.MelodyMute->setToolTip(!loaded  ? QString()
                             : melody ? Text("Melodie auf Kanal %1", "Melody on channel %1").arg(*melodyChannel_)
                                      : Text("Keine Melodiestimme gefunden", "No melody channel found"));
    for (QAction* command : {a.LoopStart, a.LoopEnd, a.GoToMeasure, a.MeasureForward, a.MeasureBack})
        command->setEnabled(loaded);
    a.LoopOnOff->setEnabled(loaded && LoopPassage().has_value());
    a.LoopOnOff->setChecked(playback_->Loop().has_value());
    a.LoopOnOff->setText(LoopCaption());
    a.LoopClear->setEnabled(loaded && (loopA_ || loopB_));

    // The context menu's MTC item has a caption of its own until a song is there to edit.
    if (loaded)
        a.PopupEditMtc->setText(a.EditMtc->text());
}

} // namespace lvapp
