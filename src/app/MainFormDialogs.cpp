// The main window's side of its dialogs, which talk to it through their signals and hooks: the
// chord import (the Text menu's "Akkorde importieren", the page it changes, its state kept
// across an open from outside, the folder mode's import step), the lyrics offset (the menu item
// and the "L" label, the live offset of the highlight, moving the syllables) and the options.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "Dialogs.h"
#include "ImportChordsForm.h"
#include "LyricsOffsetForm.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "TransportPanel.h"

namespace lvapp {

namespace {

// Runs `handler` on a left click (release) on the watched widget: labels have no click signal.
class ClickWatcher : public QObject {
public:
    ClickWatcher(QWidget* watched, std::function<void()> handler) : QObject(watched), handler_(std::move(handler))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

} // namespace

void TMainForm::BuildDialogs()
{
    const AppSettings& s = settings_.Values();
    const std::optional<QPoint> importPlace =
        s.ImportChordsFormStored ? std::optional<QPoint>(QPoint(s.ImportChordsFormLeft, s.ImportChordsFormTop)) : std::nullopt;
    importForm_ = new TImportChordsForm(this, doc_, lang_, importPlace, modal_);
    connect(importForm_, &TImportChordsForm::PageChanged, this, &TMainForm::RefreshPage);
    connect(importForm_, &TImportChordsForm::Closed, this, &TMainForm::ImportChordsFormClosed);
    connect(importForm_, &TImportChordsForm::BrokenChordsChanged, this,
            [this](bool on) { settings_.Set(&AppSettings::BrokenChords, on); });

    lyricsOffsetForm_ = new TLyricsOffsetForm(this, lang_, {s.LyricsOffsetFormLeft, s.LyricsOffsetFormTop, s.LyricsOffsetFormWidth});
    connect(lyricsOffsetForm_, &TLyricsOffsetForm::OffsetChanged, this, [this](int ms) { lyricsOffset_ = ms; });
    connect(lyricsOffsetForm_, &TLyricsOffsetForm::ApplyOffset, this, [this](int ms) {
        if (doc_.Loaded() && doc_.ApplyLyricsOffset(ms))
            RefreshPage();
    });
    new ClickWatcher(transport_->OffsetLabel(), [this] { L_LyricsOffsetClick(); });

    optionsForm_ = new TOptionsForm(this, lang_, settings_, *playback_, modal_);
    optionsForm_->SongHasImportedChords = [this] {
        return doc_.Loaded() && doc_.GetSong().HyphenArrayElements > 0 && doc_.ChordsInserted();
    };
    optionsForm_->OfferToTakeBackChords = [this] { importForm_->Btn_CancelClick(); };
}

// ---- chord import -------------------------------------------------------------------------------

void TMainForm::MainMenu_TextImportChordsClick()
{
    if (!doc_.Loaded())
        return;
    if (doc_.LyricsChordsPresent()) {
        const ScopedFlag messageOpen = modal_.Hold();
        CurrentDialogs().Message(this, kTitle, QString::fromStdString(lv::LyricsHaveChordsMessage(lang_)),
                                 Dialogs::Icon::None);
        return;
    }
    importForm_->ShowForSong();
    UpdateActions();
}

void TMainForm::ImportChordsFormClosed(bool chordsEditable)
{
    chordsEditable_ = chordsEditable;
    UpdateActions();
}

// A song replaces the one the dialogs worked on: nothing imported or tried carries over.
void TMainForm::ResetDialogsForOpen()
{
    importForm_->HideForOpen();
    lyricsOffset_ = 0;
    lyricsOffsetForm_->ResetForSong();
}

// After a song came from outside (dropped, handed over) the import window is back as it was,
// and an XF import runs at once for the new song.
void TMainForm::ResumeImportChords(ImportChordsShown before)
{
    if (before == ImportChordsShown::Hidden || !doc_.Loaded())
        return;
    MainMenu_TextImportChordsClick();
    if (before == ImportChordsShown::XFChords && importForm_->isVisible())
        importForm_->ImportXFChords();
}

// The folder mode imports the chords of channel 16 of every song it opens.
void TMainForm::FolderModeImport()
{
    if (!doc_.Loaded())
        return;
    MainMenu_TextImportChordsClick();
    if (!importForm_->isVisible())
        return; // the lyrics carry chords already
    importForm_->ImportChannel(15);
    QApplication::processEvents();
}

// ---- lyrics offset ------------------------------------------------------------------------------

void TMainForm::MainMenu_TextOffsetClick()
{
    if (doc_.Loaded())
        lyricsOffsetForm_->ShowOffset();
}

void TMainForm::L_LyricsOffsetClick()
{
    if (actions_.Offset->isEnabled())
        MainMenu_TextOffsetClick();
}

// ---- options ------------------------------------------------------------------------------------

void TMainForm::MainMenu_OptionsClick() { optionsForm_->ShowOptions(); }

} // namespace lvapp
