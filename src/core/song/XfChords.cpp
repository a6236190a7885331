#include "song/XfChords.h"
#include "song/MidiVocabulary.h"

#include <array>

namespace lv {
namespace {

constexpr std::uint8_t kNoChord = 34;
constexpr std::uint8_t kNoName = 127;

// XF chord types 0-37; 34 ("no chord") has its own rule and no text here.
constexpr std::array<const char*, 38> kTypeTexts = {
    "",        "6",       "M7",     "M7(#11)", "9",      "M7(9)",  "6(9)",   "aug",
    "m",       "m6",      "m7",     "m7(b5)",  "m(9)",   "m7(9)",  "m7(11)", "mM7",
    "mM7(9)",  "dim",     "dim7",   "7",       "7sus4",  "7(b5)",  "7(9)",   "7(#11)",
    "7(13)",   "7(b9)",   "7(b13)", "7(#9)",   "M7aug",  "7aug",   "1+8",    "1+5",
    "sus4",    "sus2",    nullptr,  "M7(b5)",  "(b5)",   "mM7(b5)",
};

constexpr std::array<const char*, 8> kLetters = {"C", "C", "D", "E", "F", "G", "A", "B"};

// The high nibble of a root or bass byte: 0 triple flat ... 3 natural ... 6 triple sharp.
const char* Accidental(std::uint8_t tone)
{
    switch (tone >> 4) {
    case 0: return "bbb";
    case 1: return "bb";
    case 2: return "b";
    case 4: return "#";
    case 5: return "##";
    case 6: return "###";
    default: return "";
    }
}

// Bit 3 set means no valid letter; the root then falls back to C.
std::string RootText(std::uint8_t tone)
{
    const std::uint8_t letter = tone & 0x0F;
    std::string text = (tone & 0x08) ? "C" : kLetters[letter & 0x07];
    return text + Accidental(tone);
}

// The bass has no fallback letter: 0x7F (no bass) and a zero letter add no letter at all.
std::string BassText(std::uint8_t tone, std::uint8_t type)
{
    std::string text;
    const std::uint8_t letter = tone & 0x0F;
    if (!(tone & 0x08) && letter != 0)
        text = kLetters[letter];
    text += Accidental(tone);
    // Types without text (major, no chord, no name) add nothing to the bass.
    if (const char* typeText = XFChordTypeText(type))
        text += typeText;
    return text;
}

} // namespace

bool IsXFChordEvent(const TypMidiEvent& event)
{
    return midi::IsMeta(event, midi::kMetaSequencerSpecific) && event.DLength == 7 &&
           event.Meta.size() >= 7 && static_cast<std::uint8_t>(event.Meta[0]) == 0x43 &&
           static_cast<std::uint8_t>(event.Meta[1]) == 0x7B &&
           static_cast<std::uint8_t>(event.Meta[2]) == 0x01;
}

const char* XFChordTypeText(std::uint8_t chordType)
{
    return chordType < kTypeTexts.size() ? kTypeTexts[chordType] : nullptr;
}

std::string XFChordName(std::uint8_t chordTone, std::uint8_t chordValue, std::uint8_t bassTone,
                        std::uint8_t bassValue)
{
    std::string name;
    if (chordValue == kNoChord) {
        name = "cc";
    } else if (chordValue != kNoName) {
        name = RootText(chordTone);
        const char* typeText = XFChordTypeText(chordValue);
        name += typeText ? typeText : "???";
    }

    if (name != "cc" && (bassTone != chordTone || bassValue != chordValue)) {
        const std::string bass = BassText(bassTone, bassValue);
        if (!bass.empty())
            return name + "/" + bass;
    }
    return name;
}

void DecodeXFChords(Song& song)
{
    if (song.XF_ChordsArrElm <= 5 || song.XF_TrackNb < 0 ||
        song.XF_TrackNb >= static_cast<std::int32_t>(song.MidiTrack.size()))
        return;

    const std::vector<TypMidiEvent>& events = song.MidiTrack[song.XF_TrackNb].Events;
    song.XF_ChordsArray.assign(static_cast<std::size_t>(song.XF_ChordsArrElm), TXF_Chords{});
    std::size_t filled = 0;
    // The last event is the track's end; the counted number bounds the list.
    for (std::size_t i = 0; i + 1 < events.size() && filled < song.XF_ChordsArray.size(); ++i) {
        const TypMidiEvent& event = events[i];
        if (!IsXFChordEvent(event))
            continue;
        TXF_Chords& chord = song.XF_ChordsArray[filled++];
        chord.ChordTone = static_cast<std::uint8_t>(event.Meta[3]);
        chord.ChordValue = static_cast<std::uint8_t>(event.Meta[4]);
        chord.BassTone = static_cast<std::uint8_t>(event.Meta[5]);
        chord.BassValue = static_cast<std::uint8_t>(event.Meta[6]);
        chord.Position = event.Position;
    }
    song.XF_ChordsArray.resize(filled);
    song.XF_ChordsArrElm = static_cast<std::int32_t>(filled);
    for (TXF_Chords& chord : song.XF_ChordsArray)
        chord.ChordName =
            XFChordName(chord.ChordTone, chord.ChordValue, chord.BassTone, chord.BassValue);
}

} // namespace lv
