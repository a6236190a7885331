#include "util/EncodingDetect.h"

#include <algorithm>
#include <array>
#include <memory>
#include <uchardet.h>

#include "util/Cp1252.h"
#include "util/TextEncoding.h"

namespace lv {
namespace {

// The code pages whose answer we trust; the detector's other answers (Mac code pages, rare
// ISO parts) are what it says when it guesses on a Western song.
constexpr std::array<std::string_view, 11> kTrusted = {
    "WINDOWS-1252", "WINDOWS-1250", "ISO-8859-2", "WINDOWS-1251", "KOI8-R", "WINDOWS-1258",
    "SHIFT_JIS",    "GB18030",      "BIG5",       "EUC-KR",       "UTF-8"};

constexpr std::array<std::string_view, 5> kSingleByte = {"WINDOWS-1250", "ISO-8859-2", "WINDOWS-1251",
                                                         "KOI8-R", "WINDOWS-1258"};

// A verse or two is enough for the detector to judge a song, and it costs some 75 microseconds
// a kilobyte: feeding it a whole long song would add more to opening it than all the rest.
constexpr std::size_t kSampleBytes = 1024;

bool Contains(const auto& list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::string AskDetector(std::string_view bytes)
{
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0)
        return {};
    uchardet_data_end(detector.get());
    const char* name = uchardet_get_charset(detector.get());
    return name ? std::string(name) : std::string();
}

// The bytes read in `encoding` without a replaced sequence or a C1 control.
bool ReadsCleanly(std::string_view bytes, const std::string& encoding)
{
    TextCodec codec(encoding);
    const std::string text = codec.Decode(bytes);
    const bool singleByte = Contains(kSingleByte, encoding);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = Utf8Next(text, i);
        if (cp == 0xFFFD || (singleByte && cp >= 0x80 && cp <= 0x9F))
            return false;
    }
    return true;
}

// What the detector reads: a kilobyte from the word that holds the first byte beyond ASCII (the
// first verses of a long song may be plain English), ending at a blank or a line end. No
// character of the encodings we trust has a blank or a line end inside it, so none is cut.
std::string_view DetectorSample(std::string_view bytes)
{
    const std::size_t first = FirstNonAscii(bytes);
    const std::size_t wordStart =
        first == 0 || first == std::string_view::npos ? std::string_view::npos : bytes.find_last_of(" \r\n", first - 1);
    std::string_view sample = bytes.substr(wordStart == std::string_view::npos ? 0 : wordStart + 1);
    if (sample.size() > kSampleBytes) {
        sample = sample.substr(0, kSampleBytes);
        const std::size_t end = sample.find_last_of(" \r\n");
        if (end != std::string_view::npos && end > 0)
            sample = sample.substr(0, end);
    }
    return sample;
}

} // namespace

bool IsMultiByteUtf8(std::string_view bytes)
{
    bool multi = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) { // most lyrics are mostly ASCII
            ++i;
            continue;
        }
        const std::size_t start = i;
        const char32_t cp = Utf8Next(bytes, i);
        if (cp == 0xFFFD && !(i - start == 3 && bytes.substr(start, 3) == "\xEF\xBF\xBD"))
            return false;
        // Overlong forms and surrogates are not UTF-8 either.
        const std::size_t len = i - start;
        if ((len == 2 && cp < 0x80) || (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        multi = multi || len > 1;
    }
    return multi;
}

std::string DetectLyricsEncoding(std::string_view bytes)
{
    const std::string fallback(kWindows1252);
    if (FirstNonAscii(bytes) == std::string_view::npos)
        return fallback;
    if (IsMultiByteUtf8(bytes))
        return std::string(kUtf8);
    const std::string_view sample = DetectorSample(bytes);
    const std::string answer = CanonicalEncodingName(AskDetector(sample));
    if (answer.empty() || answer == kWindows1252 || answer == kUtf8 || !Contains(kTrusted, answer))
        return fallback;
    return ReadsCleanly(sample, answer) ? answer : fallback;
}

} // namespace lv
