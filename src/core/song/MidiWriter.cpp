#include "song/MidiWriter.h"
#include "song/MidiVocabulary.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <climits>
#include <random>
#include <system_error>

#include "song/XfChords.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lv {
namespace {

constexpr std::size_t kMaxTracks = 0xFFFF;
constexpr const char* kLyricsName = "Lyrics";
constexpr const char* kChordsName = "Chords";

// One event to be written: a stored event or a handed-in chord.
struct Item {
    std::int32_t Position;
    const TypMidiEvent* Event;
    const XFChordEvent* Chord;
};

// One track of the file as a position-ordered list, plus the name written in front of it.
struct Stream {
    std::vector<Item> Items;
    const char* Name = nullptr;
};

bool IsTrackName(const TypMidiEvent& e, std::string_view name)
{
    return midi::IsMeta(e, midi::kMetaTrackName) && e.Meta == name;
}

// Which stored events go into the file. Placeholders (port prefix and key signature without
// data) and the end-of-track events are the reader's own; real-time and undefined system
// bytes have no place in a file.
bool Writable(const TypMidiEvent& e, bool dropXfChords)
{
    if (e.Command >= midi::kNoteOff && e.Command < midi::kSysEx)
        return true;
    if (e.Command == midi::kSysEx || e.Command == midi::kSysExEscape)
        return !e.Meta.empty();
    if (e.Command != midi::kMeta || e.MType < 0 || e.MType > 0x7F || e.MType == midi::kMetaEndOfTrack)
        return false;
    if ((e.MType == midi::kMetaPort || e.MType == midi::kMetaKeySignature) && e.Meta.empty())
        return false;
    return !(dropXfChords && IsXFChordEvent(e));
}

// A file track whose only event is a track name: the lyrics track (or chord track) that an
// earlier save wrote; the reader moved its content elsewhere. Writing it again would add one
// more empty track with every save.
bool OnlyEventIsName(const TMyTrack& track, std::string_view name, bool dropXfChords)
{
    int count = 0;
    bool named = false;
    for (const TypMidiEvent& e : track.Events) {
        if (!Writable(e, dropXfChords))
            continue;
        if (++count > 1)
            return false;
        named = IsTrackName(e, name);
    }
    return count == 1 && named;
}

void SortByPosition(std::vector<Item>& items)
{
    auto earlier = [](const Item& a, const Item& b) { return a.Position < b.Position; };
    if (!std::is_sorted(items.begin(), items.end(), earlier))
        std::stable_sort(items.begin(), items.end(), earlier);
}

Stream FromTrack(const TMyTrack& track, bool dropXfChords, bool skipLyricsName)
{
    Stream s;
    s.Items.reserve(track.Events.size());
    bool nameSkipped = false;
    for (const TypMidiEvent& e : track.Events) {
        if (!Writable(e, dropXfChords))
            continue;
        if (skipLyricsName && !nameSkipped && IsTrackName(e, kLyricsName)) {
            nameSkipped = true;
            continue;
        }
        s.Items.push_back({std::max<std::int32_t>(e.Position, 0), &e, nullptr});
    }
    SortByPosition(s.Items);
    return s;
}

// The tracks of the file in their order; format 0 merges them afterwards.
std::vector<Stream> PlanTracks(const Song& song, MidiSaveFormat format,
                               const std::vector<XFChordEvent>& chords)
{
    const bool merged = format == MidiSaveFormat::Format0;
    const bool newChords = !chords.empty();
    std::vector<Stream> streams;
    if (song.MidiTrack.empty())
        return streams;

    const std::size_t lyricsIndex = song.MidiTrack.size() - 1;
    for (std::size_t t = 0; t < lyricsIndex; ++t) {
        const TMyTrack& track = song.MidiTrack[t];
        // Track 0 always stays: it carries the tempo map the reader looks for there.
        if (t > 0 && (OnlyEventIsName(track, kLyricsName, newChords) ||
                      (newChords && OnlyEventIsName(track, kChordsName, true))))
            continue;
        streams.push_back(FromTrack(track, newChords, false));
    }

    if (newChords) {
        Stream s;
        if (!merged)
            s.Name = kChordsName;
        for (const XFChordEvent& chord : chords)
            s.Items.push_back({std::max<std::int32_t>(chord.Position, 0), nullptr, &chord});
        SortByPosition(s.Items);
        streams.push_back(std::move(s));
    }

    // The reader names the lyrics track itself; in a single merged track that name would come
    // back as one more event of track 0 with every save.
    const TMyTrack& lyrics = song.MidiTrack[lyricsIndex];
    Stream s = FromTrack(lyrics, newChords, merged);
    if (!merged && std::none_of(s.Items.begin(), s.Items.end(), [](const Item& i) {
            return i.Event && i.Event->Command == midi::kMeta && i.Event->MType == midi::kMetaTrackName;
        }))
        s.Name = kLyricsName;
    streams.push_back(std::move(s));
    return streams;
}

void PutBe(std::string& out, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutVlq(std::string& out, std::uint32_t value)
{
    char tmp[5];
    int n = 0;
    tmp[n++] = static_cast<char>(value & 0x7F);
    while (value >>= 7)
        tmp[n++] = static_cast<char>((value & 0x7F) | 0x80);
    while (n)
        out.push_back(tmp[--n]);
}

void PutMeta(std::string& out, int type, std::string_view data)
{
    out.push_back(static_cast<char>(0xFF));
    out.push_back(static_cast<char>(type));
    PutVlq(out, static_cast<std::uint32_t>(data.size()));
    out.append(data);
}

// The stored length fields are not trusted: the bytes written are the bytes held.
void PutEvent(std::string& out, const Item& item)
{
    if (item.Chord) {
        PutMeta(out, 0x7F,
                std::string_view(reinterpret_cast<const char*>(item.Chord->Data.data()),
                                 item.Chord->Data.size()));
        return;
    }
    const TypMidiEvent& e = *item.Event;
    if (e.Command < midi::kSysEx) {
        out.push_back(static_cast<char>(e.Command));
        out.push_back(static_cast<char>(e.Value[0] & 0x7F));
        if (midi::HasTwoDataBytes(e.Command))
            out.push_back(static_cast<char>(e.Value[1] & 0x7F));
    } else if (e.Command == midi::kMeta) {
        PutMeta(out, e.MType, e.Meta);
    } else { // system exclusive in its file form: F0, length, data (with the closing F7)
        out.push_back(static_cast<char>(e.Command));
        PutVlq(out, static_cast<std::uint32_t>(e.Meta.size()));
        out.append(e.Meta);
    }
}

class TrackWriter {
public:
    TrackWriter(std::string& out, std::int32_t songEnd) : out_(out), songEnd_(songEnd)
    {
        out_.append("MTrk");
        lengthAt_ = out_.size();
        out_.append(4, '\0');
    }

    void Name(const char* name)
    {
        PutVlq(out_, 0);
        PutMeta(out_, 0x03, name);
    }

    void Event(const Item& item)
    {
        PutVlq(out_, static_cast<std::uint32_t>(item.Position - last_));
        last_ = item.Position;
        PutEvent(out_, item);
    }

    void Finish()
    {
        PutVlq(out_, static_cast<std::uint32_t>(songEnd_ - last_));
        out_.append("\xFF\x2F\x00", 3);
        const std::size_t length = out_.size() - lengthAt_ - 4;
        for (int i = 0; i < 4; ++i)
            out_[lengthAt_ + i] = static_cast<char>((length >> (8 * (3 - i))) & 0xFF);
    }

private:
    std::string& out_;
    std::int32_t songEnd_;
    std::size_t lengthAt_ = 0;
    std::int32_t last_ = 0;
};

// The chunks the reader kept beside the tracks (the XF information and karaoke chunks) follow
// the tracks as they came.
void PutKeptChunks(std::string& out, const Song& song)
{
    for (const KeptChunk& chunk : song.KeptChunks) {
        out.append(chunk.Tag);
        PutBe(out, static_cast<std::uint32_t>(chunk.Data.size()), 4);
        out.append(chunk.Data);
    }
}

std::size_t EstimateBytes(const std::vector<Stream>& streams)
{
    std::size_t bytes = 14;
    for (const Stream& s : streams) {
        bytes += 8 + 4 + 16;
        for (const Item& i : s.Items)
            bytes += 5 + (i.Event ? i.Event->Meta.size() : 7);
    }
    return bytes;
}

} // namespace

std::optional<std::string> BuildMidiFile(const Song& song, MidiSaveFormat format,
                                         const std::vector<XFChordEvent>& chords)
{
    const std::vector<Stream> streams = PlanTracks(song, format, chords);
    const bool merged = format == MidiSaveFormat::Format0;
    const std::size_t trackCount = merged ? 1 : streams.size();
    if (trackCount > kMaxTracks)
        return std::nullopt;

    std::int32_t songEnd = std::max<std::int32_t>(song.MaxSongPosition, 0);
    for (const Stream& s : streams)
        if (!s.Items.empty())
            songEnd = std::max(songEnd, s.Items.back().Position);

    std::string out;
    out.reserve(EstimateBytes(streams));
    out.append("MThd", 4);
    PutBe(out, 6, 4);
    PutBe(out, merged ? 0 : 1, 2);
    PutBe(out, static_cast<std::uint32_t>(trackCount), 2);
    PutBe(out, song.SourceTimeBase, 2);

    if (!merged) {
        for (const Stream& s : streams) {
            TrackWriter track(out, songEnd);
            if (s.Name)
                track.Name(s.Name);
            for (const Item& item : s.Items)
                track.Event(item);
            track.Finish();
        }
        PutKeptChunks(out, song);
        return out;
    }

    // Merge: position by position, each position's events track by track. One sweep over the
    // streams per distinct position; songs on a beat grid have many events per position.
    std::vector<std::size_t> next(streams.size(), 0);
    std::int32_t position = INT32_MAX;
    for (const Stream& s : streams)
        if (!s.Items.empty())
            position = std::min(position, s.Items.front().Position);
    TrackWriter track(out, songEnd);
    bool more = std::any_of(streams.begin(), streams.end(),
                            [](const Stream& s) { return !s.Items.empty(); });
    while (more) {
        more = false;
        std::int32_t following = INT32_MAX;
        for (std::size_t s = 0; s < streams.size(); ++s) {
            const std::vector<Item>& items = streams[s].Items;
            std::size_t& i = next[s];
            while (i < items.size() && items[i].Position == position)
                track.Event(items[i++]);
            if (i < items.size()) {
                following = std::min(following, items[i].Position);
                more = true;
            }
        }
        position = following;
    }
    track.Finish();
    PutKeptChunks(out, song);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Saving without ever leaving a half-written file behind.

namespace {

namespace fs = std::filesystem;

fs::path PathFromUtf8(const std::string& text)
{
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string DisplayPath(const fs::path& path)
{
    const std::u8string s = path.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

MidiSaveStatus StatusOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return MidiSaveStatus::NoPermission;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return MidiSaveStatus::DiskFull;
    case ENOENT:
    case ENOTDIR:
        return MidiSaveStatus::FolderMissing;
    default:
        return MidiSaveStatus::WriteFailed;
    }
}

MidiSaveResult Failure(MidiSaveStatus status, const fs::path& target, bool targetExisted,
                       Language lang, int error = 0)
{
    std::string reason;
    switch (status) {
    case MidiSaveStatus::TooManyTracks:
        reason = Pick(lang, "Der Song hat mehr Spuren, als eine Midi-Datei aufnehmen kann.",
                      "The song has more tracks than a MIDI file can hold.");
        break;
    case MidiSaveStatus::FolderMissing:
        reason = Pick(lang, "Der Ordner existiert nicht.", "The folder does not exist.");
        break;
    case MidiSaveStatus::NoPermission:
        reason = Pick(lang, "Keine Berechtigung, in diesen Ordner zu schreiben.",
                      "No permission to write to this folder.");
        break;
    case MidiSaveStatus::DiskFull:
        reason = Pick(lang, "Der Datenträger ist voll.", "The disk is full.");
        break;
    default:
        reason = Pick(lang, "Schreibfehler", "Write error");
        if (error != 0)
            reason += std::string(" (") + std::strerror(error) + ")";
        reason += ".";
        break;
    }
    MidiSaveResult result;
    result.Status = status;
    result.Message = Pick(lang, "Die Datei konnte nicht gespeichert werden:\n",
                          "The file could not be saved:\n") +
                     DisplayPath(target) + "\n" + reason;
    if (targetExisted)
        result.Message += Pick(lang, "\nDie bisherige Datei ist unverändert.",
                               "\nThe existing file is unchanged.");
    return result;
}

std::FILE* CreateExclusive(const fs::path& path)
{
#ifdef _WIN32
    return ::_wfopen(path.c_str(), L"wbx");
#else
    return std::fopen(path.c_str(), "wbx");
#endif
}

// Pushes the file's bytes to the disk before the rename makes them the target.
bool SyncFile(std::FILE* file)
{
#ifdef _WIN32
    return ::_commit(::_fileno(file)) == 0;
#else
    return ::fsync(::fileno(file)) == 0;
#endif
}

void SyncFolder([[maybe_unused]] const fs::path& folder)
{
#ifndef _WIN32
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

} // namespace

MidiSaveResult WriteFileReplacing(const std::string& path, std::string_view bytes, Language lang)
{
    std::error_code ec;
    fs::path target = PathFromUtf8(path);
    // Saving through a link replaces the file it points to, not the link.
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    const bool targetExisted = fs::exists(target, ec);
    if (targetExisted && fs::is_directory(target, ec))
        return Failure(MidiSaveStatus::WriteFailed, target, false, lang, EISDIR);

    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    if (!fs::is_directory(folder, ec))
        return Failure(MidiSaveStatus::FolderMissing, target, targetExisted, lang);

    // A hidden name next to the target, so the rename stays within one file system.
    std::random_device seed;
    std::mt19937 random(seed());
    fs::path temp;
    std::FILE* file = nullptr;
    int error = 0;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temp = folder / PathFromUtf8("." + DisplayPath(target.filename()) + "." +
                                     std::to_string(random() % 1000000) + ".tmp");
        errno = 0;
        file = CreateExclusive(temp);
        error = errno;
        if (!file && error != EEXIST)
            break;
    }
    if (!file)
        return Failure(StatusOf(error), target, targetExisted, lang, error);

    // Each step keeps the first error; errno is read right after the call that failed.
    auto failed = [&error](bool stepOk) {
        if (!stepOk && error == 0)
            error = errno != 0 ? errno : EIO;
        return !stepOk;
    };
    error = 0;
    errno = 0;
    if (!failed(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()))
        if (!failed(std::fflush(file) == 0))
            failed(SyncFile(file));
    errno = 0;
    failed(std::fclose(file) == 0);
    bool ok = error == 0;
    if (ok && targetExisted) // keep the permissions the user gave the old file
        fs::permissions(temp, fs::status(target, ec).permissions(), ec);
    if (ok) {
        fs::rename(temp, target, ec);
        if (ec) {
            ok = false;
            error = ec.value();
        }
    }
    if (!ok) {
        fs::remove(temp, ec);
        return Failure(StatusOf(error), target, targetExisted, lang, error);
    }
    SyncFolder(folder);
    return {};
}

MidiSaveResult SaveMidiFile(const std::string& path, const Song& song, MidiSaveFormat format,
                            Language lang, const std::vector<XFChordEvent>& chords)
{
    const std::optional<std::string> bytes = BuildMidiFile(song, format, chords);
    if (!bytes) {
        std::error_code ec;
        return Failure(MidiSaveStatus::TooManyTracks, PathFromUtf8(path),
                       fs::exists(PathFromUtf8(path), ec), lang);
    }
    return WriteFileReplacing(path, *bytes, lang);
}

} // namespace lv
