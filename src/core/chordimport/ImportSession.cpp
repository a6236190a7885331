/*
 * Carries out the import dialog's commands on an ImportDialogState. PrepareImportDialog fills in
 * the analysis once per file, the source and spelling handlers edit Options, and RunImport imports
 * and then inserts. The state holds two per-channel lists: chords that sound together and chords
 * taken from broken chords. BrokenChordsFound decides where the second list may stand in for the
 * first. Captions are built through ListedChords, so they must be rebuilt after the broken-chord
 * switch changes. RemoveImportedChords undoes an insertion from the syllable backup.
 */
#include "chordimport/ImportSession.h"

#include <algorithm>
#include <cstdint>

#include "chordimport/BrokenChords.h"
#include "chordimport/ImportXF.h"
#include "chordimport/InsertChords.h"

namespace lv {

std::string LyricsHaveChordsMessage(Language lang)
{
    return Pick(lang,
                "Die Lyrics in diesem Midifile beinhalten bereits Akkorde\rSie sollten diese "
                "vorher entfernen!",
                "The lyrics in this midifile allready contain chords.\rYou should first remove "
                "them!");
}

std::string RemoveChordsQuestion(Language lang)
{
    return Pick(lang, "Sollen die bereits importierten Akkorde entfernt werden?",
                "Remove the already imported chords?");
}

void PrepareImportDialog(Song& song, ImportDialogState& state, Language lang)
{
    // The guard keeps the user's choices when the dialog opens again for the same file.
    if (state.Analysed)
        return;
    ImportOptions& options = state.Options;
    state.XFAvailable = XFChordsAvailable(song);
    // With XF chords the dialog starts on that source, with the offset and the # box preset from
    // the song's chords. Otherwise it starts on MIDI tracks with b checked.
    if (state.XFAvailable) {
        state.XFCaption = Pick(lang, "aus XF-Akkorde (", "from XF chords (") +
                          std::to_string(song.XF_ChordsArrElm) + ")";
        XFPreparation prep = PrepareXFChordsArray(song);
        state.XFChordsArray = std::move(prep.XFChordsArray);
        state.XFChordsOffset = prep.XFChordsOffset;
        state.SharpPresent = prep.SharpPresent;
        options.Source = ChordSource::XFChords;
        options.Offset = state.XFChordsOffset;
        options.Sharp = state.SharpPresent;
        options.Flat = !state.SharpPresent;
    } else {
        state.XFCaption = Pick(lang, "aus XF-Akkorde", "from XF chords");
        options.Source = ChordSource::MidiTracks;
        options.Offset = 0;
        options.Flat = true;
        options.Sharp = false;
    }
    // Every channel box starts unticked.
    options.Channels.fill(false);

    // The bass button follows the bass channel found, except when either the found channel or the
    // button is channel 10 (index 9); then the button is left as it was.
    state.BassChannel = FindBassChannel(song);
    // Channel 10's bass button is hidden and keeps its state.
    if (state.BassChannel != 9 && options.BassChannel != 9)
        options.BassChannel = state.BassChannel;

    state.ChordsOnChannel = AnalyseAllChannels(song, state.BassChannel, state.Namer);
    for (int j = 0; j < 16; ++j) {
        // Both broken-chord fields are reset for every channel, so skipped channels keep nothing
        // from an earlier file.
        state.BrokenChordsFound[j] = false;
        state.BrokenChordsOnChannel[j] = {};
        if (IsDrumChannel(song, j) || j == state.BassChannel ||
            !NeedsBrokenChordAnalysis(song, j, state.ChordsOnChannel[j]))
            continue;
        TChordsOnChannel& broken = state.BrokenChordsOnChannel[j];
        broken.ChordsArray = AnalyseBrokenChords(song, j, state.BassChannel,
                                                 state.ChordsOnChannel[j].ChordsArray, state.Namer);
        broken.Count = static_cast<std::int32_t>(broken.ChordsArray.size());
        // Coverage is summed in 64 bits and clamped to INT32_MAX, so a long list cannot overflow
        // the 32-bit field.
        std::int64_t coverage = 0;
        for (const TChordsArr& c : broken.ChordsArray)
            coverage += c.TicksLength;
        broken.Coverage = static_cast<std::int32_t>(std::min<std::int64_t>(coverage, INT32_MAX));
        // Broken chords count as found only when they outnumber the chords that sound together;
        // equal counts leave them unused.
        state.BrokenChordsFound[j] = broken.Count > state.ChordsOnChannel[j].Count;
    }
    // The captions read the lists filled above, so they are built before Analysed is set.
    UpdateChannelCaptions(song, state);
    state.Analysed = true;
}

std::array<TChordsOnChannel, 16> BrokenChordLists(const ImportDialogState& state)
{
    // Starts from the analysis and swaps in only the channels flagged as found.
    std::array<TChordsOnChannel, 16> lists = state.ChordsOnChannel;
    for (int j = 0; j < 16; ++j)
        if (state.BrokenChordsFound[j])
            lists[j] = state.BrokenChordsOnChannel[j];
    return lists;
}

const TChordsOnChannel& ListedChords(const ImportDialogState& state, int channel)
{
    // For example, with the switch on and broken chords found on a channel that also has one
    // simultaneous chord, the simultaneous list is still shown.
    const bool broken = state.Options.BrokenChords && state.BrokenChordsFound[channel] &&
                        state.ChordsOnChannel[channel].Count == 0;
    return broken ? state.BrokenChordsOnChannel[channel] : state.ChordsOnChannel[channel];
}

void UpdateChannelCaptions(const Song& song, ImportDialogState& state)
{
    for (int j = 0; j < 16; ++j)
        state.ChannelCaptions[j] = ChannelCaption(song, j, ListedChords(state, j));
}

std::string BrokenChordsNote(const ImportDialogState& state, Language lang)
{
    std::string channels;
    // Channels are listed only after a run that used the broken lists, and only ticked ones other
    // than the bass button's; channels 3 and 5 give "3, 5".
    if (state.BrokenChordsUsed)
        for (int j = 0; j < 16; ++j)
            if (state.BrokenChordsFound[j] && state.Options.Channels[j] && j != state.Options.BassChannel)
                channels += (channels.empty() ? "" : ", ") + std::to_string(j + 1);
    if (channels.empty())
        return {};
    return Pick(lang, " (gebrochene Akkorde: Kanal ", " (broken chords: channel ") + channels + ")";
}

void SelectMidiSource(ImportDialogState& state)
{
    state.Options.Source = ChordSource::MidiTracks;
    // The offset returns to 0 for MIDI tracks and to the estimated XF offset on the XF side.
    state.Options.Offset = 0;
}

void SelectXFSource(ImportDialogState& state)
{
    // Without XF chords the source stays as it is.
    if (!state.XFAvailable)
        return;
    state.Options.Source = ChordSource::XFChords;
    state.Options.Offset = state.XFChordsOffset;
}

void ClickFlat(ImportOptions& options)
{
    if (options.Sharp)
        options.Sharp = false;
    options.Flat = true;
}

void ClickSharp(ImportOptions& options)
{
    if (options.Flat)
        options.Flat = false;
    options.Sharp = true;
}

ImportRun RunImport(Song& song, ImportDialogState& state, const ImportSettings& settings,
                    Language lang)
{
    ImportRun run;
    // The XF path runs only when XF chords exist; otherwise even an XF choice goes through the
    // MIDI tracks.
    if (state.Options.Source == ChordSource::XFChords && state.XFAvailable) {
        // Without syllables, the run returns NoSyllables with no message and inserts nothing.
        if (song.BackupHyphenArrayElements == 0) {
            run.Status = ImportStatus::NoSyllables;
            return run;
        }
        state.ChordsArray = XFChordsToInsert(
            song, state.XFChordsArray, SpellOptions{state.Options.Flat, settings.UseGermanChords});
    } else {
        MidiImportResult r = ImportFromMidiTracks(song, state.ChordsOnChannel, state.Options,
                                                  settings, lang, state.Namer);
        // Cleared on every MIDI run, so BrokenChordsNote reflects only this run.
        state.BrokenChordsUsed = false;
        const bool tooFew = r.Status == ImportStatus::NoUsableChords || r.Status == ImportStatus::TooFewChords;
        const auto tickedBroken = [&] {
            for (int j = 0; j < 16; ++j)
                if (state.Options.Channels[j] && state.BrokenChordsFound[j])
                    return true;
            return false;
        };
        // A second import runs on the broken lists only after the lead check failed, with the
        // switch on and a ticked channel that has them. Its result is kept only when it passes
        // that check.
        if (tooFew && state.Options.BrokenChords && tickedBroken()) {
            MidiImportResult broken = ImportFromMidiTracks(song, BrokenChordLists(state), state.Options,
                                                           settings, lang, state.Namer);
            if (broken.Status != ImportStatus::NoUsableChords && broken.Status != ImportStatus::TooFewChords) {
                r = std::move(broken);
                state.BrokenChordsUsed = true;
            }
        }
        run.Status = r.Status;
        run.Message = r.Message;
        // With no channel ticked, the state stays unchanged and nothing is inserted.
        if (r.Status == ImportStatus::NoChannelSelected)
            return run;
        // Key is set only when the run reached key detection, which means success or
        // NoChordsFound. The grid, the key and the spelling boxes are then taken over.
        if (r.Key) {
            state.MeasuresArray = std::move(r.MeasuresArray);
            state.Key = r.Key;
            state.MidiChordsArray = std::move(r.MidiChordsArray);
            state.Options.Flat = r.Flat;
            state.Options.Sharp = r.Sharp;
        }
        // Without a new list, state.ChordsArray keeps the previous run's chords, and those are
        // what gets inserted below.
        if (r.ChordsArray) {
            state.ChordsArray = std::move(*r.ChordsArray);
            state.Message = r.StatusText + BrokenChordsNote(state, lang);
        }
        // Without syllables the MIDI result stays in the state, but nothing is inserted.
        if (song.BackupHyphenArrayElements == 0)
            return run;
    }
    // The insertion uses the dialog's offset field and the user's chord-text words.
    InsertImportedChords(song, state.ChordsArray, state.Options.Offset, settings.ChordTextArray);
    state.ChordsInserted = true;
    run.Inserted = true;
    return run;
}

void RemoveImportedChords(Song& song, ImportDialogState& state)
{
    // The page is rebuilt from the syllable backup, while the dialog's chord list stays for
    // another import.
    RestoreHyphensFromBackup(song);
    state.ChordsInserted = false;
}

} // namespace lv
