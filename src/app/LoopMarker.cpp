/*
 * Paints the A-B loop passage over the position slider as a child widget that covers the slider's
 * rect. ShowPassage stores A, B and the on state, shows the overlay when either end is set, raises
 * it above the slider's other children and repaints. The event filter keeps the overlay's size
 * matched to the slider's. Times become x positions through the slider's own style, so the marks
 * line up with where the handle's middle would stand.
 */
#include "LoopMarker.h"

#include <QEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace lvapp {

namespace {

constexpr int kBandHeight = 4;
constexpr int kMarkWidth = 2;

} // namespace

LoopMarker::LoopMarker(QSlider* slider) : QWidget(slider), slider_(slider)
{
    setObjectName(QStringLiteral("LoopMarker"));
    // Presses fall through to the slider underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(slider->rect());
    slider->installEventFilter(this);
    hide();
}

void LoopMarker::ShowPassage(std::optional<int> a, std::optional<int> b, bool on)
{
    a_ = a;
    b_ = b;
    on_ = on;
    // Hidden when neither end is set.
    setVisible(a || b);
    raise();
    update();
}

bool LoopMarker::eventFilter(QObject* watched, QEvent* event)
{
    // The band follows the slider's size and its range (a new song).
    if (watched == slider_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        setGeometry(slider_->rect());
    return QWidget::eventFilter(watched, event);
}

QStyleOptionSlider LoopMarker::SliderOption() const
{
    QStyleOptionSlider option;
    option.initFrom(slider_);
    option.orientation = slider_->orientation();
    option.minimum = slider_->minimum();
    option.maximum = slider_->maximum();
    option.sliderPosition = slider_->value();
    option.sliderValue = slider_->value();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return option;
}

int LoopMarker::XOf(int ms) const
{
    const QStyleOptionSlider option = SliderOption();
    const QRect groove = slider_->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider_);
    const QRect handle = slider_->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider_);
    // The handle's middle travels the groove width minus the handle width. For example, with a 200
    // px groove, a 20 px handle and a range of 0..1000, 500 ms gives groove.x + 10 + 90.
    const int span = qMax(1, groove.width() - handle.width());
    return groove.x() + handle.width() / 2
           + QStyle::sliderPositionFromValue(option.minimum, option.maximum, qBound(option.minimum, ms, option.maximum), span);
}

void LoopMarker::paintEvent(QPaintEvent*)
{
    // An empty range, such as when no song is loaded, draws nothing.
    if (slider_->maximum() <= slider_->minimum())
        return;
    QPainter painter(this);
    const QColor colour = on_ ? QColor(255, 140, 0) : QColor(255, 140, 0, 110);
    // Just under the groove, clear of the handle's middle and inside what the panel shows.
    const QStyleOptionSlider option = SliderOption();
    const QRect groove = slider_->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider_);
    // Two pixels under the groove, but pulled up so that the 4 px band still ends 2 px above the
    // widget's bottom.
    const int top = qMin(groove.bottom() + 2, height() - kBandHeight - 2);
    if (a_ && b_) {
        const int left = XOf(qMin(*a_, *b_));
        const int right = XOf(qMax(*a_, *b_));
        // At least 2 px wide, so the band stays visible when A equals B.
        painter.fillRect(QRect(left, top, qMax(kMarkWidth, right - left), kBandHeight), colour);
    }
    // A and B themselves, so a single end already shows where it is.
    for (const std::optional<int>& end : {a_, b_})
        if (end)
            painter.fillRect(QRect(XOf(*end) - kMarkWidth / 2, groove.top(), kMarkWidth, top + kBandHeight - groove.top()),
                             colour.darker(130));
}

} // namespace lvapp
