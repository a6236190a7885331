// lyravane-cli: the core from the command line.
#include <cstdlib>
#include <exception>

#include "CliCommon.h"
#include "document/DataFolders.h"
#include "melody/MelodyDetection.h"
#include "song/MidiError.h"

namespace lvcli {

std::vector<Registrar>& Registrars()
{
    static std::vector<Registrar> all;
    return all;
}

int& ExitCode()
{
    static int code = 0;
    return code;
}

void PrintJson(const nlohmann::json& j)
{
    std::cout << j.dump(2) << '\n';
}

void PrintJson(const nlohmann::ordered_json& j)
{
    std::cout << j.dump(2) << '\n';
}

std::unique_ptr<lv::SongDocument> MakeDocument(const CliContext& ctx)
{
    auto doc = std::make_unique<lv::SongDocument>();
    doc->Settings().CurrLanguage = ctx.Lang();
    doc->Settings().PrevCommandMode = ctx.prevCommandMode;
    doc->Settings().LyricsEncoding = ctx.encoding;
    doc->Settings().KaraokeMarks = ctx.karaokeMarks;
    doc->Settings().Reading = ctx.tolerant ? lv::ReadMode::Tolerant : lv::ReadMode::Strict;
    doc->Patches().LoadVoiceFiles(lv::VoiceFolders(LYRA_DATA_DIR));
    return doc;
}

std::array<bool, 16> MuteArgs::Muted(const lv::Song& song) const
{
    std::array<bool, 16> muted{};
    for (int ch : channels)
        muted[std::size_t(ch - 1)] = true;
    if (melody)
        if (const std::optional<int> sings = lv::DetectMelody(song).Channel)
            muted[std::size_t(*sings - 1)] = true;
    return muted;
}

std::unique_ptr<lv::SongDocument> OpenDocument(const CliContext& ctx, const std::string& path)
{
    auto doc = MakeDocument(ctx);
    doc->Open(path);
    return doc;
}

} // namespace lvcli

int main(int argc, char** argv)
{
    using namespace lvcli;
    CLI::App app{"lyravane-cli: read songs, lyrics and chords of Standard MIDI Files"};
    app.require_subcommand(1);
    app.fallthrough(true);
    CliContext ctx;
    app.add_option("--lang", ctx.langName, "Message language")
        ->check(CLI::IsMember({"de", "en"}))
        ->capture_default_str();
    app.add_option("--prev-command-mode", ctx.prevCommandMode,
                   "0: meta and system events cancel the running status")
        ->capture_default_str();
    app.add_option("--encoding", ctx.encoding,
                   "Encoding of the lyric bytes (auto, UTF-8, WINDOWS-1251, SHIFT_JIS, ...)")
        ->capture_default_str();
    app.add_flag("--karaoke-marks", ctx.karaokeMarks,
                 "A leading backslash in a lyric starts a paragraph, a leading '<' a line");
    app.add_flag("--tolerant", ctx.tolerant,
                  "Open a damaged file with what can be read (info lists the damage)");
    for (Registrar r : Registrars())
        r(app, ctx);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 1;
    } catch (const lv::EMidiError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    return ExitCode();
}
