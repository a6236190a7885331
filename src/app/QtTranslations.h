#pragma once
// Qt's own texts (file dialogs, the buttons of message boxes, the print dialog) in the
// interface language, from the translations installed with Qt.
//
// Threading: GUI thread only, with a QCoreApplication.
#include "util/Language.h"

namespace lvapp {

// Replaces the Qt translation installed before (if any) by the one for `lang`; English needs
// none. False when the translation for `lang` is not installed: Qt's texts stay English.
bool UseQtTranslations(lv::Language lang);

} // namespace lvapp
