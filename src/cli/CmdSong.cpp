// Commands that describe a song: info, mtc, ticks.
#include "CliCommon.h"
#include "song/DamageText.h"
#include "timebase/TimeMap.h"

namespace lvcli {
namespace {

using json = nlohmann::ordered_json;

// Each character goes through unsigned char, so a byte at or above 0x80 appears as 0–255 and not
// as a negative number: "\xFF" gives [255], not [-1].
json Bytes(const std::string& s)
{
    json out = json::array();
    for (unsigned char c : s)
        out.push_back(c);
    return out;
}

json EventJson(const lv::TypMidiEvent& e)
{
    // DType 1 shows the two Value entries, and any other DType shows the Meta bytes.
    json data = e.DType == 1 ? json::array({e.Value[0], e.Value[1]}) : Bytes(e.Meta);
    return {{"position", e.Position}, {"time", e.TimePosition}, {"command", e.Command},
            {"mtype", e.MType},       {"length", e.DLength},    {"data", std::move(data)}};
}

// What a tolerant read left out of a damaged file: where, and in the user's words.
json Damage(const lv::Song& song, lv::Language lang)
{
    // Indexed by each damage kind's numeric value, so this order must follow the declaration order
    // of the kind enumeration, and a new kind there needs a name here.
    static const char* const kinds[] = {"chunkPastEnd", "chunkLength", "cutShort", "badEvent",
                                        "junk",         "missingTracks", "noEndOfTrack"};
    json out = json::array();
    for (const lv::SongDamage& d : song.Damages)
        out.push_back({{"track", d.Track}, {"offset", d.Offset}, {"kind", kinds[static_cast<int>(d.Kind)]},
                       {"extent", d.Extent}, {"text", lv::DamageText(d, lang)}});
    return out;
}

// ordered_json keeps keys in insertion order, so the printed fields follow the order written
// below.
json SongInfo(const lv::Song& song, bool withEvents, lv::Language lang)
{
    json tempos = json::array();
    for (const auto& t : song.TempoArray)
        tempos.push_back({{"position", t.SongPosition}, {"tempo", t.Tempo}, {"tempoLongInt", t.TempoLongInt}});
    json signs = json::array();
    for (const auto& s : song.TimeSignature)
        signs.push_back({{"position", s.SongPosition}, {"numerator", s.Numerator}, {"denominator", s.Denominator}});
    json zones = json::array();
    for (const auto& z : song.TimeZone)
        zones.push_back({{"position", z.SongPosition}, {"measure", z.Measure}, {"beat", z.Beat},
                         {"ticks", z.Ticks}, {"numerator", z.TS_Numerator},
                         {"denominator", z.TS_Denominator}, {"tempo", z.Tempo},
                         {"tempoLongInt", z.TempoLongInt}, {"time", z.Time}});
    // KeySign can return null; the key signature's data is then an empty array.
    const lv::TypMidiEvent* key = song.KeySign();
    json channels = json::array();
    // Channels are numbered 1 to 16 in the output, while the song's per-channel arrays are indexed
    // 0 to 15.
    for (int n = 0; n < 16; ++n)
        channels.push_back({{"channel", n + 1}, {"bankMsb", song.Ctrl00Arr[n]}, {"bankLsb", song.Ctrl32Arr[n]},
                            {"program", song.ProgChangeArr[n]}, {"soundName", song.ProgChangeNames[n]},
                            {"bass", song.BassOnChannel[n]}});
    json chords = json::array();
    // Bounded by both the stored count and the vector's size: with a count of 5 and only 3
    // entries, 3 chords are listed, while "count" still reports 5.
    for (std::int32_t i = 0; i < song.XF_ChordsArrElm && i < std::int32_t(song.XF_ChordsArray.size()); ++i) {
        const auto& c = song.XF_ChordsArray[i];
        chords.push_back({{"position", c.Position}, {"name", c.ChordName}, {"root", c.ChordTone},
                          {"type", c.ChordValue}, {"bassRoot", c.BassTone}, {"bassType", c.BassValue}});
    }
    json trackList = json::array();
    for (const auto& trk : song.MidiTrack)
        trackList.push_back({{"events", trk.TrkEventCounter}, {"lyricsCount", trk.TrkLyricsCnt},
                             {"oldLyrics", trk.TrkOldLyrics}});

    // Each list was moved into place above, so this object is the only owner of that data from
    // here on.
    json out = {
        {"format", song.MidiFileFormat},
        {"tracks", song.NumberOfSourceTracks},
        {"timeBase", song.SourceTimeBase},
        {"maxSongPosition", song.MaxSongPosition},
        {"maxSongPositionMeasure", song.MaxSongPositionMeasure},
        {"songLength", song.SongLength},
        {"tempos", std::move(tempos)},
        {"timeSignatures", std::move(signs)},
        {"timeMap", std::move(zones)},
        {"keySignature",
         {{"placeholder", song.KeySignEvent.Track == 0 && song.KeySignEvent.Index == 0},
          {"data", key ? Bytes(key->Meta) : json::array()}}},
        {"yamaha", song.YamahaFile},
        {"channels", std::move(channels)},
        {"xf", {{"present", song.XF_Present}, {"track", song.XF_TrackNb}, {"count", song.XF_ChordsArrElm},
                {"chords", std::move(chords)}}},
        {"trackList", std::move(trackList)},
        {"lyricsEncoding", song.LyricsEncoding},
        {"karaoke",
         {{"title", song.Karaoke.Title}, {"info", song.Karaoke.Info}, {"language", song.Karaoke.Language}}},
        {"repaired", song.Repaired()},
        {"damage", Damage(song, lang)},
    };
    // Only with --events: one array per track, in MidiTrack order, each holding that track's
    // events in stored order.
    if (withEvents) {
        json events = json::array();
        for (const auto& trk : song.MidiTrack) {
            json list = json::array();
            for (const auto& e : trk.Events)
                list.push_back(EventJson(e));
            events.push_back(std::move(list));
        }
        // Added after "damage", so it comes last in the printed object.
        out["events"] = std::move(events);
    }
    return out;
}

void Register(CLI::App& app, CliContext& ctx)
{
    {
        auto* cmd = app.add_subcommand("info", "Print the song as the open workflow leaves it (JSON)");
        auto file = std::make_shared<std::string>();
        auto events = std::make_shared<bool>(false);
        cmd->add_option("FILE", *file, "MIDI file")->required();
        cmd->add_flag("--events", *events, "Also list every stored event of every track");
        cmd->callback([&ctx, file, events] {
            // OpenDocument receives ctx, so global options such as --encoding and --tolerant reach
            // the read; without --tolerant "damage" is usually empty.
            auto doc = OpenDocument(ctx, *file);
            PrintJson(SongInfo(doc->GetSong(), *events, ctx.Lang()));
        });
    }
    {
        auto* cmd = app.add_subcommand("mtc", "Print measure.beat.ticks of song positions, one a line");
        auto file = std::make_shared<std::string>();
        auto positions = std::make_shared<std::vector<std::int32_t>>();
        cmd->add_option("FILE", *file, "MIDI file")->required();
        // A required vector option takes every remaining positional argument; each is converted
        // and printed on its own line, in the order given.
        cmd->add_option("POSITION", *positions, "Song positions in ticks")->required();
        cmd->callback([&ctx, file, positions] {
            auto doc = OpenDocument(ctx, *file);
            for (std::int32_t p : *positions)
                std::cout << lv::SongPositionToMTC(doc->GetSong(), p) << '\n';
        });
    }
    {
        auto* cmd = app.add_subcommand("ticks", "Print the song position of measure, beat and ticks (or -1)");
        auto file = std::make_shared<std::string>();
        // Held in shared storage like the other options; the three positional options fill its
        // slots in order: measure, beat, ticks.
        auto mbt = std::make_shared<std::array<std::int32_t, 3>>();
        cmd->add_option("FILE", *file, "MIDI file")->required();
        cmd->add_option("MEASURE", (*mbt)[0])->required();
        cmd->add_option("BEAT", (*mbt)[1])->required();
        cmd->add_option("TICKS", (*mbt)[2])->required();
        cmd->callback([&ctx, file, mbt] {
            auto doc = OpenDocument(ctx, *file);
            std::cout << lv::MTCToSongPosition(doc->GetSong(), (*mbt)[0], (*mbt)[1], (*mbt)[2]) << '\n';
        });
    }
}

const RegisterCommand reg(&Register);

} // namespace
} // namespace lvcli
