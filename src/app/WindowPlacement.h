#pragma once
// Where the program's dialogs open: fully on one screen, at the place the user left them when
// that place is still on a screen, else beside the main window where there is room.
//
// Threading: GUI thread only.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace lvapp {

// The top left corner for a dialog whose frame is `frame` big, given the main window's frame
// `mainFrame`, the place stored for it (none when never stored) and the screens' available
// areas. The stored place counts only when the whole frame lies on one screen there; otherwise
// the dialog goes right of the main window, else left of it, else to the screen's edge on the
// side with more room; always moved onto the main window's screen where it would stick out.
QPoint DialogPosition(const QSize& frame, const QRect& mainFrame, const std::optional<QPoint>& stored,
                      const QList<QRect>& screens);

} // namespace lvapp
