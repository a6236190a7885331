#pragma once
// Widgets carry the names the rest of the program and the tests know them by; these helpers name
// them as they are created, for every file of the main window that builds some of them.
#include <QFrame>
#include <QString>

namespace lvapp {

template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A borderless panel: the main window's panels only give room and margins.
inline QFrame* Panel(QWidget* parent, const char* name)
{
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

} // namespace lvapp
