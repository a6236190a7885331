// lyravane-cli: the core from the command line.
#include <cstdlib>
#include <exception>

#include "CliCommon.h"
#include "song/MidiError.h"

namespace lvcli {

// A function-local static is built on its first call, so registrations made during other files'
// static initialization find it ready whatever the order.
std::vector<Registrar>& Registrars()
{
    static std::vector<Registrar> all;
    return all;
}

// Shared by every command; callbacks assign through the reference, and main returns the last value
// set.
int& ExitCode()
{
    static int code = 0;
    return code;
}

} // namespace lvcli

int main(int argc, char** argv)
{
    using namespace lvcli;
    CLI::App app{"lyravane-cli: read songs, lyrics and chords of Standard MIDI Files"};
    app.require_subcommand(1);
    // Lets global options such as --lang follow the subcommand, e.g. "info song.mid --lang en".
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
    // Registration must come before parse so the subcommands exist when argv is matched.
    for (Registrar r : Registrars())
        r(app, ctx);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // app.exit prints help or the error; a help request returns 0, and every other parse error
        // becomes 1.
        const int code = app.exit(e);
        return code == 0 ? 0 : 1;
    } catch (const lv::EMidiError& e) {
        std::cerr << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
    // Callbacks ran inside parse; this returns what they set, or 0 when none did.
    return ExitCode();
}
