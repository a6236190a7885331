#pragma once
// Set lists as M3U files, the playlist form other players read too. Written as Extended M3U in
// UTF-8 ("#EXTM3U", then "#EXTINF:-1,<title>" and the absolute path for each song; a path that
// would not read back as itself, such as one ending in a blank, as a file:// URL). Read are
// plain and extended lists as people and other programs write them: comments, blank lines, LF,
// CRLF or CR line ends, a UTF-8 byte-order mark, each line in UTF-8 or the Windows code page,
// paths relative to the list's folder and file:// URLs. Entries that are URLs of another kind
// (streams) are left out; songs whose files are gone are kept. A path read from a list never
// holds a control character: where the list has one, the path holds its escape ("%09").
// Reading a written list gives the list that was written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setlist/SetList.h"
#include "util/Language.h"

namespace lv {

// The songs of a list file's text. `listFolder` is the folder relative paths start from.
std::vector<SetListEntry> ParseM3u(std::string_view text, const std::string& listFolder);

// The text of a list file for these songs (paths as given).
std::string FormatM3u(const std::vector<SetListEntry>& entries);

// A path of a file:// URL ("file:///home/a%20b.mid", "file://localhost/..."); empty when the
// text is no such URL or names another host.
std::string FileUrlToPath(std::string_view url);

// Why a list file could not be read or written.
struct SetListFileError {
    bool Writing = false;
    std::string Path;
    std::string Reason; // the system's words
};
std::string SetListFileErrorText(const SetListFileError& error, Language lang);

// Reads the list file at `path` into `entries`; an error (and `entries` untouched) when the file
// cannot be read.
std::optional<SetListFileError> ReadM3uFile(const std::string& path, std::vector<SetListEntry>& entries);

// Writes the list file; relative paths are made absolute first. The old file is replaced only
// once the new one is complete.
std::optional<SetListFileError> WriteM3uFile(const std::string& path, const std::vector<SetListEntry>& entries);

} // namespace lv
