#pragma once
// The window's words around a damaged file: the question after the reading error whether to open
// what could be read, the mark of a repaired song in the title bar, and the question before a
// save writes the repaired song over the damaged file. The list of what was damaged is
// DamageTexts (song/DamageText.h).
#include <string>

#include "util/Language.h"

namespace lv {

inline std::string OpenDamagedQuestion(Language lang)
{
    return Pick(lang, "Die Datei ist beschädigt. Soll geöffnet werden, was sich lesen lässt?",
                "The file is damaged. Open what can be read?");
}

// Follows the file name in the title bar.
inline std::string RepairedTitleMark(Language lang)
{
    return Pick(lang, " [repariert]", " [repaired]");
}

inline std::string SaveRepairedQuestion(Language lang)
{
    return Pick(lang,
                "Dieser Song wurde aus einer beschädigten Datei repariert. Soll er über die beschädigte "
                "Datei gespeichert werden?",
                "This song was repaired from a damaged file. Save it over the damaged file?");
}

} // namespace lv
