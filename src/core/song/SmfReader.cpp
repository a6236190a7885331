/*
 * Holds the decoder's first-pass checks: the user text for a broken structure, the guarded sum of
 * delta times, and ScanEvent. ScanEvent reads one event through a Reader and advances a
 * TrackState. It keeps running status and the track position in that state between calls, so one
 * track's events must be scanned in order with one state. It reports a meta type and length only
 * for meta events.
 */
#include "song/SmfReader.h"
#include "song/MidiVocabulary.h"

#include <limits>

namespace lv::smf {
namespace {

// Song positions beyond this would overflow the time map's "end + 1" segments.
constexpr std::int64_t kMaxPosition = std::numeric_limits<std::int32_t>::max() - 16;

// These are the meta types the first pass lets through besides tempo, time signature and
// end-of-track; ScanEvent fails on any other type.
bool SkippedMetaType(std::uint8_t type)
{
    return type <= 0x09 || type == 0x20 || type == midi::kMetaPort || type == 0x54 ||
           type == midi::kMetaKeySignature || type == midi::kMetaSequencerSpecific;
}

} // namespace

std::string StructureError(Language lang)
{
    return Pick(lang, "Fehler in der MidiDatei!", "Error in midi file!");
}

std::int32_t AddDelta(std::int64_t& position, std::uint32_t delta, Language lang)
{
    // The sum is taken in 64 bits, so a huge delta cannot wrap before the check; kMaxPosition plus
    // one tick throws.
    position += delta;
    if (position > kMaxPosition)
        throw EMidiError(Pick(lang, "Fehler in der MidiDatei: Song zu lang!",
                              "Error in midi file: song too long!"));
    return static_cast<std::int32_t>(position);
}

ScannedEvent ScanEvent(Reader& r, TrackState& state, const DecodeOptions& opt, bool checkValue1)
{
    const Language lang = opt.CurrLanguage;
    ScannedEvent e;
    e.Position = AddDelta(state.position, r.Vlq(), lang);
    const std::uint8_t b = r.Byte();
    // A data byte here means running status supplies the command and this byte was its first data
    // byte, so at most one more is read.
    if (b < 0x80) {
        if (state.running == 0)
            throw EMidiError(Pick(lang, "Fehler in der MidiDatei!", "Error in midifile!"));
        if (midi::HasTwoDataBytes(state.running))
            r.Byte();
    } else if (b < 0xF0) {
        const std::uint8_t d1 = r.Byte();
        if (midi::HasTwoDataBytes(b))
            r.Byte();
        state.running = b;
        if (checkValue1 && d1 > 127)
            throw EMidiError(StructureError(lang));
    } else if (b == 0xF0 || b == 0xF7) {
        // With PrevCommandMode 0, system and meta events cancel running status, so a following
        // data byte fails; otherwise the last channel command carries over.
        if (opt.PrevCommandMode == 0)
            state.running = 0;
        r.Take(r.Vlq());
    } else if (b >= 0xF8 && b <= 0xFC) {
        if (opt.PrevCommandMode == 0)
            state.running = 0;
    } else if (b == 0xFF) {
        if (opt.PrevCommandMode == 0)
            state.running = 0;
        const std::uint8_t type = r.Byte();
        const std::uint32_t length = r.Vlq();
        if (type == midi::kMetaEndOfTrack) {
            if (length != 0)
                throw EMidiError(StructureError(lang));
        } else if (!SkippedMetaType(type) && type != midi::kMetaTempo && type != midi::kMetaTimeSignature) {
            throw EMidiError(StructureError(lang));
        }
        r.Take(length);
        e.MetaType = type;
        e.Length = length;
    } else {
        throw EMidiError(StructureError(lang)); // 0xF1-0xF6, 0xFD, 0xFE
    }
    return e;
}

} // namespace lv::smf
