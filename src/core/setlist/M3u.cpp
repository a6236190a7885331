#include "setlist/M3u.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "util/Cp1252.h"
#include "util/EncodingDetect.h"

namespace lv {

namespace {

namespace fs = std::filesystem;

fs::path FsPath(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8Of(const fs::path& p)
{
    const std::u8string s = p.u8string();
    return {s.begin(), s.end()};
}

std::string_view Trim(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// "http://", "rtsp://" ...: a scheme of two or more letters before "://". One letter is a
// Windows drive ("C:\...").
bool IsUrl(std::string_view s)
{
    const std::size_t colon = s.find("://");
    if (colon == std::string_view::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = s[i];
        const bool ok = std::isalpha(static_cast<unsigned char>(c))
                        || (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return false;
    }
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

const char kHex[] = "0123456789ABCDEF";

void AppendEscape(std::string& out, unsigned char c)
{
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// A control character has no place in a path that is shown, stored in the settings (whose list
// of songs is joined with tabs) or handed to the system (which ends a path at a NUL): escapes of
// them stay as written, like a broken escape, and a raw one is kept as its escape text.
std::string PercentDecoded(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = HexValue(s[i + 1]);
            const int lo = HexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0 && !IsControl(static_cast<unsigned char>(hi * 16 + lo))) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::string ControlsEscaped(std::string_view s)
{
    std::string out;
    for (const char c : s) {
        if (IsControl(static_cast<unsigned char>(c)))
            AppendEscape(out, static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out;
}

// Lists from older players are often in the Windows code page rather than UTF-8, and a list
// that several programs wrote to holds both: each line is read in the encoding it is valid in.
bool IsUtf8(std::string_view text)
{
    return FirstNonAscii(text) == std::string_view::npos || IsMultiByteUtf8(text);
}

std::string Utf8Line(std::string_view bytes) { return IsUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes); }

std::string OneLine(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

// A path written as it is reads back as itself: no blanks at the ends (lines are trimmed), no
// comment mark, nothing a reader takes for a URL, no line end or other control character, and
// UTF-8 (another line would be read in the Windows code page).
bool ReadsBackPlain(std::string_view path)
{
    const auto control = [](char c) { return IsControl(static_cast<unsigned char>(c)); };
    return !path.empty() && Trim(path) == path && path.front() != '#' && !StartsWithNoCase(path, "file:")
           && !IsUrl(path) && std::none_of(path.begin(), path.end(), control) && IsUtf8(path);
}

// An absolute path that would not read back plain goes into the list as a file:// URL, with the
// characters escaped that a reader would lose or take for the URL's own.
std::string PathLine(const std::string& path)
{
    if (ReadsBackPlain(path) || path.empty() || path.front() != '/')
        return OneLine(path);
    std::string url = "file://";
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '%' || c == '#' || c == '?')
            AppendEscape(url, u);
        else
            url += c;
    }
    return url;
}

// The title line of an entry; none where the reader would take the title from the path anyway
// and a written one would not read back the same (blanks at its ends, a line end).
std::optional<std::string> TitleLine(const SetListEntry& e)
{
    const std::string fromPath = SetListTitle(e.Path);
    const std::string& title = e.Title.empty() ? fromPath : e.Title;
    const bool readsBack = Trim(title) == title && title.find_first_of("\r\n") == std::string::npos;
    if (!readsBack && title == fromPath)
        return std::nullopt;
    return "#EXTINF:-1," + OneLine(title);
}

} // namespace

std::string FileUrlToPath(std::string_view url)
{
    if (!StartsWithNoCase(url, "file://"))
        return {};
    std::string_view rest = url.substr(7);
    if (StartsWithNoCase(rest, "localhost/"))
        rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/')
        return {}; // a file on another host
    // Escaped bytes are UTF-8 by the URL rules; older programs escaped their code page's bytes.
    return ControlsEscaped(Utf8Line(PercentDecoded(rest)));
}

std::vector<SetListEntry> ParseM3u(std::string_view bytes, const std::string& listFolder)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);

    std::vector<SetListEntry> entries;
    std::string title; // of the next path, from its #EXTINF line
    std::size_t start = 0;
    while (start < bytes.size()) {
        // Lines end in LF, CR LF or, in lists from old Macs, CR alone.
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view raw = Trim(bytes.substr(start, end - start));
        start = end + 1;
        if (raw.empty())
            continue;
        if (raw.front() == '#') {
            if (StartsWithNoCase(raw, "#EXTINF:")) {
                const std::string line = Utf8Line(raw);
                const std::size_t comma = line.find(',');
                title = comma == std::string::npos ? std::string()
                                                   : std::string(Trim(std::string_view(line).substr(comma + 1)));
            }
            continue;
        }
        std::string path;
        if (StartsWithNoCase(raw, "file:")) {
            path = FileUrlToPath(raw);
            if (!path.empty())
                path = Utf8Of(FsPath(path).lexically_normal());
        } else if (!IsUrl(raw)) {
            const fs::path p = FsPath(ControlsEscaped(Utf8Line(raw)));
            path = Utf8Of(p.is_absolute() ? p.lexically_normal() : (FsPath(listFolder) / p).lexically_normal());
        }
        if (!path.empty())
            entries.push_back({path, title.empty() ? SetListTitle(path) : title});
        title.clear();
    }
    return entries;
}

std::string FormatM3u(const std::vector<SetListEntry>& entries)
{
    std::string text = "#EXTM3U\n";
    for (const SetListEntry& e : entries) {
        if (const auto titleLine = TitleLine(e))
            text += *titleLine + "\n";
        text += PathLine(e.Path) + "\n";
    }
    return text;
}

std::string SetListFileErrorText(const SetListFileError& error, Language lang)
{
    const std::string what = error.Writing
                                 ? Pick(lang, "Die Setliste kann nicht gespeichert werden: ", "Cannot save the set list: ")
                                 : Pick(lang, "Die Setliste kann nicht gelesen werden: ", "Cannot read the set list: ");
    return what + error.Path + (error.Reason.empty() ? std::string() : "\r" + error.Reason);
}

std::optional<SetListFileError> ReadM3uFile(const std::string& path, std::vector<SetListEntry>& entries)
{
    const fs::path p = FsPath(path);
    std::error_code ec;
    if (fs::is_directory(p, ec))
        return SetListFileError{false, path, std::generic_category().message(EISDIR)};
    errno = 0;
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return SetListFileError{false, path, errno ? std::generic_category().message(errno) : std::string()};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return SetListFileError{false, path, std::generic_category().message(EIO)};
    entries = ParseM3u(bytes, Utf8Of(fs::absolute(p, ec).parent_path()));
    return std::nullopt;
}

std::optional<SetListFileError> WriteM3uFile(const std::string& path, const std::vector<SetListEntry>& entries)
{
    std::vector<SetListEntry> absolute = entries;
    std::error_code ec;
    for (SetListEntry& e : absolute)
        if (const fs::path p = FsPath(e.Path); !p.is_absolute())
            e.Path = Utf8Of(fs::absolute(p, ec).lexically_normal());

    const fs::path target = FsPath(path);
    fs::path temporary = target;
    temporary += ".part";
    const auto failed = [&](int err) {
        fs::remove(temporary, ec);
        return SetListFileError{true, path, err ? std::generic_category().message(err) : std::string()};
    };
    {
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return failed(errno);
        const std::string text = FormatM3u(absolute);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out)
            return failed(errno ? errno : EIO);
    }
    fs::rename(temporary, target, ec);
    if (ec)
        return failed(ec.value());
    return std::nullopt;
}

} // namespace lv
