/*
 * Decodes a Standard MIDI File into the song's track lists in two passes over the same Reader.
 * FirstPass checks each chunk and counts events and track 0's tempo and time-signature events, so
 * that DecodeMidiData can size the lists and tables once. SecondPass then rereads from the first
 * track chunk, appending each event to its track (lyric events to the lyrics track) and filling
 * tempo and time-signature slots and the per-channel bank and program state. DecodeMidiData ends
 * every list with an end-of-track, marks the format-1 track with the most lyrics and names each
 * channel's voice.
 */
#include "song/MidiDecoder.h"
#include "song/MidiVocabulary.h"

#include <algorithm>
#include <cmath>

#include "song/MidiError.h"
#include "song/PatchTables.h"
#include "song/SmfReader.h"
#include "song/XfKaraoke.h"

namespace lv {
namespace {

using smf::AddDelta;
using smf::Reader;
using smf::StructureError;

struct ChunkBounds {
    std::size_t end = 0; // chunk start + 8 + length
};

// Reads a track chunk header and checks that the chunk lies inside the data.
ChunkBounds ReadChunkHeader(Reader& r, Language lang)
{
    // start is the offset of the "MTrk" tag, so start + 8 + length covers the 4-byte tag and the
    // 4-byte length too.
    const std::size_t start = r.Cursor();
    if (!r.Tag("MTrk"))
        throw EMidiError(Pick(lang, "Fehler im TrackHeader - 1!", "Error in TrackHeader - 1!"));
    const std::uint32_t length = r.Be32();
    // Comparing with the bytes left instead of adding length to the cursor keeps a length near
    // 2^32 from wrapping; a chunk running past the data goes to r.Truncated().
    if (length > r.Size() - r.Cursor())
        r.Truncated();
    return {start + 8 + length};
}

TypMidiEvent Placeholder(std::uint8_t mtype, std::int32_t dlength)
{
    // An empty meta event at position 0 whose DLength is set apart from its (empty) data.
    TypMidiEvent e = midi::MakeMetaEvent(0, mtype, {});
    e.DLength = dlength;
    return e;
}

// C flat, F flat, E sharp and B sharp of the keyboard chord message, in the XF root encoding.
std::uint8_t NormaliseXfNote(std::uint8_t b)
{
    switch (b) {
    case 0x21: return 0x37;
    case 0x24: return 0x33;
    case 0x43: return 0x34;
    case 0x47: return 0x31;
    default: return b;
    }
}

// Compares the first bytes of s as unsigned values; false when s is shorter than the prefix.
bool StartsWith(const std::string& s, std::initializer_list<std::uint8_t> prefix)
{
    if (s.size() < prefix.size())
        return false;
    std::size_t i = 0;
    for (std::uint8_t b : prefix)
        if (static_cast<std::uint8_t>(s[i++]) != b)
            return false;
    return true;
}

// Each row is a bank MSB, bank LSB and program triple that NameChannels treats as a bass voice.
constexpr std::array<std::array<int, 3>, 15> kBassVoices = {{
    {8, 0, 16}, {8, 0, 17}, {8, 0, 18}, {8, 0, 19}, {104, 3, 80}, {104, 17, 81}, {8, 1, 17},
    {8, 2, 17}, {8, 1, 18}, {8, 33, 16}, {8, 32, 19}, {8, 32, 17}, {8, 33, 17}, {8, 32, 18},
    {8, 32, 16},
}};

// First pass: checks the structure, measures the song, counts tempo/time-signature events of
// track 0 and the events of each track (to size the lists once).
void FirstPass(Reader& r, Song& song, const DecodeOptions& opt, std::vector<std::size_t>& eventCounts)
{
    const Language lang = opt.CurrLanguage;
    const int n = song.NumberOfSourceTracks;
    for (int t = 0; t < n; ++t) {
        const ChunkBounds chunk = ReadChunkHeader(r, lang);
        smf::TrackState state;
        std::size_t events = 0;
        // Events are scanned up to the chunk end from its header, which leaves the cursor at the
        // next chunk header.
        while (r.Cursor() < chunk.end) {
            const smf::ScannedEvent e = smf::ScanEvent(r, state, opt, false);
            song.MaxSongPosition = std::max(song.MaxSongPosition, e.Position);
            ++events;
            // Only track 0's tempo events of 3 data bytes and time signatures of 4 are counted,
            // the same ones SecondPass stores into slots.
            if (t == 0 && e.MetaType == midi::kMetaTempo && e.Length == 3)
                ++song.TempoArrayElements;
            if (t == 0 && e.MetaType == midi::kMetaTimeSignature && e.Length == 4)
                ++song.TimeSignElements;
        }
        eventCounts[t] = events;
    }
}

class SecondPass {
public:
    SecondPass(Reader& r, Song& song, const DecodeOptions& opt) : r_(r), song_(song), opt_(opt) {}

