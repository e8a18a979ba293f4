// A door across one or two lanes: speed doors carry their operation as text ("+20",
// "x2"), change doors show the picture of a car or colour and hand its id to the car.
#pragma once

#include <memory>
#include <string_view>

#include "engine/render/MaterialPropertyBlock.h"
#include "game/props/PropEntity.h"

namespace engine {
class Text;
struct Sprite;
}  // namespace engine

namespace CarGame {

class PropDoorEntity : public PropEntity {
public:
    static constexpr std::string_view kBackdropPropertyName = "_MainTex";
    static constexpr std::string_view kSpeedUpSign = "+";
    static constexpr std::string_view kSlowDownSign = "-";
    static constexpr std::string_view kMultiplySign = "x";
    static constexpr std::string_view kDivideSign = "÷";

    using PropEntity::OnInit;
    void OnInit(const MusicScore& row) override;

    // The door's text, when it has one.
    void SetText(std::string_view text);
    // Shows the picture on the door face; its name must be the car's or colour's id.
    // A picture without an integer name (or none) is logged and changes nothing.
    void SetRender(const std::shared_ptr<const engine::Sprite>& picture);

    void PrepareLooks() override;

    // A new level logs a change door with nothing to give again (once).
    static void ResetLevelLog();

    // The text on the door (a world-space UI text, child of the door), or null.
    engine::Text* m_Text = nullptr;
    // The door face renderer, or null.
    engine::Renderer* m_Mesh = nullptr;
    engine::MaterialPropertyBlock m_DoorBlock;
    // The id of the picture shown on the door; -1 before any.
    int m_TexId = -1;

protected:
    // Changes the car, its colour or its speed counter; replaces the plain prop reaction.
    void OnPropCollided() override;

private:
    // A change door whose draw found no car or colour.
    bool HasNothingToGive() const;
    void SetSignedText(std::string_view sign, int value);
};

}  // namespace CarGame
