#pragma once
// The wait cursor for the length of a scope (an analysis, an import, a dialog being prepared),
// restored however the scope ends.
//
// Threading: GUI thread only.
#include <QApplication>

namespace lvapp {

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace lvapp
