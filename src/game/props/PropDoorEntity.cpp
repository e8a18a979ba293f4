#include "game/props/PropDoorEntity.h"

#include <array>
#include <charconv>
#include <cstring>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/GameSpriteCtrl.h"
#include "foundation/Saturating.h"
#include "foundation/Tools.h"
#include "game/flow/GameDataMgr.h"
#include "game/props/PropFeedback.h"

namespace CarGame {

namespace {
using NoteType = GlobalEnum::NoteType;

int BackdropId() {
    static const int id = engine::ShaderProperty::ToId(PropDoorEntity::kBackdropPropertyName);
    return id;
}

// A change door without a car or colour to give has been logged this level.
bool g_NothingToGiveLogged = false;
// A door picture that named no id has been logged this level.
bool g_BadPictureLogged = false;

// The whole text as a decimal integer, or false.
bool ParseId(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

void PropDoorEntity::ResetLevelLog() {
    g_NothingToGiveLogged = false;
    g_BadPictureLogged = false;
}

void PropDoorEntity::OnInit(const MusicScore& row) {
    m_DoorBlock.Clear();
    // A pooled door forgets the last placement's picture: a draw that fails gives nothing.
    m_TexId = -1;
    PropEntity::OnInit(row);
    switch (NoteType()) {
        case NoteType::OneChangeCar:
        case NoteType::TwoChangeCar:
            SetText({});
            SetRender(GameSpriteCtrl::Instance()->GetRandomCarSprite());
            break;
        case NoteType::OneChangeCarColor:
        case NoteType::TwoChangeCarColor:
            SetText({});
            SetRender(GameSpriteCtrl::Instance()->GetRandomCarColorSprite());
            break;
        case NoteType::SpeedUp:
            SetSignedText(kSpeedUpSign, row.v);
            break;
        case NoteType::SlowDown:
            SetSignedText(kSlowDownSign, row.v);
            break;
        case NoteType::SpeedUpMultiply:
            SetSignedText(kMultiplySign, row.v);
            break;
        case NoteType::SlowDownDivide:
            SetSignedText(kDivideSign, row.v);
            break;
        default:
            break;
    }
}

void PropDoorEntity::SetSignedText(std::string_view sign, int value) {
    // Built in a local buffer: a door's text stays within the string's inline storage.
    std::array<char, 24> buffer{};
    std::memcpy(buffer.data(), sign.data(), sign.size());
    auto [end, ec] = std::to_chars(buffer.data() + sign.size(), buffer.data() + buffer.size(), value);
    (void)ec;
    SetText(std::string_view(buffer.data(), static_cast<size_t>(end - buffer.data())));
}

void PropDoorEntity::SetText(std::string_view text) {
    if (m_Text != nullptr) m_Text->text.assign(text.data(), text.size());
}

void PropDoorEntity::SetRender(const std::shared_ptr<const engine::Sprite>& picture) {
    int id = 0;
    if (picture == nullptr || !ParseId(picture->name, id)) {
        if (!g_BadPictureLogged) Tools::Debug(GlobalEnum::DebugColor::Red, "图片名称不对，转换id失败。");
        g_BadPictureLogged = true;
        return;
    }
    m_TexId = id;
    m_DoorBlock.SetTexture(BackdropId(), picture->texture);
    if (m_Mesh != nullptr) m_Mesh->SetPropertyBlock(m_DoorBlock);
}

void PropDoorEntity::PrepareLooks() {
    PropEntity::PrepareLooks();
    if (m_Mesh == nullptr) return;
    // The picture slot, empty until a picture is drawn for the door.
    m_DoorBlock.Clear();
    m_DoorBlock.SetTexture(BackdropId(), nullptr);
    m_Mesh->SetPropertyBlock(m_DoorBlock);
    m_DoorBlock.Clear();
}

bool PropDoorEntity::HasNothingToGive() const {
    switch (NoteType()) {
        case NoteType::OneChangeCar:
        case NoteType::TwoChangeCar:
        case NoteType::OneChangeCarColor:
        case NoteType::TwoChangeCarColor:
            return m_TexId < 0;
        default:
            return false;
    }
}

void PropDoorEntity::OnPropCollided() {
    if (HasNothingToGive()) {
        // No picture was drawn for it: the door is passed as a plain prop.
        if (!g_NothingToGiveLogged)
            Tools::Debug(GlobalEnum::DebugColor::Red, "换车门没有可换的车辆或颜色，按普通道具处理");
        g_NothingToGiveLogged = true;
        PropEntity::OnPropCollided();
        return;
    }
    GameDataMgr& data = *GameDataMgr::Instance();
    const int v = m_Score.v;
    switch (NoteType()) {
        case NoteType::OneChangeCar:
        case NoteType::TwoChangeCar:
            EventManager::OnChangeCarSkinNotify.BroadCastEvent(m_TexId);
            PropFeedback::PlaySound(GlobalEnum::EffectAudioType::ChangeSkin);
            break;
        case NoteType::OneChangeCarColor:
        case NoteType::TwoChangeCarColor:
            EventManager::OnChangeCarColorNotify.BroadCastEvent(m_TexId);
            PropFeedback::PlaySound(GlobalEnum::EffectAudioType::ChangeColor);
            break;
        case NoteType::SpeedUp:
            EventManager::OnDoorChangeCarSpeedUpNotify.BroadCastEvent();
            data.OnChangeCarSpeed(Saturating::Add(data.CarSpeed(), v));
            break;
        case NoteType::SlowDown:
            EventManager::OnDoorChangeCarSpeedDownNotify.BroadCastEvent();
            data.OnChangeCarSpeed(Saturating::Sub(data.CarSpeed(), v));
            break;
        case NoteType::SpeedUpMultiply:
            EventManager::OnDoorChangeCarSpeedUpNotify.BroadCastEvent();
            // Door after door multiplies the counter up to the int range's end, not past it.
            data.OnChangeCarSpeed(Saturating::Mul(data.CarSpeed(), v));
            break;
        case NoteType::SlowDownDivide:
            EventManager::OnDoorChangeCarSpeedDownNotify.BroadCastEvent();
            // Integer division rounds toward zero; a zero divisor gives zero.
            data.OnChangeCarSpeed(Saturating::Div(data.CarSpeed(), v));
            break;
        default:
            // A door template used for another kind reacts as a plain prop.
            PropEntity::OnPropCollided();
            return;
    }
    PropFeedback::VibrateIfOn();
}

}  // namespace CarGame
