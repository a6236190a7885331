// Commands that write files: save (the song as a MIDI file), export (the page as plain text,
// ChordPro or, built with QtGui, a PDF chord sheet) and make-demo (the bundled demo song from its description).
#include <fstream>
#include <iterator>

#include "CliImport.h"
#include "demo/DemoSong.h"
#ifdef LYRA_HAVE_PDF
#include "CliMedia.h"
#include "lyrics/ChordLines.h"
#endif

namespace lvcli {
namespace {

// A failed write leaves the target as it was; the message says so.
void Report(const lv::MidiSaveResult& result)
{
    if (result.Ok())
        return;
    std::cerr << result.Message << '\n';
    ExitCode() = 2;
}

// Adds the save, export and make-demo subcommands; their callbacks run later, during the parse in
// main, after this function has returned.
void Register(CLI::App& app, CliContext& ctx)
{
    {
        auto* cmd = app.add_subcommand("save", "Save the song as a Standard MIDI File of format 0 or 1");
        // Option values live in shared_ptr storage because each callback runs after Register's
        // locals are gone; the lambdas capture the pointers by value to keep that storage alive,
        // while ctx is captured by reference.
        auto file = std::make_shared<std::string>();
        auto out = std::make_shared<std::string>();
        auto format = std::make_shared<int>(1);
        auto import = std::make_shared<ImportArgs>();
        auto stage = std::make_shared<StageArgs>();
        cmd->add_option("FILE", *file, "MIDI file")->required();
        cmd->add_option("OUT", *out, "The file to write (replaced only when complete)")->required();
        stage->AddTranspose(cmd);
        // Only 0 or 1 pass the check, and the help shows the default of 1.
        cmd->add_option("--format", *format, "MIDI file format")->check(CLI::IsMember({0, 1}))->capture_default_str();
        import->Add(cmd, false);
        cmd->callback([&ctx, file, out, format, import, stage] {
            auto doc = OpenWithRules(ctx, *file, import->text);
            // When the import step says not to go on, the command ends here without writing and
            // leaves the exit code as it stands.
            if (!RunImportIfAsked(ctx, *doc, *import).proceed)
                return;
            // Asking for a transposition on the command line is the answer to the window's question.
            doc->SetTransposition(stage->transpose);
            // --format 0 picks Format0, and any other accepted value picks Format1; the last
            // argument is true only for a nonzero transposition, so --transpose 2 passes true and
            // no --transpose passes false.
            Report(doc->SaveMidi(*out, *format == 0 ? lv::MidiSaveFormat::Format0 : lv::MidiSaveFormat::Format1,
                                 stage->transpose != 0));
        });
    }
    {
        auto* cmd = app.add_subcommand("export", "Print or write the page as plain text or ChordPro, or write it as a PDF chord sheet");
        auto file = std::make_shared<std::string>();
        auto format = std::make_shared<std::string>("text");
        auto out = std::make_shared<std::string>();
        auto import = std::make_shared<ImportArgs>();
        auto stage = std::make_shared<StageArgs>();
        cmd->add_option("FILE", *file, "MIDI file")->required();
        stage->AddTranspose(cmd);
#ifdef LYRA_HAVE_PDF
        // The list depends on the build, so without PDF support the validator rejects --format pdf
        // while parsing.
        const std::vector<std::string> formats{"text", "chordpro", "pdf"};
        const char* formatHelp = "text: the page as shown; chordpro: chords in brackets; pdf: the printed chord sheet";
#else
        const std::vector<std::string> formats{"text", "chordpro"};
        const char* formatHelp = "text: the page as shown; chordpro: chords in brackets";
#endif
        cmd->add_option("--format", *format, formatHelp)->check(CLI::IsMember(formats))->capture_default_str();
        cmd->add_option("--out", *out, "Write to this file instead of printing");
        import->Add(cmd, false);
        cmd->callback([&ctx, file, format, out, import, stage] {
            // Checked before the song is opened, so a missing --out costs no read and gets exit
            // code 1, apart from the 2 used for failed work.
            if (*format == "pdf" && out->empty()) { // a usage error, told before the song is read
                std::cerr << lv::Pick(ctx.Lang(), "PDF braucht --out DATEI", "PDF needs --out FILE") << '\n';
                ExitCode() = 1;
                return;
            }
            auto doc = OpenWithRules(ctx, *file, import->text);
            if (!RunImportIfAsked(ctx, *doc, *import).proceed)
                return;
            doc->SetTransposition(stage->transpose);
#ifdef LYRA_HAVE_PDF
            if (*format == "pdf") {
                // Media() loads the module only on the first call; when loading fails it has
                // already printed the reason, so only the exit code is set here.
                const MediaCalls* media = Media();
                if (!media) {
                    ExitCode() = 2;
                    return;
                }
                // The whole PDF is built in memory first and then handed to WriteFileReplacing,
                // and its result goes through Report.
                const std::string pdf =
                    media->ChordSheetPdf(lv::PageLines(doc->GetSong()), doc->GetSong().MidiFileName, ctx.Lang());
                Report(lv::WriteFileReplacing(*out, pdf, ctx.Lang()));
                return;
            }
#endif
            // Any format other than chordpro becomes Plain; a pdf request never reaches this point
            // in a PDF build.
            const auto kind = *format == "chordpro" ? lv::SongDocument::TextFormat::ChordPro
                                                    : lv::SongDocument::TextFormat::Plain;
            // Without --out the text goes to stdout and nothing changes the exit code.
            if (out->empty())
                std::cout << doc->ExportText(kind);
            else
                Report(doc->SaveText(*out, kind));
        });
    }
    {
        auto* cmd = app.add_subcommand("make-demo", "Generate the demo song from its description");
        auto out = std::make_shared<std::string>();
        // The adjacent string literals join at compile time into one default path under
        // LYRA_DATA_DIR.
        auto description = std::make_shared<std::string>(LYRA_DATA_DIR "/demo/amazing-grace.song-description");
        cmd->add_option("OUT", *out, "The MIDI file to write")->required();
        cmd->add_option("--description", *description, "The song's description")->capture_default_str();
        cmd->callback([&ctx, out, description] {
            // Binary mode hands the description's bytes over without newline translation.
            std::ifstream in(*description, std::ios::binary);
            if (!in) {
                std::cerr << lv::Pick(ctx.Lang(), "Datei kann nicht gelesen werden: ", "Cannot read file: ")
                          << *description << '\n';
                ExitCode() = 2;
                return;
            }
            // Reads the whole stream into one string; the extra parentheses make this a variable,
            // not a function declaration.
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const lv::DemoFile demo = lv::BuildDemoFile(text, ctx.Lang());
            // The builder's error is prefixed with the description's path, and the exit code is 2,
            // as for an unreadable file.
            if (!demo.Ok()) {
                std::cerr << *description << ": " << demo.Error << '\n';
                ExitCode() = 2;
                return;
            }
            Report(lv::WriteFileReplacing(*out, demo.Bytes, ctx.Lang()));
        });
    }
}

// A namespace-scope object, so it is constructed during static initialization, before main builds
// the parser.
const RegisterCommand reg(&Register);

} // namespace
} // namespace lvcli
