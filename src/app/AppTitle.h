#pragma once
// The program's title, with its leading blank: the main window's caption and the caption of every
// message box of the program.
#include <QString>

namespace lvapp {

inline const QString kAppTitle = QStringLiteral(" Lyravane 2");

// The names Qt builds the user's data folder from (QStandardPaths::AppDataLocation): the song
// library lies there, where the command-line program looks for it too (library/LibraryPaths.h).
inline const QString kOrganisationName = QStringLiteral("Veltrano");
inline const QString kApplicationName = QStringLiteral("Lyravane 2");

} // namespace lvapp
