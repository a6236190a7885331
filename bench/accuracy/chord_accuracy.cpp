// Scores the chord import from MIDI tracks against songs of known chord progressions: for every
// beat, does the chord in force (the last chord written at or before it) have the right root
// and quality? Prints one line per progression and style and the totals.
//
//   chord_accuracy            all progressions, one chord per measure and one per half measure
#include <cstdio>
#include <map>

#include "document/OpenWorkflow.h"
#include "ProgressionSongs.h"
#include "chordimport/ImportSession.h"
#include "lyrics/ChordLines.h"
#include "lyrics/LyricsText.h"
#include "song/MidiDecoder.h"
#include "song/PatchTables.h"
#include "song/XfChords.h"
#include "timebase/TimeMap.h"

namespace {

// Tallies per beat: beats scored, beats whose chord in force has the right root and quality, beats
// whose suffix also matches, and beats with no chord in force yet; Add sums two tallies for the
// per-style and overall totals.
struct Score {
    int beats = 0, rootAndQuality = 0, exact = 0, empty = 0;
    void Add(const Score& o)
    {
        beats += o.beats;
        rootAndQuality += o.rootAndQuality;
        exact += o.exact;
        empty += o.empty;
    }
};

// Declared ahead because Run compares suffixes and the definition follows it.
std::string Suffix(const std::string& name);

// The import as the dialog runs it, with or without the broken-chord analysis.
Score Run(const lvaccuracy::GeneratedSong& generated, bool brokenChords)
{
    const lv::PatchTables patches;
    lv::Song song = std::move(*lv::OpenSongBytes("accuracy.mid", generated.bytes, patches).song);

    lv::ImportDialogState state;
    lv::PrepareImportDialog(song, state, lv::Language::English);
    // Only the channels the generator marks as harmony are selected; the bass channel is set only
    // when the song has one, since it is -1 otherwise.
    for (int ch : generated.chordChannels)
        state.Options.Channels[ch] = true;
    if (generated.bassChannel >= 0)
        state.Options.BassChannel = generated.bassChannel;
    state.Options.BrokenChords = brokenChords;
    const lv::ImportRun run = lv::RunImport(song, state, {}, lv::Language::English);
    Score s;
    // A failed import leaves the list empty, so every beat of that song counts as having no chord.
    const std::vector<lv::THyphenArr> chords =
        run.Status == lv::ImportStatus::Ok ? state.ChordsArray : std::vector<lv::THyphenArr>{};
    // One pass over the imported chords, which expects them in ascending SongPosition order:
    // inForce keeps the last chord at or before the current beat.
    std::size_t next = 0;
    std::string inForce;
    for (std::size_t b = 0; b < generated.beatChords.size(); ++b) {
        // Beat b starts at b quarters; with 480 ticks per quarter, beat 5 is at tick 2400.
        const std::int32_t pos = static_cast<std::int32_t>(b) * generated.ticksPerQuarter;
        while (next < chords.size() && chords[next].SongPosition <= pos)
            inForce = chords[next++].Chord;
        const lvaccuracy::ChordSymbol truth = lvaccuracy::Parse(generated.beatChords[b]);
        ++s.beats;
        // Beats before the first imported chord land here and count toward neither match.
        if (inForce.empty()) {
            ++s.empty;
            continue;
        }
        // RootOfName gives -1 for a name it cannot read, which never equals a parsed root (0 to
        // 11).
        const bool root = lvaccuracy::RootOfName(inForce) == truth.root;
        if (root && lvaccuracy::QualityOfName(inForce) == truth.quality)
            ++s.rootAndQuality;
        // Exact needs the same root and the same suffix: "Am7" on an "Am" beat matches in root and
        // quality but not exactly.
        if (root && Suffix(inForce) == Suffix(truth.name))
            ++s.exact;
    }
    return s;
}

// The chord type after the root, without a slash bass.
std::string Suffix(const std::string& name)
{
    // The root takes two characters when a flat or sharp follows the letter: "Bb7/F" gives "7/F",
    // then "7" after the slash is cut.
    const std::size_t root = name.size() > 1 && (name[1] == 'b' || name[1] == '#') ? 2 : 1;
    const std::string s = name.size() > root ? name.substr(root) : std::string();
    return s.substr(0, s.find('/'));
}

// An empty tally prints 0% instead of dividing by zero.
double Percent(int part, int whole) { return whole ? 100.0 * part / whole : 0.0; }

} // namespace

int main()
{
    using namespace lvaccuracy;
    const Style styles[] = {Style::BlockChords,  Style::PianoComping,       Style::Pads,
                            Style::GuitarStrums, Style::Arpeggio,           Style::ArpeggioWithMelody,
                            Style::FingerPicking, Style::PedalledPiano};
    std::map<Style, Score> perStyle, withoutBroken;
    Score total;
    std::printf("%-32s %-22s %6s %8s %8s %8s\n", "progression", "style", "beats", "root+q", "exact",
                "no chord");
    // The seed grows by one per song, so each song gets its own voicings and rhythms, yet every
    // run generates the same songs.
    unsigned seed = 1;
    // Four beats per chord is one chord per measure ("1/m"); two is one per half measure ("2/m").
    for (int beatsPerChord : {4, 2})
        for (const auto& [name, progression] : Progressions())
            for (Style style : styles) {
                const GeneratedSong song = MakeSong(progression, beatsPerChord, 4, style, seed++);
                // Each song is imported twice: with the broken-chord analysis for the main scores,
                // and without it for the comparison column of the summary.
                const Score s = Run(song, true);
                withoutBroken[style].Add(Run(song, false));
                perStyle[style].Add(s);
                total.Add(s);
                std::printf("%-27s %-4s %-22s %6d %7.1f%% %7.1f%% %7.1f%%\n", name,
                            beatsPerChord == 4 ? "1/m" : "2/m", StyleName(style), s.beats,
                            Percent(s.rootAndQuality, s.beats), Percent(s.exact, s.beats),
                            Percent(s.empty, s.beats));
            }
    std::printf("\n%-22s %6s  %-34s  %s\n", "", "", "with broken chords", "what sounds together only");
    for (Style style : styles) {
        const Score& s = perStyle[style];
        const Score& o = withoutBroken[style];
        std::printf("%-22s beats %5d  root+quality %5.1f%%  no chord %5.1f%%  root+quality %5.1f%%  no chord %5.1f%%\n",
                    StyleName(style), s.beats, Percent(s.rootAndQuality, s.beats), Percent(s.empty, s.beats),
                    Percent(o.rootAndQuality, o.beats), Percent(o.empty, o.beats));
    }
    std::printf("%-22s beats %5d  root+quality %5.1f%%  exact %5.1f%%  no chord %5.1f%%\n", "all",
                total.beats, Percent(total.rootAndQuality, total.beats), Percent(total.exact, total.beats),
                Percent(total.empty, total.beats));
    return 0;
}
