#include "song/TolerantRead.h"
#include "song/MidiVocabulary.h"

#include <optional>
#include <vector>

#include "song/MidiError.h"
#include "song/SmfReader.h"
#include "song/XfKaraoke.h"

namespace lv {
namespace {

using smf::BigEndianAt;

constexpr std::string_view kTrackTag = "MTrk";
constexpr std::size_t kHeaderBytes = 14;
constexpr std::size_t kChunkHeaderBytes = 8;

bool TrackTagAt(std::string_view data, std::uint64_t at)
{
    return at <= data.size() && data.size() - at >= 4 && data.substr(at, 4) == kTrackTag;
}

// The whole events of one track chunk: [Begin, End) of the file.
struct TrackSpan {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

struct Layout {
    std::vector<TrackSpan> Tracks;
    std::vector<SongDamage> Damages;
    std::size_t End = kHeaderBytes; // where the last track found ends
};

class TrackLocator {
public:
    TrackLocator(std::string_view data, int trackCount, const DecodeOptions& opt)
        : data_(data), count_(trackCount), opt_(opt)
    {
    }

    Layout Locate()
    {
        std::size_t cursor = kHeaderBytes;
        for (int t = 0; t < count_; ++t) {
            const std::optional<std::size_t> start = FindChunk(t, cursor);
            if (!start)
                break;
            cursor = ReadTrack(t, *start);
            layout_.End = cursor;
        }
        return std::move(layout_);
    }

private:
    // Where track t's chunk starts: at the cursor, or at the next tag after bytes that belong to
    // no chunk. None when the file holds no further chunk header.
    std::optional<std::size_t> FindChunk(int t, std::size_t cursor)
    {
        std::size_t start = cursor;
        if (!TrackTagAt(data_, cursor)) {
            start = data_.find(kTrackTag, cursor);
            if (start != std::string_view::npos && data_.size() - start >= kChunkHeaderBytes)
                Damage(t, cursor, DamageKind::Junk, static_cast<std::int64_t>(start - cursor));
        }
        if (start == std::string_view::npos || data_.size() - start < kChunkHeaderBytes) {
            Damage(t, cursor, DamageKind::MissingTracks, count_ - t);
            return std::nullopt;
        }
        return start;
    }

    // Reads track t's events; returns where the next chunk is to be looked for.
    std::size_t ReadTrack(int t, std::size_t start)
    {
        const std::size_t begin = start + kChunkHeaderBytes;
        const std::uint64_t declaredEnd = std::uint64_t{begin} + BigEndianAt(data_, start + 4, 4);
        const bool last = t + 1 == count_;
        const bool trusted = declaredEnd <= data_.size() &&
                             (last || declaredEnd == data_.size() || TrackTagAt(data_, declaredEnd));
        // A trusted chunk is read as the strict read reads it (whose last track's last event may
        // run past the chunk); any other no further than the next tag.
        std::size_t limit = data_.size();
        if (!trusted)
            limit = std::min(data_.find(kTrackTag, begin), data_.size());
        else if (!last)
            limit = static_cast<std::size_t>(declaredEnd);
        const std::size_t loopEnd = trusted ? static_cast<std::size_t>(declaredEnd) : limit;
        // An end-of-track ends a chunk whose length is not believed, unless that length (inside
        // the file) says the chunk goes on: events after it are read as the strict read reads them.
        const std::uint64_t goesOnTo = declaredEnd <= data_.size() ? declaredEnd : 0;

        smf::Reader r(data_.substr(0, limit), opt_.CurrLanguage);
        r.Seek(begin);
        smf::TrackState state;
        bool ended = false; // an end-of-track was read
        std::optional<DamageKind> broken;
        std::size_t at = begin;
        while (r.Cursor() < loopEnd && (trusted || !ended || r.Cursor() < goesOnTo)) {
            at = r.Cursor();
            try {
                ended = smf::ScanEvent(r, state, opt_, true).MetaType == midi::kMetaEndOfTrack || ended;
            } catch (const smf::ETruncated&) {
                broken = DamageKind::CutShort;
            } catch (const EMidiError&) {
                broken = DamageKind::BadEvent;
            }
            if (broken)
                break;
        }
        if (broken) {
            layout_.Tracks.push_back({begin, at});
            Damage(t, at, *broken);
            return trusted ? static_cast<std::size_t>(declaredEnd) : limit;
        }
        layout_.Tracks.push_back({begin, r.Cursor()});
        if (!trusted && r.Cursor() != declaredEnd) {
            Damage(t, start + 4, declaredEnd > data_.size() ? DamageKind::ChunkPastEnd : DamageKind::ChunkLength);
            if (!ended)
                Damage(t, r.Cursor(), DamageKind::NoEndOfTrack);
        }
        return r.Cursor();
    }

    void Damage(int t, std::uint64_t offset, DamageKind kind, std::int64_t extent = 0)
    {
        layout_.Damages.push_back({t, static_cast<std::int64_t>(offset), kind, extent});
    }

    std::string_view data_;
    int count_;
    const DecodeOptions& opt_;
    Layout layout_;
};

// A file of the whole events only: the header with the number of tracks found, one chunk each.
std::string WholeEventsFile(std::string_view data, const Layout& layout)
{
    std::string out(data.substr(0, kHeaderBytes));
    const std::size_t tracks = layout.Tracks.size();
    out[10] = static_cast<char>(tracks >> 8);
    out[11] = static_cast<char>(tracks & 0xFF);
    for (const TrackSpan& span : layout.Tracks) {
        const std::size_t length = span.End - span.Begin;
        out.append(kTrackTag);
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<char>((length >> shift) & 0xFF));
        out.append(data.substr(span.Begin, length));
    }
    return out;
}

} // namespace

void DecodeSong(std::string_view data, Song& song, const PatchTables& patches, const DecodeOptions& opt)
{
    if (!opt.Tolerant) {
        DecodeMidiData(data, song, patches, opt);
        return;
    }
    // A file the strict read takes is read exactly so; only where it fails is the damage looked for.
    try {
        DecodeMidiData(data, song, patches, opt);
    } catch (const EMidiError&) {
        if (!DecodeDamaged(data, song, patches, opt))
            throw;
    }
}

bool DecodeDamaged(std::string_view data, Song& song, const PatchTables& patches, const DecodeOptions& opt)
{
    // Without a whole header nothing says what the bytes after it are.
    if (data.size() < kHeaderBytes || data.substr(0, 4) != "MThd" || BigEndianAt(data, 4, 4) != 6 ||
        BigEndianAt(data, 12, 2) == 0)
        return false;
    const int trackCount = static_cast<int>(BigEndianAt(data, 10, 2));
    Layout layout = TrackLocator(data, trackCount, opt).Locate();
    if (layout.Tracks.empty() || layout.Damages.empty())
        return false;

    DecodeMidiData(WholeEventsFile(data, layout), song, patches, opt);
    song.KeptChunks = ReadXfChunks(data, layout.End);
    song.Damages = std::move(layout.Damages);
    return true;
}

} // namespace lv
