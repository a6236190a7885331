// Feeds arbitrary bytes through the whole open workflow: decoder, time map, XF chords,
// syllables or beat grid, page and the rebuilt lyrics track; where the strict read refuses the
// bytes, the tolerant read that the window offers next. Anything but a clean open or a reading
// error is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/SongDocument.h"
#include "song/MidiError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static lv::SongDocument doc;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        doc.OpenBytes("fuzz.mid", bytes);
        (void)doc.PageText();
        return 0;
    } catch (const lv::EMidiError&) {
    }
    try {
        doc.OpenBytes("fuzz.mid", bytes, lv::ReadMode::Tolerant);
        (void)doc.PageText();
    } catch (const lv::EMidiError&) {
    }
    return 0;
}
