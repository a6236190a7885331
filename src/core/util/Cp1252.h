#pragma once
// Lyric and text bytes of MIDI files are 8-bit Windows-1252; inside the program all text is UTF-8.
// These convert at that boundary and count characters (code points) where columns matter.
#include <cstddef>
#include <string>
#include <string_view>

namespace lv {

// Every byte maps to one code point; the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value.
std::string Cp1252ToUtf8(std::string_view bytes);

// Code points that Windows-1252 cannot hold become '?'; malformed UTF-8 bytes become '?' as well.
std::string Utf8ToCp1252(std::string_view text);

// The offset of the first byte beyond ASCII (0x80 or more); npos when the text is plain ASCII.
std::size_t FirstNonAscii(std::string_view text);

// Number of code points; a malformed byte counts as one.
std::size_t Utf8Length(std::string_view text);

// Columns the text takes in a fixed-pitch view: East Asian wide and full-width characters take
// two, combining marks none, every other character one. Chord lines are aligned by this, so a
// chord stays over its syllable in Chinese, Japanese and Korean lyrics too.
std::size_t Utf8DisplayWidth(std::string_view text);
// The columns of one character by the same rule: 0, 1 or 2.
int CodePointColumns(char32_t cp);

// Byte offset of the code point with the given index (text.size() when past the end).
std::size_t Utf8Offset(std::string_view text, std::size_t codePointIndex);

// Decodes the code point at byte offset i and advances i; malformed bytes yield U+FFFD.
char32_t Utf8Next(std::string_view text, std::size_t& i);

void AppendUtf8(std::string& out, char32_t cp);

} // namespace lv
