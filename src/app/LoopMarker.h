#pragma once
// The loop's passage on the position slider: a band under the groove from A to B (bright while
// the loop plays, pale while it is off), or a mark where only A or B is set. It lies over the
// slider and lets every mouse press through to it.
//
// Threading: GUI thread only.
#include <QWidget>
#include <optional>

class QSlider;
class QStyleOptionSlider;

namespace lvapp {

class LoopMarker : public QWidget {
    Q_OBJECT
public:
    explicit LoopMarker(QSlider* slider);

    // A and B in song milliseconds (none: not set), and whether the loop is on.
    void ShowPassage(std::optional<int> a, std::optional<int> b, bool on);
    std::optional<int> A() const { return a_; }
    std::optional<int> B() const { return b_; }
    bool On() const { return on_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStyleOptionSlider SliderOption() const;
    // The x of a song time on the slider, at the middle of the handle as it would stand there.
    int XOf(int ms) const;

    QSlider* slider_;
    std::optional<int> a_;
    std::optional<int> b_;
    bool on_ = false;
};

} // namespace lvapp
