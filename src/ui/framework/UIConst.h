// Names of the managed panels: each is the panel's class name, its template's name and
// the name of its root object.
#pragma once

#include <string_view>

namespace CarGame {

class UIConst {
public:
    static constexpr std::string_view LoadingPanel = "LoadingPanel";
    static constexpr std::string_view HomePanel = "HomePanel";
    static constexpr std::string_view MusicLoadingPanel = "MusicLoadingPanel";
    static constexpr std::string_view PlayingPanel = "PlayingPanel";
    static constexpr std::string_view SettlementPanel = "SettlementPanel";
    static constexpr std::string_view RatingUsPanel = "RatingUsPanel";
    static constexpr std::string_view DebugPanel = "DebugPanel";
    static constexpr std::string_view CalibrationPanel = "CalibrationPanel";

    // Panel templates are layout files in this folder of the packaged assets.
    static constexpr std::string_view PanelTemplateFolder = "ui/";
    // The sorting layer every panel canvas draws on (GlobalEnum::EntityLayer::UI).
    static constexpr std::string_view UISortingLayer = "UI";
};

}  // namespace CarGame
