// Feeds arbitrary bytes through the whole open workflow: decoder, time map, XF chords,
// syllables or beat grid, page and the rebuilt lyrics track. Anything but a clean open or a
// reading error is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/SongDocument.h"
#include "song/MidiError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static lv::SongDocument doc;
    try {
        doc.OpenBytes("fuzz.mid", std::string(reinterpret_cast<const char*>(data), size));
        (void)doc.PageText();
    } catch (const lv::EMidiError&) {
    }
    return 0;
}
