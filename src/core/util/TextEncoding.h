#pragma once
// Lyric bytes of MIDI files come in whatever code page the author's computer used; inside the
// program all text is UTF-8. A TextCodec converts one song's lyric bytes at that boundary, both
// ways, so the words go back into the file in the encoding they came in.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lv {

// The encoding the program has always assumed, and the one every doubt falls back to.
inline constexpr std::string_view kWindows1252 = "WINDOWS-1252";
inline constexpr std::string_view kUtf8 = "UTF-8";

// The name in the form the program reports and stores ("windows-1251", "cp1251" and
// "Windows-1251" all give "WINDOWS-1251"; the Latin-1 names give Windows-1252, which holds
// Latin-1's letters). Empty when the system cannot convert the encoding.
std::string CanonicalEncodingName(std::string_view name);

class TextCodec {
public:
    // `encoding` in any spelling CanonicalEncodingName accepts; an unknown one converts as
    // Windows-1252.
    explicit TextCodec(std::string_view encoding);
    ~TextCodec();
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    const std::string& Name() const { return name_; }

    // Bytes to UTF-8. Combining tone marks that follow their letter (Windows-1258) come out
    // composed. A byte sequence the encoding does not define becomes U+FFFD.
    std::string Decode(std::string_view bytes);

    // UTF-8 to bytes; a character the encoding cannot hold becomes '?'. U+FFFD, which stands for
    // bytes the encoding did not define, goes back as such bytes where the encoding has some, so
    // it reads as U+FFFD again.
    std::string Encode(std::string_view text);

private:
    // The bytes written for U+FFFD.
    const std::string& Unreadable();

    struct Converters;
    std::string name_;
    std::unique_ptr<Converters> conv_;
    std::optional<std::string> unreadable_;
};

} // namespace lv
