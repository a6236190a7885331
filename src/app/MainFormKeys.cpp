// The player's keyboard commands. The key hook reports every key before the focused widget gets
// it; the commands act only while no edit mode, modal dialog or options dialog owns the keyboard,
// and a key held down acts once.
//
// Threading: GUI thread only.
#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include "KeyHook.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "Playback.h"
#include "StageView.h"

namespace lvapp {

namespace {

bool Keypad(Qt::KeyboardModifiers m) { return m.testFlag(Qt::KeypadModifier); }

// Page Up and numeric +: forward; Page Down and numeric -: rewind; 0 otherwise.
int SeekDirection(int key, Qt::KeyboardModifiers m)
{
    if (key == Qt::Key_PageUp || (key == Qt::Key_Plus && Keypad(m)))
        return +1;
    if (key == Qt::Key_PageDown || (key == Qt::Key_Minus && Keypad(m)))
        return -1;
    return 0;
}

Qt::KeyboardModifiers Modifiers(Qt::KeyboardModifiers m)
{
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// Alt with an arrow steps a measure; the key goes no further, or a focused slider would move too.
bool MeasureKey(int key, Qt::KeyboardModifiers m)
{
    return Modifiers(m) == Qt::AltModifier && (key == Qt::Key_Left || key == Qt::Key_Right);
}

} // namespace

void TMainForm::InstallKeyHook()
{
    keyHook_ = new KeyHook(this);
    // A key the player acted on goes on to the focused widget, except to a menu bar that holds
    // the keyboard: there it would open a menu besides.
    keyHook_->OnAppKeyDown = [this](int key, Qt::KeyboardModifiers m, bool repeated) {
        const QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : focusWidget();
        return KeyHookAppKeyDown(key, m, repeated) && (qobject_cast<const QMenuBar*>(focus) || MeasureKey(key, m));
    };
    keyHook_->OnAppKeyUp = [this](int key, Qt::KeyboardModifiers m, bool repeated) {
        KeyHookAppKeyUp(key, m, repeated);
    };
}

bool TMainForm::KeyHookAppKeyDown(int key, Qt::KeyboardModifiers modifiers, bool repeatedKeypress)
{
    // The stage view comes and goes in every mode but a modal dialog's.
    if (key == Qt::Key_F11 && !modal_.Open() && !repeatedKeypress) {
        ShowStageView(!(stageView_ && stageView_->isVisible()));
        return true;
    }
    // What is typed into the library's search goes there, not to the player.
    const LibraryFocus library = LibraryKeyboard();
    if (PlayerCommandsWait() || repeatedKeypress || library == LibraryFocus::Fields)
        return false;
    if (StageKey(key, modifiers) || PlaybackKey(key, modifiers))
        return true;
    if (const int direction = SeekDirection(key, modifiers)) {
        if (!transportTimer_->isActive())
            StartTransport(direction);
        return true;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on a menu item chooses the item; in the set list or the library it opens the song.
        if (fCurrSelMenuItem || SetListHasKeyboard() || library == LibraryFocus::Results)
            return false;
        Btn_PlayClick();
        return true;
    case Qt::Key_N: // the set list's next song, with Shift its previous one
        SetListStep(modifiers.testFlag(Qt::ShiftModifier) ? -1 : +1);
        return true;
    case Qt::Key_Shift:
        shiftKeyDown_ = true;
        return false;
    case Qt::Key_Control:
        ctrlKeyDown_ = true;
        return false;
    case Qt::Key_Space:
        if (playback_->Playing())
            Btn_StopClick();
        else
            Btn_PlayClick();
        return true;
    case Qt::Key_Insert:
    case Qt::Key_S:
        Btn_StopClick();
        return true;
    case Qt::Key_0:
        if (!Keypad(modifiers))
            return false;
        Btn_StopClick();
        return true;
    case Qt::Key_P:
        Btn_PlayClick();
        return true;
    default:
        return false;
    }
}

bool TMainForm::PlayerCommandsWait() const
{
    const bool optionsShown = optionsForm_ && optionsForm_->isVisible();
    return editingChords_ || editingText_ || modal_.Open() || optionsShown;
}

// The Playback menu's keys: M, A, B, L and Shift+L, Ctrl+G, Alt with the arrows. Letters with
// Ctrl or Alt stay the focused widget's.
bool TMainForm::PlaybackKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers m = Modifiers(modifiers);
    if (MeasureKey(key, modifiers)) {
        MeasureStep(key == Qt::Key_Right ? +1 : -1);
        return true;
    }
    if (m == Qt::ControlModifier && key == Qt::Key_G) {
        MainMenu_PlaybackGoToMeasureClick();
        return true;
    }
    if (m == Qt::ShiftModifier && key == Qt::Key_L) {
        ClearLoop();
        return true;
    }
    if (m != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_M:
        SetMelodyMute(!MelodyMuted());
        return true;
    case Qt::Key_A:
        SetLoopStart();
        return true;
    case Qt::Key_B:
        SetLoopEnd();
        return true;
    case Qt::Key_L:
        SetLoopOn(!playback_->Loop().has_value());
        return true;
    default:
        return false;
    }
}

// Letting go of a seek key seeks to where the slider got to. Auto-repeat also sends releases
// (on X11 every repeat is a release and a press); only the real release ends seeking.
void TMainForm::KeyHookAppKeyUp(int key, Qt::KeyboardModifiers modifiers, bool repeatedKeypress)
{
    if (editingText_ || repeatedKeypress)
        return;
    if (key == Qt::Key_Shift)
        shiftKeyDown_ = false;
    else if (key == Qt::Key_Control)
        ctrlKeyDown_ = false;
    else if (SeekDirection(key, modifiers) && transportTimer_->isActive())
        EndTransport();
}

} // namespace lvapp
