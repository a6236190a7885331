// The media module's one entry point: its table of calls, each catching what its work throws
// (a song that cannot be read: its message and exit code 2, as the command line does).
#include <exception>
#include <iostream>

#include "MediaCalls.h"

namespace lvcli {
namespace {

template <class Work>
int Guarded(Work&& work)
{
    try {
        return work();
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 2;
    }
}

int Ports(const CliContext& ctx)
{
    return Guarded([&] { return PortsCommand(ctx); });
}

int Play(const CliContext& ctx, const PlayOptions& o)
{
    return Guarded([&] { return PlayCommand(ctx, o); });
}

int Render(const CliContext& ctx, const RenderOptions& o)
{
#ifdef LYRA_HAVE_RENDER
    return Guarded([&] { return RenderCommand(ctx, o); });
#else
    (void)ctx, (void)o;
    std::cerr << "This build has no render command.\n";
    return 2;
#endif
}

const MediaCalls kCalls{&Ports, &Play, &Render, &ChordSheetPdfBytes};

} // namespace
} // namespace lvcli

extern "C" __attribute__((visibility("default"))) const lvcli::MediaCalls* LyravaneCliMedia() { return &lvcli::kCalls; }
