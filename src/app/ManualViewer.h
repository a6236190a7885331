#pragma once
// The manual in a window of our own, for desktops that have no handler for HTML files.
//
// Threading: GUI thread only.
#include <QString>

class QWidget;

namespace lvapp {

// Shows the HTML manual at `path` in a browser window owned by `parent` (one window, reused and
// brought to the front).
void ShowManualViewer(QWidget* parent, const QString& path, const QString& title);

} // namespace lvapp
