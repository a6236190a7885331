#pragma once
// The song in memory: one event list per file track plus the lyrics track, and the arrays
// extracted from the events while the file is read (tempo, time signatures, time map,
// syllables, XF chords, per-channel sounds).
//
// Threading: built and changed on the GUI thread only. The player reads the event lists
// while it plays; whoever changes a list (the lyrics track rebuild) stops or locks the
// player first.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lv {

// One stored event. Lists are vectors; an event's identity is its index in its track.
// The fields are ordered to pack the record into 56 bytes: a long song holds millions of them.
struct TypMidiEvent {
    std::int32_t Position = 0;     // song position in ticks
    std::int32_t TimePosition = 0; // milliseconds
    std::int32_t DLength = 0;      // channel: message length incl. status; meta/sysex: data length
    std::int16_t MType = 0;        // meta type, -1 for channel messages and sysex
    std::uint8_t Command = 0;      // 0x80-0xEF channel message, 0xF0 system exclusive, 0xFF meta
    std::uint8_t DType = 0;        // 1 channel message, 2 meta or system exclusive
    std::array<std::uint8_t, 2> Value{};
    std::array<std::uint8_t, 2> ValueOrg{};
    bool Hidden = false;
    std::string Meta;              // raw data bytes of meta and sysex events (never converted)
};

// Index of an event in a track list; -1 stands for "no event" (a null pointer).
using EventIndex = std::int32_t;

struct TMyTrack {
    std::int32_t TrkEventCounter = 0;
    std::vector<TypMidiEvent> Events; // head = placeholder, tail = end-of-track
    std::int32_t TrkLyricsCnt = 0;
    bool TrkOldLyrics = false;
    std::int16_t TrkPatchNumber = 0;
    EventIndex TrkPlayEvent = 0;      // the player's cursor

    // The first event (always a placeholder once read) and the last (end-of-track).
    EventIndex TrkFirstEvent() const { return Events.empty() ? -1 : 0; }
    EventIndex TrkLastEvent() const { return static_cast<EventIndex>(Events.size()) - 1; }
};

struct TTempo {
    std::int32_t OldTempoLongInt = 0;
    std::int32_t OriginalTempoLongint = 0;
    std::int32_t SongPosition = -1;
    std::uint16_t Tempo = 0;          // beats per minute, rounded
    std::int32_t TempoLongInt = 0;    // microseconds per quarter note
};

struct TTimeSign {
    std::uint8_t _32NotesInQNote = 0;
    std::uint8_t Denominator = 0;     // the real note value 2, 4, 8 ...
    std::uint8_t Numerator = 0;
    std::int32_t SongPosition = -1;
    std::uint8_t TicksInMClick = 0;
};

// One segment of the time map.
struct TTimeZone {
    std::uint16_t Measure = 0;
    std::uint8_t Beat = 0;
    std::uint16_t Ticks = 0;
    std::int32_t SongPosition = 0;
    std::uint8_t TS_Denominator = 0;
    std::uint8_t TS_Numerator = 0;
    std::uint16_t Tempo = 0;
    float TempoComp = 0.0f;           // milliseconds per tick
    std::int32_t TempoLongInt = 0;
    std::int32_t Time = 0;            // milliseconds at the segment start
};

// One piece of the syllable array; a piece that is exactly "\r" is a line break.
struct THyphens {
    std::int32_t ChordLineIdx = 0;
    std::string MTC;
    std::int32_t SongPosition = 0;
    std::string Text;                 // UTF-8
    std::int32_t TimePosition = 0;
    std::int32_t UndoSongPosition = 0;
    std::int32_t UVertLine = 0;
    bool XInsertBeatLyric = false;
};

// One decoded XF chord event.
struct TXF_Chords {
    std::uint8_t BassTone = 0;
    std::uint8_t BassValue = 0;
    std::uint8_t ChordTone = 0;
    std::uint8_t ChordValue = 0;
    std::string ChordName;
    std::int32_t Position = 0;
};

// The "@" header lines of a karaoke (.kar) text track, decoded.
struct KaraokeInfo {
    std::int32_t Track = -1;          // the file track holding the karaoke texts; -1: none
    std::vector<std::string> Title;   // "@T" lines: title, artist, ... in file order
    std::vector<std::string> Info;    // "@I" lines
    std::string Language;             // the first "@L" line
};

// Characters at the start of a lyric that mark lines instead of being sung.
struct LyricMarks {
    bool BackslashParagraph = false;  // "\" starts a paragraph (an empty line before it)
    bool AngleLine = false;           // "<" starts a line, like "/"
    bool AngleParagraph = false;      // "<" starts a paragraph (the page mark of XF karaoke words)
};

// A chunk after the track chunks that a save carries on as it came (the XF information header
// and karaoke chunks): its four-letter tag and its data, without tag and length.
struct KeptChunk {
    std::string Tag;
    std::string Data;
};