    void Track(int t)
    {
        const Language lang = opt_.CurrLanguage;
        const ChunkBounds chunk = ReadChunkHeader(r_, lang);
        // running holds the last channel status (0 for none); position is the absolute tick the
        // deltas add up to.
        std::uint8_t running = 0;
        std::int64_t position = 0;
        while (r_.Cursor() < chunk.end) {
            const std::int32_t pos = AddDelta(position, r_.Vlq(), lang);
            const std::uint8_t b = r_.Byte();
            if (b < 0x80) {
                // A data byte where a status is due reuses running status, and b is then the first
                // data byte; with no status seen yet the file is rejected.
                if (running == 0)
                    throw EMidiError(Pick(lang, "Fehler in der MidiDatei!", "Error in midifile!"));
                const std::uint8_t d2 = midi::HasTwoDataBytes(running) ? r_.Byte() : 0;
                Channel(t, pos, running, b, d2);
            } else if (b < 0xF0) {
                const std::uint8_t d1 = r_.Byte();
                const std::uint8_t d2 = midi::HasTwoDataBytes(b) ? r_.Byte() : 0;
                running = b;
                Channel(t, pos, b, d1, d2);
            } else if (b == 0xF0 || b == 0xF7) {
                // With PrevCommandMode 0, SysEx, real-time and meta events cancel running status;
                // otherwise it carries across them.
                if (opt_.PrevCommandMode == 0)
                    running = 0;
                const std::uint32_t length = r_.Vlq();
                const std::string_view data = r_.Take(length);
                // Only F0 messages with data are stored; F7 packets and empty messages are skipped
                // after their bytes are taken.
                if (b == 0xF0 && length > 0)
                    SysEx(t, pos, data);
            } else if (b >= 0xF8 && b <= 0xFC) {
                // Real-time bytes F8 to FC have no data and store nothing; any other status from
                // F1 up reaches the structure error.
                if (opt_.PrevCommandMode == 0)
                    running = 0;
            } else if (b == 0xFF) {
                if (opt_.PrevCommandMode == 0)
                    running = 0;
                const std::uint8_t type = r_.Byte();
                const std::uint32_t length = r_.Vlq();
                MetaEvent(t, pos, type, r_.Take(length));
            } else {
                throw EMidiError(StructureError(lang));
            }
        }
    }

private:
    // counted tells whether the event adds to TrkEventCounter; text metas and sequencer-specific
    // events are stored without counting.
    TypMidiEvent& Append(int track, bool counted)
    {
        TMyTrack& trk = song_.MidiTrack[track];
        trk.Events.emplace_back();
        if (counted)
            ++trk.TrkEventCounter;
        return trk.Events.back();
    }

    TypMidiEvent& AppendMeta(int track, bool counted, std::int32_t pos, std::uint8_t command,
                             std::int16_t mtype, std::string_view data)
    {
        TypMidiEvent& e = Append(track, counted);
        e.Command = command;
        e.DType = midi::kMetaOrSysExEvent;
        e.MType = mtype;
        e.DLength = static_cast<std::int32_t>(data.size());
        e.Position = pos;
        e.Meta.assign(data.data(), data.size());
        return e;
    }

