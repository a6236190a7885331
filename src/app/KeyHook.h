#pragma once
// The keyboard shortcuts of the player, seen before any widget gets the key: an event filter on
// the whole application. It reports each key press and release once (as it reaches the
// window that has the keyboard, before that window hands it to its focused widget) and lets the
// key go on, so the focused control still receives it, unless the press handler says the key is
// taken. An error inside a handler is swallowed: a shortcut must never take the key away from
// the program.
//
// Threading: GUI thread only.
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>

namespace lvapp {

class KeyHook : public QObject {
public:
    // key, modifiers, the key was already down (an auto-repeat); true: the key is taken and goes
    // no further
    std::function<bool(int, Qt::KeyboardModifiers, bool)> OnAppKeyDown;
    std::function<void(int, Qt::KeyboardModifiers, bool)> OnAppKeyUp;

    explicit KeyHook(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("KeyHook"));
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~KeyHook() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // A key travels from the window to its focused widget and up the parents; only its
        // arrival at the window counts, so each key is reported once.
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        try {
            if (type == QEvent::KeyPress && OnAppKeyDown)
                return OnAppKeyDown(key->key(), key->modifiers(), key->isAutoRepeat());
            if (type == QEvent::KeyRelease && OnAppKeyUp)
                OnAppKeyUp(key->key(), key->modifiers(), key->isAutoRepeat());
        } catch (...) {
        }
        return false;
    }
};

} // namespace lvapp
