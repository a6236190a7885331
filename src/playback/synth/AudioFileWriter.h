#pragma once
// Writing rendered audio to a file with libsndfile: WAV (16-bit), FLAC (16-bit) or Ogg Vorbis,
// chosen by the file's extension. The file is written beside its final name and renamed into
// place once complete, so an existing file of that name stays as it was when anything fails.
//
// Threading: one thread.
#include <memory>
#include <string>

#include "OfflineRender.h"

namespace lv {

class AudioFileWriter final : public AudioSink {
public:
    AudioFileWriter();
    ~AudioFileWriter() override;

    // Opens a temporary file beside `path` for stereo audio at `rate`; false with Error() set.
    bool Open(const std::string& path, int rate);
    bool Write(const float* frames, std::size_t count) override;
    // Closes and moves the file into place; false with Error() set.
    bool Commit();
    const std::string& Error() const { return error_; }

    // The libsndfile format for a file name ("wav", "flac", "ogg"), or 0 when not supported.
    static int FormatForPath(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

} // namespace lv
