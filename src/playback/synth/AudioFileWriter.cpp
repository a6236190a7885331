/*
 * Writes stereo audio through libsndfile into a temporary file "<path>.part<pid>" and renames it
 * onto the target in Commit. Open must succeed before Write and Commit are called. A writer
 * destroyed while its file is still open removes the temporary file. WAV and FLAC get 16-bit
 * samples converted here, while Ogg Vorbis gets the floats as they are.
 */
#include "AudioFileWriter.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace lv {

struct AudioFileWriter::Impl {
    // Non-null from a successful Open until Commit or destruction.
    SNDFILE* file = nullptr;
    std::string path;
    std::string temp;
    bool pcm16 = false;
    std::vector<short> samples; // the block in 16 bits
};

AudioFileWriter::AudioFileWriter() : impl_(std::make_unique<Impl>()) {}

AudioFileWriter::~AudioFileWriter()
{
    if (impl_->file) {
        sf_close(impl_->file);
        // Reached only when Commit never ran, so the target path is left untouched.
        std::remove(impl_->temp.c_str());
    }
}

int AudioFileWriter::FormatForPath(const std::string& path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".wav")
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (ext == ".flac")
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    if (ext == ".ogg")
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    return 0;
}

bool AudioFileWriter::Open(const std::string& path, int rate)
{
    const int format = FormatForPath(path);
    if (format == 0) {
        error_ = "Unknown audio file type (use .wav, .flac or .ogg): " + path;
        return false;
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    impl_->path = path;
    // The process ID keeps two processes that write the same target from sharing a temporary file.
    impl_->temp = path + ".part" + std::to_string(::getpid());
    impl_->file = sf_open(impl_->temp.c_str(), SFM_WRITE, &info);
    if (!impl_->file) {
        // With a null handle, sf_strerror reports the error of the failed open.
        error_ = path + ": " + sf_strerror(nullptr);
        std::remove(impl_->temp.c_str()); // in case the file was made before the format failed
        return false;
    }
    // Loud passages are clipped, never wrapped round.
    sf_command(impl_->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    impl_->pcm16 = (format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16;
    return true;
}

bool AudioFileWriter::Write(const float* frames, std::size_t count)
{
    sf_count_t written = 0;
    if (impl_->pcm16) {
        // Rounded to the nearest step and clipped here: libsndfile's clipping conversion rounds
        // down, which lays half a step of offset under the whole file and turns a tail that
        // died away below -90 dBFS into steps of -84 dBFS.
        impl_->samples.resize(count * 2);
        // count is in frames of two interleaved channels, so there are count * 2 samples. NaN
        // becomes silence; 0.5 gives 16384, and 1.0 gives 32768, which is clamped to 32767.
        for (std::size_t i = 0; i < count * 2; ++i) {
            const float x = std::isnan(frames[i]) ? 0.0f : frames[i] * 32768.0f;
            impl_->samples[i] = static_cast<short>(std::lrint(std::clamp(x, -32768.0f, 32767.0f)));
        }
        written = sf_writef_short(impl_->file, impl_->samples.data(), sf_count_t(count));
    } else {
        written = sf_writef_float(impl_->file, frames, sf_count_t(count));
    }
    if (written != sf_count_t(count)) {
        error_ = impl_->path + ": " + sf_strerror(impl_->file);
        return false;
    }
    return true;
}

bool AudioFileWriter::Commit()
{
    const int rc = sf_close(impl_->file);
    // The handle is cleared before the result is checked, so the destructor never closes it again.
    impl_->file = nullptr;
    if (rc != 0) {
        error_ = impl_->path + ": " + sf_error_number(rc);
        std::remove(impl_->temp.c_str());
        return false;
    }
    std::error_code ec;
    // The temporary file is renamed onto the target only after a clean close.
    std::filesystem::rename(impl_->temp, impl_->path, ec);
    if (ec) {
        error_ = impl_->path + ": " + ec.message();
        std::remove(impl_->temp.c_str());
        return false;
    }
    return true;
}

} // namespace lv
