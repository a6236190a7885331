#pragma once
// The program's title, with its leading blank: the main window's caption and the caption of every
// message box of the program.
#include <QString>

namespace lvapp {

inline const QString kAppTitle = QStringLiteral(" Lyravane 2");

} // namespace lvapp
