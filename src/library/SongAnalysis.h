#pragma once
// One song file read for the index: the open workflow the window runs, then what the library
// keeps of it. Runs on a scan's worker threads: every call works on its own song.
#include <string>

#include "document/OpenWorkflow.h"
#include "library/SongRecord.h"
#include "lyrics/ChordLines.h"
#include "song/PatchTables.h"
#include "song/Song.h"

namespace lv::library {

// `options` are the user's settings for opening songs (language, encoding, karaoke marks, chord
// lines). Never throws for a damaged file: the record is marked failed, with the reading error
// as its reason and the file name as its title.
SongRecord AnalyseSong(const SongFile& file, const std::string& bytes, const PatchTables& patches,
                       const OpenOptions& options);

// The record of a file that could not be read: the file name as its title, and the reason.
SongRecord FailedRecord(const SongFile& file, std::string error);

// The words as the page shows them, line by line, without chord lines and without the blank
// lines they leave; "\n" between lines.
std::string LyricsWithoutChords(const Song& song, const ChordLineRules& rules);

// MIDI channels with at least one sounding note.
int ChannelsWithNotes(const Song& song);

} // namespace lv::library
