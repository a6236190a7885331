#pragma once
// The media module's commands, gathered into its table by MediaEntry.cpp.
#include <string>
#include <vector>

#include "CliMedia.h"

namespace lvcli {

int PortsCommand(const CliContext& ctx);
int PlayCommand(const CliContext& ctx, const PlayOptions& options);
int RenderCommand(const CliContext& ctx, const RenderOptions& options);
std::string ChordSheetPdfBytes(const std::vector<std::string>& pageLines, const std::string& fileName,
                               lv::Language lang);

} // namespace lvcli
