#include "WindowPlacement.h"

#include <algorithm>

namespace lvapp {

namespace {

constexpr int kGap = 8; // between the main window and the dialog beside it

bool OnOneScreen(const QRect& frame, const QList<QRect>& screens)
{
    return std::any_of(screens.begin(), screens.end(), [&frame](const QRect& s) { return s.contains(frame); });
}

// The screen that holds most of `area`; the first one when none does.
QRect ScreenOf(const QRect& area, const QList<QRect>& screens)
{
    QRect best = screens.isEmpty() ? area : screens.front();
    long long bestShare = -1;
    for (const QRect& s : screens) {
        const QRect common = s.intersected(area);
        const long long share = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        if (share > bestShare) {
            best = s;
            bestShare = share;
        }
    }
    return best;
}

// `place` moved just as far as needed to lie on `screen` (its top left first when it is bigger).
QPoint OntoScreen(QRect place, const QRect& screen)
{
    if (place.right() > screen.right())
        place.moveRight(screen.right());
    if (place.bottom() > screen.bottom())
        place.moveBottom(screen.bottom());
    if (place.left() < screen.left())
        place.moveLeft(screen.left());
    if (place.top() < screen.top())
        place.moveTop(screen.top());
    return place.topLeft();
}

} // namespace

QPoint DialogPosition(const QSize& frame, const QRect& mainFrame, const std::optional<QPoint>& stored,
                      const QList<QRect>& screens)
{
    if (stored && OnOneScreen(QRect(*stored, frame), screens))
        return *stored;
    const QRect screen = ScreenOf(mainFrame, screens);
    const QRect right(QPoint(mainFrame.right() + 1 + kGap, mainFrame.top()), frame);
    if (right.right() <= screen.right())
        return OntoScreen(right, screen);
    const QRect left(QPoint(mainFrame.left() - kGap - frame.width(), mainFrame.top()), frame);
    if (left.left() >= screen.left())
        return OntoScreen(left, screen);
    // No room beside it: at the screen's edge on the side with more room, covering as little of
    // the main window as the screen allows.
    const bool rightSide = screen.right() - mainFrame.right() >= mainFrame.left() - screen.left();
    const int x = rightSide ? screen.right() + 1 - frame.width() : screen.left();
    return OntoScreen(QRect(QPoint(x, mainFrame.top()), frame), screen);
}

} // namespace lvapp
