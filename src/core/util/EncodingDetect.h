#pragma once
// Which encoding a song's lyric bytes are in, decided once per file from all of them together
// (the statistical detector reads a kilobyte of them, from the first word beyond ASCII on).
#include <string>
#include <string_view>

namespace lv {

// Pure ASCII and every doubt give Windows-1252, the encoding songs have always been read in.
// Valid UTF-8 with at least one multi-byte character is UTF-8. Otherwise the statistical
// detector is asked, and its answer is taken only when it names an encoding we convert and the
// bytes read cleanly in it: no undefined sequence, and for a single-byte code page no C1
// control character (real lyrics never hold one, while a Western song misjudged as Latin-2
// would). Returns a canonical name (see CanonicalEncodingName).
std::string DetectLyricsEncoding(std::string_view bytes);

// The bytes are valid UTF-8 and hold at least one multi-byte character.
bool IsMultiByteUtf8(std::string_view bytes);

} // namespace lv
