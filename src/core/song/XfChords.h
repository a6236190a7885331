#pragma once
// XF chord events: the sequencer-specific meta event 43 7B 01 cr ct bn bt that Yamaha XF
// songs use to carry their chords, decoded into the song's XF chord list with printable names.
#include <cstdint>
#include <string>

#include "song/Song.h"

namespace lv {

// True for a stored XF chord event (meta 0x7F, 7 data bytes starting 43 7B 01).
bool IsXFChordEvent(const TypMidiEvent& event);

// The text of an XF chord type (1 "6", 19 "7", ...); "" for type 0 (major); nullptr for a
// type the XF numbering does not name (34 "no chord" and 127 "no name" are handled by
// XFChordName, not here).
const char* XFChordTypeText(std::uint8_t chordType);

// The printable name of one XF chord: root letter and accidental, type text, and "/" with the
// bass when the bass differs from the chord ("C", "C/E", "Bbm7", "cc" for no chord).
std::string XFChordName(std::uint8_t chordTone, std::uint8_t chordValue, std::uint8_t bassTone,
                        std::uint8_t bassValue);

// Fills XF_ChordsArray from the XF chord events of track XF_TrackNb when the decoder counted at
// least six of them; XF_ChordsArrElm becomes the number actually found there. Songs with fewer
// chords are left untouched (too few to offer an import from).
void DecodeXFChords(Song& song);

} // namespace lv