    void Channel(int t, std::int32_t pos, std::uint8_t status, std::uint8_t d1, std::uint8_t d2)
    {
        std::uint8_t command = status;
        // A note-on with velocity 0 is stored as a note-off of the same channel with velocity 17.
        if (midi::Kind(status) == midi::kNoteOn && d2 == 0) {
            command = midi::Status(midi::kNoteOff, midi::ChannelOf(status));
            d2 = 17;
        }
        TypMidiEvent& e = Append(t, true);
        e.Command = command;
        e.DType = midi::kChannelEvent;
        e.MType = -1;
        e.DLength = midi::HasTwoDataBytes(status) ? 3 : 2;
        e.Position = pos;
        // Only an explicitly read data byte can exceed 127 here; under running status d1 is always
        // below 0x80. The message names the reader's cursor.
        if (d1 > 127) {
            const std::string at = std::to_string(r_.Cursor());
            const std::string v = std::to_string(d1);
            throw EMidiError(Pick(opt_.CurrLanguage,
                                  "Fehler im Midifile bei Position: " + at + "\rWert1 = " + v +
                                      "\rEs d\xC3\xBCrfte nicht gr\xC3\xB6\xC3\x9F" "er als 127 sein!",
                                  "Error in Midifile at position: " + at + "\rValue1 = " + v +
                                      "\rshouldn't be greater than 127!"));
        }
        // A second data byte above 127 is clamped: 64 for a note-off, 127 for anything else.
        if (d2 > 127)
            d2 = midi::Kind(command) == midi::kNoteOff ? 64 : 127;
        e.Value = e.ValueOrg = {d1, d2};

        const int ch = midi::ChannelOf(command);
        if (midi::Kind(command) == midi::kControlChange) {
            // Bank selects keep the first value seen per channel (the arrays start at -1); program
            // changes keep the last.
            if (d1 == midi::kCtrlBankSelectMsb && song_.Ctrl00Arr[ch] == -1)
                song_.Ctrl00Arr[ch] = d2;
            if (d1 == midi::kCtrlBankSelectLsb && song_.Ctrl32Arr[ch] == -1)
                song_.Ctrl32Arr[ch] = d2;
        } else if (midi::Kind(command) == midi::kProgramChange) {
            song_.ProgChangeArr[ch] = d1;
        }
    }

    void SysEx(int t, std::int32_t pos, std::string_view data)
    {
        TypMidiEvent& e = AppendMeta(t, true, pos, midi::kSysEx, -1, data);
        // An 8-byte SysEx with this prefix is rewritten in place as a 7-byte sequencer-specific
        // meta: bytes 1 and 2 give it the prefix MetaEvent recognises for chord events, and the
        // note bytes at 3 and 5 are normalised.
        if (e.DLength == 8 && StartsWith(e.Meta, {0x43, 0x7E, 0x02})) {
            // The keyboard's chord message carries what an XF chord event carries.
            e.Command = midi::kMeta;
            e.MType = midi::kMetaSequencerSpecific;
            e.DLength = 7;
            e.Meta.resize(7);
            e.Meta[1] = char(0x7B);
            e.Meta[2] = char(0x01);
            e.Meta[3] = static_cast<char>(NormaliseXfNote(static_cast<std::uint8_t>(e.Meta[3])));
            e.Meta[5] = static_cast<char>(NormaliseXfNote(static_cast<std::uint8_t>(e.Meta[5])));
            NoteXfChord(t);
        }
    }

    void NoteXfChord(int t)
    {
        song_.XF_Present = true;
        song_.XF_TrackNb = t;
        ++song_.XF_ChordsArrElm;
    }

