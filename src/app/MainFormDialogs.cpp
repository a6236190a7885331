// The main window's side of its two modeless dialogs: the chord import (the Text menu's "Akkorde
// importieren", the menus it switches off and gives back, the page it changes, its state kept
// across an open from outside, the folder mode's import step) and the lyrics offset (the menu
// item and the "L" label, the live offset of the highlight, moving the syllables).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QScrollBar>

#include "Dialogs.h"
#include "ImportChordsForm.h"
#include "LyricsOffsetForm.h"
#include "MainForm.h"
#include "MyRegistry.h"
#include "OptionsForm.h"
#include "NewTrackBar.h"
#include "ScopedFlag.h"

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

// The commands the import window switches off while it is open.
constexpr const char* kImportLockedItems[] = {
    "MainMenu_DateiSpeichern", "MainMenu_DateiSpeichernUnter", "MainMenu_TextImportChords",
    "MainMenu_TextEditChords", "MainMenu_TextEditMTC",         "MainMenu_TextExtrPunct",
    "MainMenu_TextOffset",     "PopupMenu_TextEditChords",     "PopupMenu_TextEditMTC",
};

} // namespace

void TMainForm::BuildDialogs()
{
    ImportChordsForm = new TImportChordsForm(this, doc_, lang_,
                                             QPoint(settings_.ImportChordsFormLeft, settings_.ImportChordsFormTop),
                                             IgnorePlayerCommands);
    connect(ImportChordsForm, &TImportChordsForm::PageChanged, this, &TMainForm::ShowPage);
    connect(ImportChordsForm, &TImportChordsForm::Closed, this, &TMainForm::ImportChordsFormClosed);
    connect(ImportChordsForm, &TImportChordsForm::BrokenChordsChanged, this, [this](bool on) {
        settings_.BrokenChords = on;
        doc_.Settings().BrokenChords = on;
        WriteBoolToReg(QStringLiteral("BrokenChords"), on);
    });

    LyricsOffsetForm = new TLyricsOffsetForm(
        this, lang_, {settings_.LyricsOffsetFormLeft, settings_.LyricsOffsetFormTop, settings_.LyricsOffsetFormWidth});
    connect(LyricsOffsetForm, &TLyricsOffsetForm::OffsetChanged, this, [this](int ms) { LyricsOffset = ms; });
    connect(LyricsOffsetForm, &TLyricsOffsetForm::ApplyOffset, this, [this](int ms) {
        if (MidiFileLoaded() && doc_.ApplyLyricsOffset(ms))
            ShowPage();
    });
    new ClickWatcher(L_LyricsOffset, [this] { L_LyricsOffsetClick(); });

    OptionsForm = new TOptionsForm(*this, lang_);
}

// The page from the document, where the user was reading; stopped, the syllable at the slider is
// selected again in the new text.
void TMainForm::ShowPage()
{
    const int scroll = MyMemo->verticalScrollBar()->value();
    MyMemo->setPlainText(QString::fromStdString(doc_.PageText()));
    MyMemo->verticalScrollBar()->setValue(scroll);
    CurrentHyphen = -1;
    CurrentLine = 0;
    FirstLine = true;
    if (!Player().Playing && PosSlider->value() > 0)
        PosSliderChange();
    else if (!Player().Playing)
        FeedStageView(0, 0); // while playing, the next display tick shows the new page
}

// ---- chord import -------------------------------------------------------------------------------

void TMainForm::MainMenu_TextImportChordsClick()
{
    if (!MidiFileLoaded())
        return;
    if (doc_.LyricsChordsPresent()) {
        const ScopedFlag messageOpen(IgnorePlayerCommands);
        CurrentDialogs().Message(this, kTitle, QString::fromStdString(lv::LyricsHaveChordsMessage(lang_)),
                                 Dialogs::Icon::None);
        return;
    }
    for (const char* name : kImportLockedItems)
        Item(name)->setEnabled(false);
    ImportChordsForm->ShowForSong();
}

void TMainForm::ImportChordsFormClosed(bool chordsEditable)
{
    for (const char* name : kImportLockedItems)
        Item(name)->setEnabled(true);
    Item("MainMenu_TextEditChords")->setEnabled(chordsEditable);
    Item("PopupMenu_TextEditChords")->setEnabled(chordsEditable);
}

// A song replaces the one the dialogs worked on: nothing imported or tried carries over.
void TMainForm::ResetDialogsForOpen()
{
    ImportChordsForm->HideForOpen();
    LyricsOffset = 0;
    LyricsOffsetForm->ResetForSong();
}

// After a song came from outside (dropped, handed over) the import window is back as it was,
// and an XF import runs at once for the new song.
void TMainForm::ResumeImportChords(ImportChordsShown before)
{
    if (before == ImportChordsShown::Hidden || !MidiFileLoaded())
        return;
    MainMenu_TextImportChordsClick();
    if (before != ImportChordsShown::XFChords || !ImportChordsForm->isVisible())
        return;
    if (ImportChordsForm->RB_XFChords->isEnabled()) {
        ImportChordsForm->RB_XFChords->setChecked(true);
        ImportChordsForm->RB_XFChordsMouseUp();
    }
    if (ImportChordsForm->Btn_ImportChords->isEnabled())
        ImportChordsForm->Btn_ImportChords->click();
}

// The folder mode imports the chords of channel 16 of every song it opens.
void TMainForm::FolderModeImport()
{
    if (!MidiFileLoaded())
        return;
    MainMenu_TextImportChordsClick();
    if (!ImportChordsForm->isVisible())
        return; // the lyrics carry chords already
    ImportChordsForm->CB_MidiChannel[15]->setChecked(true);
    QApplication::processEvents();
    ImportChordsForm->Btn_ImportChords->click();
    QApplication::processEvents();
}

// ---- lyrics offset ------------------------------------------------------------------------------

void TMainForm::MainMenu_TextOffsetClick()
{
    if (MidiFileLoaded())
        LyricsOffsetForm->ShowOffset();
}

void TMainForm::L_LyricsOffsetClick()
{
    if (Item("MainMenu_TextOffset")->isEnabled())
        MainMenu_TextOffsetClick();
}

} // namespace lvapp
