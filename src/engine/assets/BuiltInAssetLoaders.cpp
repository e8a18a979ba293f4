/*
 * Turns an address, through its locator, into a text, texture, sprite or atlas wrapped in an
 * AssetResult. The picture loaders share ReadPicture, which reads the file under a size cap and
 * hands its bytes to PngDecoder in the way the mode asks. LoadSprite builds on LoadTexture, while
 * LoadAtlas parses a JSON description, loads the picture it names and then checks each rectangle
 * against that picture's size. Nothing is kept between calls, and the first problem met ends a
 * load with its reason.
 */
#include "engine/assets/BuiltInAssetLoaders.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/JsonText.h"
#include "engine/assets/PngDecoder.h"
#include "engine/host/FileSystem.h"

namespace engine {

namespace {

// All three modes give a texture with width and height set, so callers can check rectangles or
// size a sprite without knowing whether pixels exist yet. On failure it returns null; a decoding
// reason gets the path put before it, while a read error is passed on as it came.
std::shared_ptr<Texture> ReadPicture(const std::string& path, std::string name, PictureMode mode,
                                     std::string& error) {
    FileReadResult read = FileSystem::ReadWholeFile(path, BuiltInAssetLoaders::kMaxPictureBytes);
    if (!read) {
        error = read.error;
        return nullptr;
    }
    std::string why;
    std::shared_ptr<Texture> texture;
    switch (mode) {
        case PictureMode::Decode:
            texture = PngDecoder::Decode(*read.content, std::move(name), why);
            break;
        case PictureMode::SizeOnly:
            texture = PngDecoder::Placeholder(*read.content, std::move(name), why);
            break;
        case PictureMode::DecodeOnUpload:
            // The bytes are moved in because the deferred texture keeps them until its upload; the
            // other two modes only look at them during the call.
            texture = PngDecoder::Deferred(std::move(*read.content), std::move(name), why);
            break;
    }
    if (!texture) error = path + ": " + why;
    return texture;
}

// Accepts only JSON integers, so 64.0 or "64" is refused. The upper bound is the largest picture
// side the decoder takes, and out is written only on success.
bool ReadInt(const nlohmann::json& sprite, const char* key, int minimum, int& out, std::string& error) {
    auto it = sprite.find(key);
    if (it == sprite.end() || !it->is_number_integer()) {
        error = std::string("'") + key + "' must be an integer";
        return false;
    }
    // Compared as a 64-bit value before narrowing, so 4294967297 is refused instead of turning
    // into 1 as an int.
    const long long value = it->get<long long>();
    if (value < minimum || value > PngDecoder::kMaxSide) {
        error = std::string("'") + key + "' is out of range";
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// Fills sprite from one entry of the atlas but leaves its texture to the caller. A failure can
// leave sprite half filled, so the caller must discard it.
bool ReadSprite(const nlohmann::json& entry, const Texture& texture, Sprite& sprite, std::string& error) {
    if (!entry.is_object()) {
        error = "not an object";
        return false;
    }
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        error = "'name' must be a non-empty text";
        return false;
    }
    sprite.name = name->get<std::string>();
    // The chain stops at the first bad field, so error names that field. A position may be 0, but
    // a side must be at least 1.
    if (!ReadInt(entry, "x", 0, sprite.x, error) || !ReadInt(entry, "y", 0, sprite.y, error) ||
        !ReadInt(entry, "width", 1, sprite.width, error) ||
        !ReadInt(entry, "height", 1, sprite.height, error))
        return false;
    // Touching the edge is allowed: in a picture 256 wide, x 192 with width 64 ends at 256 and
    // passes, while x 200 ends at 264 and fails. ReadInt has capped each term at 8192, so the sums
    // cannot overflow an int.
    if (sprite.x + sprite.width > texture.width || sprite.y + sprite.height > texture.height) {
        error = "rectangle lies outside the " + std::to_string(texture.width) + "x" +
                std::to_string(texture.height) + " picture";
        return false;
    }
    // Without a pivot key the sprite keeps the pivot it was constructed with; a key that is
    // present but malformed fails the entry.
    if (auto pivot = entry.find("pivot"); pivot != entry.end()) {
        if (!pivot->is_array() || pivot->size() != 2 || !(*pivot)[0].is_number() ||
            !(*pivot)[1].is_number()) {
            error = "'pivot' must be an array of two numbers";
            return false;
        }
        sprite.pivot = Vector2{(*pivot)[0].get<float>(), (*pivot)[1].get<float>()};
    }
    return true;
}

}  // namespace

AssetResult BuiltInAssetLoaders::LoadText(const AssetLocator& locator) {
    LocatedText found = locator.ReadText({"", ".json", ".txt"}, kMaxTextBytes);
    if (!found) return AssetResult::Failure(found.error);
    auto asset = std::make_shared<TextAsset>();
    asset->name = locator.GetName();
    asset->text = std::move(found.text);
    return AssetResult::Success(std::shared_ptr<const TextAsset>(std::move(asset)));
}

AssetResult BuiltInAssetLoaders::LoadTexture(const AssetLocator& locator, PictureMode mode) {
    LocatedFile found = locator.Find({"", ".png"});
    if (!found) return AssetResult::Failure(found.error);
    std::string error;
    auto texture = ReadPicture(found.path, locator.GetName(), mode, error);
    if (!texture) return AssetResult::Failure(error);
    return AssetResult::Success(std::move(texture));
}

// Makes a sprite that covers the whole picture. A failed texture load is returned unchanged, so
// its reason reaches the caller.
AssetResult BuiltInAssetLoaders::LoadSprite(const AssetLocator& locator, PictureMode mode) {
    AssetResult picture = LoadTexture(locator, mode);
    if (!picture) return picture;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = locator.GetName();
    // Cannot be null here: Success refuses a null object, and LoadTexture stores exactly a
    // Texture, the type GetTexture asks for.
    sprite->texture = picture.GetTexture();
    sprite->width = sprite->texture->width;
    sprite->height = sprite->texture->height;
    return AssetResult::Success(std::shared_ptr<const Sprite>(std::move(sprite)));
}

// The description is checked for shape before the picture is opened, so a malformed one costs no
// decoding. One bad sprite fails the whole atlas; a partial atlas is never returned.
AssetResult BuiltInAssetLoaders::LoadAtlas(const AssetLocator& locator, PictureMode mode) {
    LocatedText found = locator.ReadText({"", ".atlas.json"}, kMaxTextBytes);
    if (!found) return AssetResult::Failure(found.error);
    const std::string& where = found.path;

    std::string error;
    std::optional<nlohmann::json> doc = JsonText::Parse(found.text, error);
    if (!doc) return AssetResult::Failure(where + ": " + error);
    if (!doc->is_object())
        return AssetResult::Failure(where + ": an atlas description must be a JSON object");
    auto textureName = doc->find("texture");
    if (textureName == doc->end() || !textureName->is_string())
        return AssetResult::Failure(where + ": 'texture' must name the atlas picture");
    auto entries = doc->find("sprites");
    if (entries == doc->end() || !entries->is_array())
        return AssetResult::Failure(where + ": 'sprites' must be an array");

    LocatedFile picturePath = locator.FindBeside(where, textureName->get<std::string>());
    if (!picturePath) return AssetResult::Failure(where + ": " + picturePath.error);
    auto texture =
        ReadPicture(picturePath.path, std::filesystem::path(picturePath.path).stem().string(), mode, error);
    if (!texture) return AssetResult::Failure(error);

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->name = locator.GetName();
    atlas->texture = texture;
    atlas->sprites.reserve(entries->size());
    std::set<std::string> names;
    // The index in the message counts from 0, so a fault in the third entry is reported as sprite
    // 2.
    for (size_t i = 0; i < entries->size(); ++i) {
        Sprite sprite;
        if (!ReadSprite((*entries)[i], *texture, sprite, error))
            return AssetResult::Failure(where + ": sprite " + std::to_string(i) + ": " + error);
        // FindSprite returns the first match, so a second sprite of the same name could never be
        // reached by name.
        if (!names.insert(sprite.name).second)
            return AssetResult::Failure(where + ": sprite name '" + sprite.name + "' appears twice");
        sprite.texture = texture;
        atlas->sprites.push_back(std::move(sprite));
    }
    return AssetResult::Success(std::shared_ptr<const SpriteAtlas>(std::move(atlas)));
}

}  // namespace engine