    void MetaEvent(int t, std::int32_t pos, std::uint8_t type, std::string_view data)
    {
        const std::size_t len = data.size();
        auto bytes = [&](std::size_t i) { return static_cast<std::uint8_t>(data[i]); };
        if (type == midi::kMetaLyric) {
            if (len >= 1) {
                // Lyric events of any track go to the lyrics track; in format 1 the source track
                // also counts them, for the TrkOldLyrics choice later. Empty lyrics are dropped.
                AppendMeta(song_.LyricsTrackIndex(), true, pos, midi::kMeta, midi::kMetaLyric, data);
                ++song_.HyphenArrayElements;
                if (song_.MidiFileFormat == 1)
                    ++song_.MidiTrack[t].TrkLyricsCnt;
            }
        } else if (type <= 0x09) {
            // Other meta types up to 0x09 stay in their own track, uncounted.
            if (len >= 1)
                AppendMeta(t, false, pos, midi::kMeta, type, data);
        } else if (type == midi::kMetaTempo) {
            if (len == 3) {
                AppendMeta(t, true, pos, midi::kMeta, type, data);
                // Only as many tempo slots are filled as FirstPass counted, and only from track 0.
                if (t == 0 && song_.TempoArrayCounter < song_.TempoArrayElements) {
                    TTempo& slot = song_.TempoArray[song_.TempoArrayCounter++];
                    slot.SongPosition = pos;
                    // Microseconds per quarter note from three big-endian bytes, 0 taken as
                    // 500000; Tempo is the rounded BPM, so 500000 gives 60000000 / 500000 = 120.
                    std::int32_t us = bytes(0) * 65536 + bytes(1) * 256 + bytes(2);
                    if (us == 0)
                        us = 500000;
                    slot.TempoLongInt = slot.OriginalTempoLongint = slot.OldTempoLongInt = us;
                    slot.Tempo = static_cast<std::uint16_t>(
                        static_cast<std::int64_t>(std::nearbyint(60000000.0 / us)));
                }
            }
        } else if (type == 0x54) {
            if (len >= 1)
                AppendMeta(t, true, pos, midi::kMeta, type, data);
        } else if (type == midi::kMetaTimeSignature) {
            if (len == 4) {
                AppendMeta(t, true, pos, midi::kMeta, type, data);
                if (t == 0 && song_.TimeSignCounter < song_.TimeSignElements) {
                    TTimeSign& slot = song_.TimeSignature[song_.TimeSignCounter++];
                    slot.Numerator = bytes(0);
                    // The denominator byte is a power of two: 3 gives 8; an exponent of 8 or more
                    // gives 0.
                    slot.Denominator = bytes(1) < 8 ? static_cast<std::uint8_t>(1u << bytes(1)) : 0;
                    slot.TicksInMClick = bytes(2);
                    slot._32NotesInQNote = bytes(3);
                    slot.SongPosition = pos;
                }
            }
        } else if (type == midi::kMetaKeySignature) {
            if (len >= 1) {
                AppendMeta(t, true, pos, midi::kMeta, type, data);
                // KeySignEvent starts at track 0's empty key-signature placeholder (DLength 0), so
                // the first key signature read takes its place and later ones leave it.
                if (song_.KeySign()->DLength == 0)
                    song_.KeySignEvent = {t, song_.MidiTrack[t].TrkLastEvent()};
            }
        } else if (type == midi::kMetaSequencerSpecific) {
            if (len >= 1) {
                // Stored uncounted; a 7-byte event with the chord prefix is counted as an XF
                // chord.
                const TypMidiEvent& e = AppendMeta(t, false, pos, midi::kMeta, type, data);
                if (e.DLength == 7 && StartsWith(e.Meta, {0x43, 0x7B, 0x01}))
                    NoteXfChord(t);
            }
        }
        // 0x20, 0x21 and 0x2F are never stored: every list gets its own end-of-track.
    }

