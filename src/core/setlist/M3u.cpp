#include "setlist/M3u.h"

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

std::string PercentDecoded(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = HexValue(s[i + 1]);
            const int lo = HexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Lists from older players are often in the Windows code page rather than UTF-8.
bool IsUtf8(std::string_view text)
{
    return FirstNonAscii(text) == std::string_view::npos || IsMultiByteUtf8(text);
}

std::string OneLine(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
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
    return PercentDecoded(rest);
}

std::vector<SetListEntry> ParseM3u(std::string_view bytes, const std::string& listFolder)
{
    std::string converted;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    else if (!IsUtf8(bytes)) {
        converted = Cp1252ToUtf8(bytes);
        bytes = converted;
    }

    std::vector<SetListEntry> entries;
    std::string title; // of the next path, from its #EXTINF line
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = Trim(bytes.substr(start, end - start));
        start = end + 1;
        if (line.empty())
            continue;
        if (line.front() == '#') {
            if (StartsWithNoCase(line, "#EXTINF:")) {
                const std::size_t comma = line.find(',');
                title = comma == std::string_view::npos ? std::string() : std::string(Trim(line.substr(comma + 1)));
            }
            continue;
        }
        std::string path;
        if (StartsWithNoCase(line, "file:")) {
            path = FileUrlToPath(line);
        } else if (!IsUrl(line)) {
            const fs::path p = FsPath(std::string(line));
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
        text += "#EXTINF:-1," + OneLine(e.Title.empty() ? SetListTitle(e.Path) : e.Title) + "\n";
        text += OneLine(e.Path) + "\n";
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
