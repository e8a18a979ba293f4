// The pictures of every car and every colour, for the car-change and colour-change
// doors. The lists are the packaged picture list (kPictureListAddress), loaded when the
// holder is created:
//     { "cars": ["pictures/cars/1001", ...], "colors": ["pictures/colors/1101", ...] }
// Each picture is named by its id in decimal (the last segment of its address).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "foundation/Singleton.h"

namespace CarGame {

class GameSpriteCtrl : public Singleton<GameSpriteCtrl> {
public:
    static constexpr std::string_view kPictureListAddress = "pictures/door_pictures";

    // The picture named by the id; none when the list has none of that name.
    std::shared_ptr<const engine::Sprite> GetCarSprite(int carId) const;
    std::shared_ptr<const engine::Sprite> GetCarColorSprite(int colorId) const;
    // The picture of a car (a colour) the car catalogue picks at random; none when the
    // catalogue has none or no picture has its id.
    std::shared_ptr<const engine::Sprite> GetRandomCarSprite();
    std::shared_ptr<const engine::Sprite> GetRandomCarColorSprite();

    const std::vector<std::shared_ptr<const engine::Sprite>>& CarSprites() const { return m_CarSpriteList; }
    const std::vector<std::shared_ptr<const engine::Sprite>>& CarColorSprites() const {
        return m_CarColorSpriteList;
    }

protected:
    void Awake() override;

private:
    static std::shared_ptr<const engine::Sprite> FindByName(
        const std::vector<std::shared_ptr<const engine::Sprite>>& list, const std::string& name);

    std::vector<std::shared_ptr<const engine::Sprite>> m_CarSpriteList;
    std::vector<std::shared_ptr<const engine::Sprite>> m_CarColorSpriteList;
};

}  // namespace CarGame