    Reader& r_;
    Song& song_;
    const DecodeOptions& opt_;
};

void NameChannels(Song& song, const PatchTables& patches)
{
    for (int n = 0; n < 16; ++n) {
        const std::int32_t msb = song.Ctrl00Arr[n];
        const std::int32_t lsb = song.Ctrl32Arr[n];
        const std::int32_t prog = song.ProgChangeArr[n];
        // An unset value of -1 becomes 255 through this cast.
        const auto b = [](std::int32_t v) { return static_cast<std::uint8_t>(v); };
        std::string name;
        // For a Yamaha file: bank MSB 127 takes a drum name; a channel missing either bank select
        // uses bank 0/0; otherwise the Tyros 4 table, then Tyros 3, then the general one, "-"
        // meaning not found.
        if (song.YamahaFile) {
            if (msb == 127) {
                name = patches.DrumName(b(msb), b(lsb), b(prog));
            } else if (msb == -1 || lsb == -1) {
                name = patches.PatchName(0, 0, b(prog));
            } else {
                name = patches.Tyros4PatchName(b(msb), b(lsb), b(prog));
                if (name == "-")
                    name = patches.Tyros3PatchName(b(msb), b(lsb), b(prog));
                if (name == "-")
                    name = patches.PatchName(b(msb), b(lsb), b(prog));
            }
        } else if (n == 9) {
            // Outside Yamaha files, channel 9 (the tenth) always takes a drum name.
            name = patches.DrumName(b(msb), b(lsb), b(prog));
        } else if (msb == -1 || lsb == -1) {
            name = patches.PatchName(0, 0, b(prog));
        } else {
            name = patches.PatchName(b(msb), b(lsb), b(prog));
        }
        song.ProgChangeNames[n] = name;

        // A program 32 to 39 or an exact match in kBassVoices marks bass; an unset program never
        // does.
        bool bass = prog >= 32 && prog <= 39;
        for (const auto& v : kBassVoices)
            bass = bass || (v[0] == msb && v[1] == lsb && v[2] == prog);
        song.BassOnChannel[n] = bass && prog != -1;
    }
}

} // namespace

void DecodeMidiData(std::string_view sourceData, Song& song, const PatchTables& patches,
                    const DecodeOptions& opt)
{
    const Language lang = opt.CurrLanguage;
    Reader r(sourceData, lang);

    // Step 0: per-channel state.
    for (int n = 0; n < 16; ++n) {
        // Reset before the header checks, so a file rejected there leaves these cleared.
        song.BassOnChannel[n] = false;
        song.Ctrl00Arr[n] = song.Ctrl32Arr[n] = song.ProgChangeArr[n] = -1;
        song.ProgChangeNames[n].clear();
    }

    // Header.
    if (sourceData.size() < 4 || !r.Tag("MThd"))
        throw EMidiError(Pick(lang, "Fehler im MidiDateiHeader - 1!", "Error in MidiDateiHeader - 1!"));
    // The header chunk's length must be exactly 6.
    if (sourceData.size() < 8 || r.Be32() != 6)
        throw EMidiError(Pick(lang, "Fehler im MidiDateiHeader - 2!", "Error in MidiDateiHeader - 2!"));
    song.MaxSongPosition = 0;
    // Only the low byte of the format word is kept, and a one-track file is treated as format 0
    // whatever it says.
    song.MidiFileFormat = static_cast<std::uint8_t>(r.Be16() & 0xFF);
    song.NumberOfSourceTracks = r.Be16();
    song.SourceTimeBase = r.Be16();
    if (song.NumberOfSourceTracks == 1)
        song.MidiFileFormat = 0;
    if (song.SourceTimeBase == 0)
        throw EMidiError(Pick(lang, "Fehler im MidiDateiHeader: Zeitbasis 0!",
                              "Error in MidiDateiHeader: time base 0!"));
    song.HyphenArrayElements = 0;
    song.TempoArrayElements = 0;
    song.TimeSignElements = 0;
    song.XF_ChordsArrElm = 0;
    song.XF_Present = false;
    song.XF_TrackNb = -1;

    // First pass. The track lists are allocated only after it, so a header that claims
    // many tracks in a tiny file costs nothing.
    const int n = song.NumberOfSourceTracks;
    // One count per file track, filled by FirstPass.
    std::vector<std::size_t> eventCounts(n);
    FirstPass(r, song, opt, eventCounts);

    // List heads.
    song.MidiTrack.assign(n + 1, TMyTrack{});
    for (int t = 0; t <= n; ++t) {
        TMyTrack& trk = song.MidiTrack[t];
        trk.Events.reserve((t < n ? eventCounts[t] : 0) + 2);
        trk.Events.push_back(t == 0 ? Placeholder(midi::kMetaKeySignature, 0) : Placeholder(midi::kMetaPort, 1));
        trk.TrkEventCounter = 1;
    }
    song.KeySignEvent = {0, 0};
    TypMidiEvent name = Placeholder(midi::kMetaTrackName, 6);
    name.Meta = "Lyrics";
    song.LyricsTrack().Events.push_back(name);
    // Each table gets at least one slot more than counted: no tempo event gives 2 slots, 3 events
    // give 4. The counters restart at 0 for SecondPass.
    song.TempoArrayElements = std::max(song.TempoArrayElements, 1) + 1;
    song.TimeSignElements = std::max(song.TimeSignElements, 1) + 1;
    song.TempoArray.assign(song.TempoArrayElements, TTempo{});
    song.TimeSignature.assign(song.TimeSignElements, TTimeSign{});
    song.TempoArrayCounter = 0;
    song.TimeSignCounter = 0;

    // Second pass.
    r.Seek(14);
    SecondPass pass(r, song, opt);
    for (int t = 0; t < n; ++t)
        pass.Track(t);
    // Chunks after the last track are read from where the tracks ended.
    song.KeptChunks = ReadXfChunks(sourceData, r.Cursor());
    song.Damages.clear();

    // Track ends.
    for (TMyTrack& trk : song.MidiTrack) {
        // Every list, the extra one too, ends with a counted end-of-track at the song's last tick.
        TypMidiEvent eot = Placeholder(midi::kMetaEndOfTrack, 0);
        eot.Position = song.MaxSongPosition;
        trk.Events.push_back(eot);
        ++trk.TrkEventCounter;
    }

    // The file track that carried the most lyrics.
    if (song.MidiFileFormat == 1) {
        int best = -1;
        // Ties keep the earlier track; a track without lyrics is never chosen.
        for (int t = 0; t < n; ++t)
            if (song.MidiTrack[t].TrkLyricsCnt > 0 &&
                (best < 0 || song.MidiTrack[t].TrkLyricsCnt > song.MidiTrack[best].TrkLyricsCnt))
                best = t;
        if (best >= 0)
            song.MidiTrack[best].TrkOldLyrics = true;
    }

    // A bank MSB of 127 on channel 9 (its first bank select) marks a Yamaha file; NameChannels
    // depends on this, so it is set first.
    song.YamahaFile = song.Ctrl00Arr[9] == 127;
    NameChannels(song, patches);
}

void CheckFileLength(std::string_view sourceData, Language lang)
{
    // Only the size is checked here: data under 24 bytes throws.
    if (sourceData.size() < 24)
        throw EMidiError(Pick(lang, "Fehler in der Mididatei: Datei zu kurz!",
                              "Error: midi file too short!"));
}

void ClearMidiMemory(Song& song)
{
    // Lists are emptied and their memory released, but MidiTrack keeps its number of lists.
    for (TMyTrack& trk : song.MidiTrack) {
        trk.Events.clear();
        trk.Events.shrink_to_fit();
        trk.TrkEventCounter = 0;
    }
    song.HyphenArray.clear();
    song.HyphenArrayElements = 0;
    // The song now counts as holding no loaded file.
    song.MidiFileLoaded = false;
}

} // namespace lv
