#pragma once
// Raises a flag for the length of a scope and puts back what it held before, however the scope is
// left: at its end, by an early return or by an exception. The main window keeps the player's
// keyboard commands off this way while a modal dialog is open; a dialog that fails or a handler
// that returns early must not leave them off for the rest of the run.
//
// Threading: the thread that owns the flag.
namespace lvapp {

class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = before_; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
    bool before_; // a nested scope gives back a flag that is still raised
};

// Whether a modal question or dialog of the program is open (the player's keyboard commands wait
// meanwhile). The main window owns it; its dialogs hold it while their own messages wait for an
// answer, and nothing but a held scope raises it.
class ModalState {
public:
    bool Open() const { return open_; }
    [[nodiscard]] ScopedFlag Hold() { return ScopedFlag(open_); }

private:
    bool open_ = false;
};

} // namespace lvapp
