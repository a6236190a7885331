// Feeds arbitrary bytes through opening (tolerantly where the strict read refuses them), the
// chord import from MIDI tracks (all channels) or from XF chords, keeping the import, saving to
// memory in both formats and the ChordPro export.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/SongDocument.h"
#include "song/MidiError.h"
#include "song/MidiWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The last byte chooses the source and spelling; bytes after a file's last track are never
    // read, so real files stay valid inputs as they are.
    const std::uint8_t choice = data[size - 1];
    lv::SongDocument doc;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        doc.OpenBytes("fuzz.mid", bytes);
    } catch (const lv::EMidiError&) {
        try {
            doc.OpenBytes("fuzz.mid", bytes, lv::ReadMode::Tolerant);
        } catch (const lv::EMidiError&) {
            return 0;
        }
    }
    lv::ImportDialogState& state = doc.ImportState();
    lv::PrepareImportDialog(doc.GetSong(), state, lv::Language::English);
    if ((choice & 1) && state.XFAvailable)
        lv::SelectXFSource(state);
    else
        lv::SelectMidiSource(state);
    state.Options.Channels.fill(true);
    if (choice & 2)
        lv::ClickSharp(state.Options);
    doc.RunChordImport();
    doc.AcceptChordImport();
    (void)lv::BuildMidiFile(doc.GetSong(), lv::MidiSaveFormat::Format0, doc.ImportedXfChords);
    (void)lv::BuildMidiFile(doc.GetSong(), lv::MidiSaveFormat::Format1, doc.ImportedXfChords);
    (void)doc.ExportText(lv::SongDocument::TextFormat::ChordPro);
    return 0;
}
