#pragma once
// The open workflow without its GUI steps, in its order: the too-short check, decoding, the
// source and encoding of the words, the time map and event times, the XF chords, the syllables
// or the beat grid with the page, the write-back into the lyrics track, the backup and the chord-line census, the player's cursors
// at the first events. The document, the test fixtures and the benchmarks all open songs here,
// so what they exercise is what the program runs.
#include <memory>
#include <string>

#include "lyrics/ChordLines.h"
#include "lyrics/LyricsText.h"
#include "song/PatchTables.h"
#include "song/Song.h"
#include "util/Language.h"

namespace lv {

struct OpenOptions {
    Language CurrLanguage = Language::English;
    std::int32_t PrevCommandMode = 1;
    ChordLineRules Rules = DefaultChordLineRules();
    std::string LyricsEncoding = "auto"; // or an encoding forced by the user
    bool KaraokeMarks = false;           // "\" and "<" in lyric events mark paragraphs and lines
    bool Tolerant = false;               // a damaged file opens with what can be read (Song::Damages)
};

struct OpenedSong {
    std::unique_ptr<Song> song; // MidiFileLoaded set
    LyricsOpenResult Text;
};

// `name` becomes MidiFileName (and the beat grid's credit line). Throws EMidiError.
OpenedSong OpenSongBytes(const std::string& name, const std::string& bytes, const PatchTables& patches,
                         const OpenOptions& options = {});

} // namespace lv
