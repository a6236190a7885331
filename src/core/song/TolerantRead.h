#pragma once
// Reading a damaged Standard MIDI File: where the strict read fails, what is whole is still read.
//
// The track chunks are found one after the other. A chunk whose length is trusted (it ends at
// the end of the file, or where the next track chunk starts, or it is the last track) is read as
// the strict read would read it. Otherwise its length is not believed: the track runs to its
// end-of-track event (or past it up to a declared end that lies inside the file) or to the next
// "MTrk" tag, whichever comes first. In every track the events
// are read until the first one that is cut short or cannot be read; that one and the rest of the
// track are left out, and the next track is looked for where the chunk (or the next tag) ends.
// Bytes where a track chunk should start are skipped up to the next "MTrk" tag. Every such place
// becomes a SongDamage. The whole events found are then read by the strict decoder, so a repaired
// song holds nothing a strict read of a whole file could not hold.
//
// Threading: any thread; touches only the song it is given.
#include <string_view>

#include "song/MidiDecoder.h"
#include "song/PatchTables.h"
#include "song/Song.h"

namespace lv {

// Reads a file as the open workflow asks: strictly, or with `opt.Tolerant` strictly first and, only
// where that fails, around the damage. Throws the strict read's EMidiError when there is nothing to
// open (a tolerant read too, when the header is damaged or not one track chunk was found).
void DecodeSong(std::string_view data, Song& song, const PatchTables& patches, const DecodeOptions& opt);

// Reads the whole events of a file the strict read refused into `song`, with song.Damages
// listing what was left out. False (and `song` unusable) when the header is damaged or not
// one track chunk was found: then there is nothing to open.
bool DecodeDamaged(std::string_view data, Song& song, const PatchTables& patches, const DecodeOptions& opt);

} // namespace lv
