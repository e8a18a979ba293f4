/*
 * Makes song files, tags and pictures on disk for the import tests. WriteSong synthesises
 * interleaved float samples and, like WriteFrames, hands them to the file-local Write, which
 * encodes them through libsndfile. WriteTags edits a file that already exists, so a song must be
 * written before it is tagged; its picture bytes can come from MakeJpeg. ReadAll and WriteAll move
 * raw bytes, which lets a test cut a file short or plant one that is no song. A refused encoding
 * or tagging comes back as false, while ScratchDir throws when its folder cannot be made.
 */
#include "import/SongFiles.h"

#include <sndfile.h>
#include <stdlib.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

namespace importtest {

ScratchDir::ScratchDir() {
    // mkdtemp writes its chosen suffix over the X's in place, so it needs the string's own mutable
    // buffer, and m_Path can be set only after it returns.
    std::string pattern = (fs::temp_directory_path() / "quorrand-import-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
    m_Path = pattern;
}

ScratchDir::~ScratchDir() {
    // The error_code overload reports a failed removal through ec instead of throwing, which a
    // destructor must not do.
    std::error_code ec;
    fs::remove_all(m_Path, ec);
}

const char* Extension(Format format) {
    switch (format) {
    case Format::Wav: return ".wav";
    case Format::Flac: return ".flac";
    case Format::Ogg: return ".ogg";
    case Format::Mp3: return ".mp3";
    case Format::Opus: return ".opus";
    }
    return "";
}

namespace {

// libsndfile wants a container and a coding joined by OR. Vorbis and Opus share the Ogg container,
// so the coding alone tells those two apart.
int SndFormat(Format format) {
    switch (format) {
    case Format::Wav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case Format::Flac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case Format::Ogg: return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case Format::Mp3: return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    case Format::Opus: return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    }
    return 0;
}

bool Write(const fs::path& path, int format, int rate, int channels, const std::vector<float>& interleaved) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return false;
    // A frame holds one sample per channel: 705600 floats in stereo are 352800 frames, or 8 s at
    // 44100.
    const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
    const bool ok = sf_writef_float(file, interleaved.data(), frames) == frames;
    // sf_close stands first so that the file is closed even after a short write; with ok first, &&
    // would skip the call.
    return sf_close(file) == 0 && ok;
}

}  // namespace

bool WriteSong(const fs::path& path, Format format, int rate, int channels, double seconds, double hz, double bpm) {
    const auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> samples(frames * channels);
    // At 120 bpm a beat lasts 0.5 s; a beat of 0 switches the clicks off below.
    const double beat = bpm > 0 ? 60.0 / bpm : 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = hz > 0 ? 0.3 * std::sin(2.0 * M_PI * hz * t) : 0.0;
        if (beat > 0) {
            // The click is a 1800 Hz burst in the first 30 ms of a beat, decayed to about 1% by
            // its end (exp(-4.5)). Its 0.6 and the tone's 0.3 stay within 0.9 together, so the sum
            // does not clip.
            const double since = std::fmod(t, beat);
            if (since < 0.03) v += 0.6 * std::exp(-since * 150.0) * std::sin(2.0 * M_PI * 1800.0 * t);
        }
        for (int c = 0; c < channels; ++c) samples[i * channels + c] = static_cast<float>(v);
    }
    return Write(path, SndFormat(format), rate, channels, samples);
}

bool WriteFrames(const fs::path& path, int rate, int channels, const std::vector<float>& interleaved, bool u8) {
    return Write(path, SF_FORMAT_WAV | (u8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16), rate, channels, interleaved);
}

bool WriteTags(const fs::path& path, Format format, const std::string& title, const std::string& artist,
               const std::vector<uint8_t>& picture, const std::string& mime) {
    const TagLib::String t(title, TagLib::String::UTF8);
    const TagLib::String a(artist, TagLib::String::UTF8);
    const TagLib::ByteVector bytes(reinterpret_cast<const char*>(picture.data()), static_cast<unsigned>(picture.size()));
    // Both picture helpers return a new object that TagLib owns once addPicture or addFrame has
    // it, so nothing here deletes it. They are called only when there is a picture to attach,
    // since otherwise the object would have no owner.
    auto flacPicture = [&] {
        auto* p = new TagLib::FLAC::Picture;
        p->setType(TagLib::FLAC::Picture::FrontCover);
        p->setMimeType(mime);
        p->setData(bytes);
        return p;
    };
    auto id3Picture = [&] {
        auto* frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        frame->setMimeType(mime);
        frame->setPicture(bytes);
        return frame;
    };
    switch (format) {
    case Format::Mp3: {
        TagLib::MPEG::File file(path.c_str());
        // Passing true creates the tag when the file has none yet, as after WriteSong.
        TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
        tag->setTitle(t);
        tag->setArtist(a);
        if (!picture.empty()) tag->addFrame(id3Picture());
        return file.save(TagLib::MPEG::File::ID3v2);
    }
    case Format::Flac: {
        TagLib::FLAC::File file(path.c_str());
        file.xiphComment(true)->setTitle(t);
        file.xiphComment(true)->setArtist(a);
        if (!picture.empty()) file.addPicture(flacPicture());
        return file.save();
    }
    case Format::Ogg: {
        TagLib::Ogg::Vorbis::File file(path.c_str());
        file.tag()->setTitle(t);
        file.tag()->setArtist(a);
        if (!picture.empty()) file.tag()->addPicture(flacPicture());
        return file.save();
    }
    case Format::Opus: {
        TagLib::Ogg::Opus::File file(path.c_str());
        file.tag()->setTitle(t);
        file.tag()->setArtist(a);
        if (!picture.empty()) file.tag()->addPicture(flacPicture());
        return file.save();
    }
    case Format::Wav: {
        TagLib::RIFF::WAV::File file(path.c_str());
        file.ID3v2Tag()->setTitle(t);
        file.ID3v2Tag()->setArtist(a);
        if (!picture.empty()) file.ID3v2Tag()->addFrame(id3Picture());
        return file.save();
    }
    }
    return false;
}

std::vector<uint8_t> MakeJpeg(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates and grows its own; out and size are final only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality follows because the
    // defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        // Red falls as blue rises: at width 5 the middle pixel is 255 * 2 / 4 = 127 blue and 128
        // red. max keeps a width of 1 from dividing by zero.
        row[3 * x] = static_cast<unsigned char>(255 - 255 * x / std::max(1, width - 1));
        row[3 * x + 1] = 0;
        row[3 * x + 2] = static_cast<unsigned char>(255 * x / std::max(1, width - 1));
    }
    // jpeg_write_scanlines advances next_scanline, which ends the loop; one row serves the whole
    // height because the gradient is horizontal.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    // The buffer libjpeg allocated is the caller's to free, after its bytes have been copied.
    std::free(out);
    return bytes;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // istreambuf_iterator takes the bytes raw, whitespace included. A file that cannot be opened
    // gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace importtest
