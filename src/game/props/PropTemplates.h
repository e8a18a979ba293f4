// The object templates of the props and of the ending road's smashable board, built from
// primitive meshes with one shared material per template and per-renderer colours, so a
// renderer can draw them: obstacles are red blocks, notes cyan cylinders, doors framed
// faces carrying their text (a world-space UI text child) or their picture. What is to be
// collected glows in its own bright colour, so it stands out of the dark road far ahead
// (and blooms in a window); obstacles glow a deep red.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Prefab.h"

namespace engine {
class AssetLoader;
}

namespace CarGame {

class PropTemplates {
public:
    // The packaged prop records: template id and the one kind each serves.
    static constexpr std::array<int, 15> kPropIds = {2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008,
                                                     2009, 2010, 2011, 2012, 2013, 2014, 2015};
    static constexpr std::string_view kPropAddressPrefix = "Prefabs/Props/";
    // The board template (BrokenEntity) the ending road places; pooled under its name.
    static constexpr std::string_view kBrokenBoardAddress = "Prefabs/Road/EndRoadBroken";
    static constexpr std::string_view kBrokenBoardName = "EndRoadBroken";
    // The board's text child and the prop texts are world-space UI texts of this name.
    static constexpr std::string_view kLabelName = "Label";

    // "Prefabs/Props/<id>".
    static std::string PropAddress(int propId);
    // The kind a packaged prop record serves (-1 for an unknown id).
    static int KindOf(int propId);
    // The body colour of a kind.
    static engine::Color ColorOf(int kind);
    // The light a kind's body gives off itself (black: none); may pass 1.
    static engine::Color EmissionOf(int kind);

    // The template of a prop record, named after its id in decimal; invalid for an
    // unknown id.
    static engine::Prefab MakePropTemplate(int propId);
    static engine::Prefab MakeBrokenBoard();
    // Every prop template, in record order.
    static std::vector<engine::Prefab> MakeAll();
};

// Registers every prop template under PropAddress(id) and the board under
// kBrokenBoardAddress; called once when the game scene is built.
void RegisterPropTemplates(engine::AssetLoader& loader);

}  // namespace CarGame
