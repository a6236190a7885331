// What the command line and its media module both use: JSON output, opening a song with the
// global options, the channels a command mutes. Compiled into both.
#include <iostream>

#include "CliCommon.h"
#include "document/DataFolders.h"
#include "melody/MelodyDetection.h"

namespace lvcli {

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
