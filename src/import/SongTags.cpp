/*
 * Both public readers wrap their input in a TagLib stream and pass it to ReadStream, which sniffs
 * the container, opens the matching TagLib file class on that same stream and lets the Take
 * helpers copy what they find into a SongTags. The helpers write only to fields that are still
 * empty, so the first source to give a value keeps it. An unknown kind or an invalid file takes no
 * helper at all and comes back as the default, empty result.
 */
#include "import/SongTags.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <cstring>

#include "sdk/SongLibrary.h"

namespace CarGame {

namespace {

enum class Kind { Unknown, Mpeg, Flac, Vorbis, Opus, Wav };

// Reads only the first 64 bytes and leaves the stream rewound for the parser. That is enough for
// Ogg: a first page with one segment has a 28-byte header, so "OpusHead" sits at offset 28 and
// "vorbis" at 29, after its packet type byte.
Kind Sniff(TagLib::IOStream& stream) {
    stream.seek(0);
    const TagLib::ByteVector head = stream.readBlock(64);
    stream.seek(0);
    if (head.startsWith("ID3")) return Kind::Mpeg;
    if (head.startsWith("fLaC")) return Kind::Flac;
    // RIFF is a container for other formats too, so the form type in bytes 8 to 11 has to say
    // WAVE.
    if (head.startsWith("RIFF") && head.size() >= 12 && head.mid(8, 4) == "WAVE") return Kind::Wav;
    if (head.startsWith("OggS")) {
        if (head.find("OpusHead") >= 0) return Kind::Opus;
        if (head.find("vorbis") >= 0) return Kind::Vorbis;
        return Kind::Unknown;
    }
    // An MPEG stream without an ID3 tag starts at a frame sync, eleven set bits: 0xFF, then a byte
    // whose top three bits are set, such as 0xFB. The casts matter because plain char may be
    // signed, and 0xFF would then compare as -1.
    if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
        (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0)
        return Kind::Mpeg;
    return Kind::Unknown;
}

// A picture over the limit is dropped whole, since a truncated image would be useless; one of
// exactly kMaxCoverBytes still passes.
void TakeCover(const TagLib::ByteVector& bytes, SongTags& tags) {
    if (!tags.cover.empty() || bytes.isEmpty() || bytes.size() > SongTags::kMaxCoverBytes) return;
    tags.cover.assign(bytes.begin(), bytes.end());
}

void TakeText(const TagLib::Tag* tag, SongTags& tags) {
    if (tag == nullptr) return;
    // The true asks TagLib for UTF-8 instead of Latin-1, so titles outside Western scripts
    // survive.
    if (tags.title.empty()) tags.title = sdk::SongLibrary::CleanText(tag->title().to8Bit(true));
    if (tags.artist.empty()) tags.artist = sdk::SongLibrary::CleanText(tag->artist().to8Bit(true));
}

// The front cover when there is one, else the first picture.
void TakeId3Cover(TagLib::ID3v2::Tag* tag, SongTags& tags) {
    if (tag == nullptr) return;
    const TagLib::ID3v2::FrameList& frames = tag->frameList("APIC");
    const TagLib::ID3v2::AttachedPictureFrame* chosen = nullptr;
    for (TagLib::ID3v2::Frame* frame : frames) {
        const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
        if (picture == nullptr) continue;
        // The first picture is held until a front cover replaces it. Among several front covers
        // the last wins: front A, back, front B gives B.
        if (chosen == nullptr || picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) chosen = picture;
    }
    if (chosen != nullptr) TakeCover(chosen->picture(), tags);
}

// Same choice as for ID3. Vorbis and Opus files come through here too, as their comments hold FLAC
// picture blocks.
void TakeFlacCover(const TagLib::List<TagLib::FLAC::Picture*>& pictures, SongTags& tags) {
    const TagLib::FLAC::Picture* chosen = nullptr;
    for (const TagLib::FLAC::Picture* picture : pictures)
        if (chosen == nullptr || picture->type() == TagLib::FLAC::Picture::FrontCover) chosen = picture;
    if (chosen != nullptr) TakeCover(chosen->data(), tags);
}

}  // namespace

SongTags SongTagReader::Read(const std::string& path) {
    // The true opens the file read-only, so an import cannot alter the source.
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen()) return {};
    return ReadStream(stream);
}

SongTags SongTagReader::ReadBytes(const uint8_t* data, size_t size) {
    TagLib::ByteVector bytes(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    TagLib::ByteVectorStream stream(bytes);
    return ReadStream(stream);
}

SongTags SongTagReader::ReadStream(TagLib::IOStream& stream) {
    SongTags tags;
    switch (Sniff(stream)) {
    case Kind::Mpeg: {
        // The false skips the audio properties, which nothing here uses. The file object owns the
        // tags and pictures, so the helpers must copy them out before it leaves this block.
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (!file.isValid()) break;
        TakeText(file.tag(), tags);
        TakeId3Cover(file.ID3v2Tag(), tags);
        break;
    }
    case Kind::Flac: {
        TagLib::FLAC::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (!file.isValid()) break;
        TakeText(file.tag(), tags);
        TakeFlacCover(file.pictureList(), tags);
        break;
    }
    case Kind::Vorbis: {
        TagLib::Ogg::Vorbis::File file(&stream, false);
        if (!file.isValid()) break;
        TakeText(file.tag(), tags);
        if (file.tag() != nullptr) TakeFlacCover(file.tag()->pictureList(), tags);
        break;
    }
    case Kind::Opus: {
        TagLib::Ogg::Opus::File file(&stream, false);
        if (!file.isValid()) break;
        TakeText(file.tag(), tags);
        if (file.tag() != nullptr) TakeFlacCover(file.tag()->pictureList(), tags);
        break;
    }
    case Kind::Wav: {
        TagLib::RIFF::WAV::File file(&stream, false);
        if (!file.isValid()) break;
        TakeText(file.tag(), tags);
        if (file.hasID3v2Tag()) TakeId3Cover(file.ID3v2Tag(), tags);
        break;
    }
    case Kind::Unknown:
        break;
    }
    return tags;
}

}  // namespace CarGame
