#pragma once
// The chord sheet of `export --format pdf`, drawn as the window prints it. Only built with QtGui.
#include <string>

#include "document/SongDocument.h"

namespace lvcli {

// The PDF bytes of the document's page, titled with the song's file name.
std::string ChordSheetPdfBytes(const lv::SongDocument& doc, lv::Language lang);

} // namespace lvcli
