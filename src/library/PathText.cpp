/*
 * Converts between filesystem paths and the byte strings the library stores, and turns stored
 * bytes into UTF-8 for showing.
 */
#include "library/PathText.h"

#include "export/TextExport.h"
#include "util/Cp1252.h"
#include "util/EncodingDetect.h"

namespace lv::library {

// On Windows the stored bytes are UTF-8; elsewhere they are the native bytes unchanged.
std::string PathBytes(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.native();
#endif
}

std::filesystem::path PathFromBytes(std::string_view bytes)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
#else
    return std::filesystem::path(std::string(bytes));
#endif
}

std::string DisplayPath(std::string_view bytes)
{
    // Pure ASCII is returned as it is, as is text IsMultiByteUtf8 accepts; anything else goes
    // through Cp1252ToUtf8.
    if (FirstNonAscii(bytes) == std::string_view::npos || IsMultiByteUtf8(bytes))
        return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

std::string DisplayFileStem(std::string_view pathBytes)
{
    return TitleFromFileName(DisplayPath(pathBytes));
}

} // namespace lv::library
