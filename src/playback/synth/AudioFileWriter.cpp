#include "AudioFileWriter.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace lv {

struct AudioFileWriter::Impl {
    SNDFILE* file = nullptr;
    std::string path;
    std::string temp;
};

AudioFileWriter::AudioFileWriter() : impl_(std::make_unique<Impl>()) {}

AudioFileWriter::~AudioFileWriter()
{
    if (impl_->file) {
        sf_close(impl_->file);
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
    impl_->temp = path + ".part" + std::to_string(::getpid());
    impl_->file = sf_open(impl_->temp.c_str(), SFM_WRITE, &info);
    if (!impl_->file) {
        error_ = path + ": " + sf_strerror(nullptr);
        std::remove(impl_->temp.c_str()); // in case the file was made before the format failed
        return false;
    }
    // Loud passages are clipped, never wrapped round.
    sf_command(impl_->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return true;
}

bool AudioFileWriter::Write(const float* frames, std::size_t count)
{
    if (sf_writef_float(impl_->file, frames, sf_count_t(count)) != sf_count_t(count)) {
        error_ = impl_->path + ": " + sf_strerror(impl_->file);
        return false;
    }
    return true;
}

bool AudioFileWriter::Commit()
{
    const int rc = sf_close(impl_->file);
    impl_->file = nullptr;
    if (rc != 0) {
        error_ = impl_->path + ": " + sf_error_number(rc);
        std::remove(impl_->temp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(impl_->temp, impl_->path, ec);
    if (ec) {
        error_ = impl_->path + ": " + ec.message();
        std::remove(impl_->temp.c_str());
        return false;
    }
    return true;
}

} // namespace lv
