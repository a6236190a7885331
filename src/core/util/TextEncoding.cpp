#include "util/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <iconv.h>

#include "util/Cp1252.h"

namespace lv {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

std::string Upper(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// Spellings users and detectors give for the encodings of lyrics, and the name we keep.
struct Alias {
    std::string_view from, to;
};
constexpr std::array<Alias, 14> kAliases = {{
    {"CP1252", "WINDOWS-1252"}, {"ISO-8859-1", "WINDOWS-1252"}, {"LATIN1", "WINDOWS-1252"},
    {"ISO-8859-15", "WINDOWS-1252"}, {"ASCII", "WINDOWS-1252"}, {"CP1250", "WINDOWS-1250"},
    {"CP1251", "WINDOWS-1251"}, {"CP1258", "WINDOWS-1258"}, {"UTF8", "UTF-8"},
    {"SJIS", "SHIFT_JIS"}, {"SHIFT-JIS", "SHIFT_JIS"}, {"GBK", "GB18030"}, {"GB2312", "GB18030"},
    {"BIG-5", "BIG5"},
}};

// Converts all of `in` with `cd`; what the converter refuses is replaced and skipped.
template <typename OnRefused>
std::string Run(iconv_t cd, std::string_view in, OnRefused onRefused)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(in.size() * 2 + 8);
    std::array<char, 1024> buf;
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    for (bool flushing = false;;) {
        char* dst = buf.data();
        std::size_t dstLeft = buf.size();
        const std::size_t r = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft)
                                       : iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        const int error = errno;
        out.append(buf.data(), buf.size() - dstLeft);
        if (r != static_cast<std::size_t>(-1)) {
            if (flushing)
                return out;
            flushing = true; // a decoder may still hold a letter waiting for its tone mark
            continue;
        }
        if (error == E2BIG)
            continue;
        // EILSEQ or EINVAL: an unconvertible or incomplete sequence at `src`. A letter the
        // converter still holds (waiting for a tone mark) comes first, so the replacement
        // stands where the refused bytes stood.
        dst = buf.data();
        dstLeft = buf.size();
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf.data(), buf.size() - dstLeft);
        const std::size_t skip = onRefused(out, std::string_view(src, srcLeft));
        src += skip;
        srcLeft -= skip;
    }
}

} // namespace

std::string CanonicalEncodingName(std::string_view name)
{
    std::string upper = Upper(name);
    for (const Alias& a : kAliases)
        if (upper == a.from)
            upper = std::string(a.to);
    if (upper == kWindows1252 || upper == kUtf8)
        return upper;
    const iconv_t cd = iconv_open("UTF-8", upper.c_str());
    if (cd == kNoConverter)
        return {};
    iconv_close(cd);
    return upper;
}

struct TextCodec::Converters {
    iconv_t toUtf8 = kNoConverter;
    iconv_t fromUtf8 = kNoConverter;
    ~Converters()
    {
        if (toUtf8 != kNoConverter)
            iconv_close(toUtf8);
        if (fromUtf8 != kNoConverter)
            iconv_close(fromUtf8);
    }
};

TextCodec::TextCodec(std::string_view encoding) : name_(CanonicalEncodingName(encoding))
{
    if (name_.empty())
        name_ = std::string(kWindows1252);
    if (name_ == kWindows1252 || name_ == kUtf8)
        return;
    conv_ = std::make_unique<Converters>();
    conv_->toUtf8 = iconv_open("UTF-8", name_.c_str());
    conv_->fromUtf8 = iconv_open(name_.c_str(), "UTF-8");
    if (conv_->toUtf8 == kNoConverter || conv_->fromUtf8 == kNoConverter) {
        conv_.reset();
        name_ = std::string(kWindows1252);
    }
}

TextCodec::~TextCodec() = default;

std::string TextCodec::Decode(std::string_view bytes)
{
    // Our own table, not the system's: it also keeps the five bytes Windows-1252 leaves
    // undefined, exactly as songs have always been read.
    if (!conv_ && name_ == kWindows1252)
        return Cp1252ToUtf8(bytes);
    if (!conv_) { // UTF-8: checked, malformed bytes replaced
        std::string out;
        out.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size();)
            AppendUtf8(out, Utf8Next(bytes, i));
        return out;
    }
    return Run(conv_->toUtf8, bytes, [](std::string& out, std::string_view) {
        AppendUtf8(out, 0xFFFD);
        return std::size_t{1};
    });
}

const std::string& TextCodec::Unreadable()
{
    if (unreadable_)
        return *unreadable_;
    unreadable_ = "?";
    if (!conv_ && name_ == kUtf8) {
        unreadable_ = "\xEF\xBF\xBD"; // U+FFFD itself
    } else if (conv_) {
        // A byte the encoding leaves undefined, which takes no letter after it along.
        for (int b = 0xFF; b >= 0x80; --b) {
            const std::string probe{static_cast<char>(b), 'a'};
            if (Decode(probe) == "\uFFFDa") {
                unreadable_ = std::string(1, static_cast<char>(b));
                break;
            }
        }
    }
    return *unreadable_;
}

std::string TextCodec::Encode(std::string_view text)
{
    if (!conv_ && name_ == kWindows1252)
        return Utf8ToCp1252(text);
    if (!conv_) {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size();) {
            const char32_t cp = Utf8Next(text, i);
            AppendUtf8(out, cp);
        }
        return out;
    }
    return Run(conv_->fromUtf8, text, [this](std::string& out, std::string_view rest) {
        std::size_t i = 0;
        const char32_t cp = Utf8Next(rest, i); // skip the whole character
        out += cp == 0xFFFD ? Unreadable() : std::string("?");
        return std::max<std::size_t>(i, 1);
    });
}

} // namespace lv