// What a tolerant read found damaged and left out, where it lies in the file.
enum class DamageKind : std::uint8_t {
    ChunkPastEnd,  // a track chunk's length runs past the end of the file
    ChunkLength,   // a track chunk's length does not fit its events
    CutShort,      // a track breaks off inside an event
    BadEvent,      // an event the reader cannot read; the rest of its track is left out
    Junk,          // bytes between chunks that belong to no track (Extent of them)
    MissingTracks, // the file ends before this track and the Extent - 1 after it
    NoEndOfTrack,  // a track whose chunk length was wrong ends without its end-of-track event
};

struct SongDamage {
    std::int32_t Track = 0;   // index of the file track (0 = the first)
    std::int64_t Offset = 0;  // byte offset in the file
    DamageKind Kind = DamageKind::BadEvent;
    std::int64_t Extent = 0;  // bytes skipped (Junk) or tracks missing (MissingTracks)
    bool operator==(const SongDamage&) const = default;
};

// Where the key-signature event in force lives.
struct EventRef {
    std::int32_t Track = -1;
    EventIndex Index = -1;
    bool Valid() const { return Track >= 0 && Index >= 0; }
};

struct Song {
    std::string MidiFileName;
    bool MidiFileLoaded = false;

    std::uint8_t MidiFileFormat = 0;
    std::uint16_t NumberOfSourceTracks = 0;
    std::uint16_t SourceTimeBase = 0;
    std::vector<TMyTrack> MidiTrack; // N file tracks + the lyrics track at index N
    std::vector<KeptChunk> KeptChunks;
    // Filled by a tolerant read of a damaged file: the song is what could be read around it.
    std::vector<SongDamage> Damages;
    bool Repaired() const { return !Damages.empty(); }

    std::int32_t MaxSongPosition = 0;
    std::int32_t MaxSongPositionMeasure = 0;

    std::vector<TTempo> TempoArray;
    std::int32_t TempoArrayElements = 0;
    std::int32_t TempoArrayCounter = 0;

    std::vector<TTimeSign> TimeSignature;
    std::int32_t TimeSignElements = 0;
    std::int32_t TimeSignCounter = 0;

    std::vector<TTimeZone> TimeZone;  // TimeZoneElements + 1 entries
    std::int32_t TimeZoneElements = 0;
    std::int32_t TimeZoneCounter = 0;
    std::int32_t CurrentTimeZone = 0;
    std::uint16_t CurrentTempo = 0;
    std::int32_t MTB_Length = 0;      // tick digits of the time base
    std::int32_t SongLength = 0;      // milliseconds (the player's song length)

    // How the lyric bytes are read and written back: an encoding name (see TextCodec) and the
    // line marks honoured. The open workflow decides both before the syllables are built.
    std::string LyricsEncoding = "WINDOWS-1252";
    LyricMarks Marks;
    KaraokeInfo Karaoke;

    std::vector<THyphens> HyphenArray; // HyphenArrayElements + 1 entries once built
    std::int32_t HyphenArrayElements = 0;
    std::int32_t HyphenArrayCounter = 0;
    std::vector<THyphens> BackupHyphenArray;
    std::int32_t BackupHyphenArrayElements = 0;
    std::int32_t CurrentHyphen = -1;
    bool TextChanged = false;

    std::vector<TXF_Chords> XF_ChordsArray;
    std::int32_t XF_ChordsArrElm = 0;
    bool XF_Present = false;
    std::int32_t XF_TrackNb = -1;

    EventRef KeySignEvent;
    bool YamahaFile = false;
    std::array<std::int32_t, 16> Ctrl00Arr{};
    std::array<std::int32_t, 16> Ctrl32Arr{};
    std::array<std::int32_t, 16> ProgChangeArr{};
    std::array<std::string, 16> ProgChangeNames{};
    std::array<bool, 16> BassOnChannel{};

    int LyricsTrackIndex() const { return static_cast<int>(MidiTrack.size()) - 1; }
    TMyTrack& LyricsTrack() { return MidiTrack.back(); }
    const TMyTrack& LyricsTrack() const { return MidiTrack.back(); }

    TypMidiEvent* KeySign()
    {
        return KeySignEvent.Valid() ? &MidiTrack[KeySignEvent.Track].Events[KeySignEvent.Index]
                                    : nullptr;
    }
    const TypMidiEvent* KeySign() const
    {
        return KeySignEvent.Valid() ? &MidiTrack[KeySignEvent.Track].Events[KeySignEvent.Index]
                                    : nullptr;
    }
};

// Frees the current song's lists and syllables (the tempo, time-signature, time-map and
// chord arrays are rebuilt by the next read).
void ClearMidiMemory(Song& song);

} // namespace lv
