/*
 * Converts text between 8-bit Windows-1252 bytes and UTF-8, and counts UTF-8 text by code points
 * and columns. Bytes below 0x80 and from 0xA0 up map to the code point of the same value, and
 * 0x80-0x9F go through kHigh in both directions. Every UTF-8 reader here steps with Utf8Next, so a
 * malformed byte counts as one code point everywhere.
 */
#include "util/Cp1252.h"

#include <array>

namespace lv {
namespace {

// Code points of the bytes 0x80-0x9F; the rest of the page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int EncodeCp1252(char32_t cp)
{
    // The direct ranges need no table. Other code points are searched linearly in kHigh and give
    // their index plus 0x80, or -1 when absent.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    // One to four bytes by range; for example, U+00E9 gives 0xC3 0xA9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Each byte becomes one to three UTF-8 bytes; the extra quarter is only a reserve.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) {
        if (b < 0x80)
            out += static_cast<char>(b);
        else if (b < 0xA0)
            AppendUtf8(out, kHigh[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

char32_t Utf8Next(std::string_view text, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // The lead byte's high bits give the number of continuation bytes, and its low bits the start
    // of the code point. A stray continuation byte or 0xF8 and above is malformed.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is malformed. text[i] is read first, so i must be
    // below text.size() on entry.
    if (i + extra >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            // A malformed sequence advances only one byte, so the following bytes are read again
            // as characters of their own.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const int b = EncodeCp1252(Utf8Next(text, i));
        // U+FFFD from a malformed byte is not in the table either, so it also becomes '?'.
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

int CodePointColumns(char32_t cp)
{
    if ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) || (cp >= 0x1DC0 && cp <= 0x1DFF) ||
        (cp >= 0x20D0 && cp <= 0x20FF) || (cp >= 0xFE20 && cp <= 0xFE2F))
        return 0;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) ||
                      (cp >= 0x3041 && cp <= 0x33FF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
                      (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
    return wide ? 2 : 1;
}

std::size_t Utf8DisplayWidth(std::string_view text)
{
    std::size_t columns = 0;
    // Stepping by Utf8Next counts each malformed byte as one column, since U+FFFD is in no wide
    // range.
    for (std::size_t i = 0; i < text.size();)
        columns += static_cast<std::size_t>(CodePointColumns(Utf8Next(text, i)));
    return columns;
}

std::size_t FirstNonAscii(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return i;
    return std::string_view::npos;
}

std::size_t Utf8Length(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n)
        Utf8Next(text, i);
    return n;
}

std::size_t Utf8Offset(std::string_view text, std::size_t codePointIndex)
{
    std::size_t i = 0;
    // An index past the end stops at text.size(); index 0 gives 0.
    for (std::size_t n = 0; n < codePointIndex && i < text.size(); ++n)
        Utf8Next(text, i);
    return i;
}

} // namespace lv
