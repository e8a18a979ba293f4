/*
 * Loads the car and colour pictures named by a JSON list and finds them again by id. Awake gets
 * the asset loader from the scene, waits for the list text, parses it and has FillList load each
 * address in turn. Lookups then compare sprite names with the id written as decimal text, so they
 * find nothing until Awake has filled the lists. Failures are logged in red and do not stop the
 * game.
 */
#include "foundation/GameSpriteCtrl.h"

#include <optional>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Scene.h"
#include "foundation/Tools.h"

namespace CarGame {

namespace {

void LogRed(const std::string& text) {
    Tools::Debug(GlobalEnum::DebugColor::Red, text);
}

// Loads every picture the list under key names; a missing one is logged and skipped.
void FillList(engine::AssetLoader& loader, const nlohmann::json& doc, const char* key,
              std::vector<std::shared_ptr<const engine::Sprite>>& list) {
    // Cleared before the key is checked, so a missing or non-array entry leaves the list empty
    // instead of keeping old pictures.
    list.clear();
    auto entries = doc.find(key);
    if (entries == doc.end() || !entries->is_array()) {
        LogRed("GameSpriteCtrl: 图片列表缺少 " + std::string(key));
        return;
    }
    for (const nlohmann::json& entry : *entries) {
        if (!entry.is_string()) {
            LogRed("GameSpriteCtrl: 图片地址不是文本：" + entry.dump());
            continue;
        }
        const std::string& address = entry.get_ref<const std::string&>();
        // Only non-null sprites are stored, which is why FindByName can read the name without a
        // check.
        if (std::shared_ptr<const engine::Sprite> sprite =
                loader.WaitForCompletion(address, engine::AssetKind::Sprite).GetSprite())
            list.push_back(std::move(sprite));
        else
            LogRed("GameSpriteCtrl: 图片加载失败：" + address);
    }
}

}  // namespace

void GameSpriteCtrl::Awake() {
    engine::AssetLoader* loader = GetScene().GetService<engine::AssetLoader>();
    if (loader == nullptr) {
        LogRed("GameSpriteCtrl: 场景中没有资源加载服务");
        return;
    }
    const std::string listAddress(kPictureListAddress);
    std::shared_ptr<const engine::TextAsset> text =
        loader->WaitForCompletion(listAddress, engine::AssetKind::Text).GetText();
    if (!text) {
        LogRed("GameSpriteCtrl: 找不到图片列表 " + listAddress);
        return;
    }
    std::string error;
    std::optional<nlohmann::json> doc = engine::JsonText::Parse(text->text, error);
    // Valid JSON that is not an object, such as a bare array, is rejected here too; error may then
    // be empty, so the message adds its detail only when there is some.
    if (!doc || !doc->is_object()) {
        LogRed("GameSpriteCtrl: 图片列表格式错误 " + listAddress + (error.empty() ? "" : "：" + error));
        return;
    }
    FillList(*loader, *doc, "cars", m_CarSpriteList);
    FillList(*loader, *doc, "colors", m_CarColorSpriteList);
}

std::shared_ptr<const engine::Sprite> GameSpriteCtrl::FindByName(
    const std::vector<std::shared_ptr<const engine::Sprite>>& list, const std::string& name) {
    // The first match wins when names repeat. The match is exact: id 7 finds a sprite named "7"
    // but not "07", and an unknown id gives null, which callers must handle.
    for (const std::shared_ptr<const engine::Sprite>& sprite : list)
        if (sprite->name == name) return sprite;
    return nullptr;
}

std::shared_ptr<const engine::Sprite> GameSpriteCtrl::GetCarSprite(int carId) const {
    return FindByName(m_CarSpriteList, std::to_string(carId));
}

std::shared_ptr<const engine::Sprite> GameSpriteCtrl::GetCarColorSprite(int colorId) const {
    return FindByName(m_CarColorSpriteList, std::to_string(colorId));
}

}  // namespace CarGame
