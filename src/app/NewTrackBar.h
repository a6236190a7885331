#pragma once
// The song position and volume slider: a plain slider that also tells whether the mouse holds it.
#include <QSlider>

namespace lvapp {

class TNewTrackBar : public QSlider {
    Q_OBJECT
    Q_PROPERTY(bool MouseIsDown READ MouseIsDown)
public:
    using QSlider::QSlider;
    bool MouseIsDown() const { return fMouseIsDown; }

private:
    bool fMouseIsDown = false;
};

} // namespace lvapp
