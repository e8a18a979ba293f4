// The debug panel, opened by tapping the version line of the settings: a tester types
// new values for seven tuning values of the car's motion, which take effect at once and
// last until the game restarts (nothing is saved).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/UiEvent.h"
#include "ui/framework/UIBasePanel.h"

namespace engine {
class InputField;
struct PointerEventData;
}  // namespace engine

namespace CarGame {

class DebugPanelCtrl;
class GameDataMgr;

class DebugPanel : public UIBasePanel {
public:
    // One text field and the tuning value it edits.
    struct Binding {
        engine::InputField* DebugPanelCtrl::*field;
        float (GameDataMgr::*get)() const;
        void (GameDataMgr::*set)(float);
    };
    static constexpr size_t kFieldCount = 7;
    static const std::array<Binding, kFieldCount>& Bindings();

    DebugPanelCtrl* m_Ctrl = nullptr;

    explicit DebugPanel(std::shared_ptr<UIOpenParameterBase> param);

    // Wires the back button and the fields, then writes every current value into its
    // field (which reads it back through the field's listener).
    void OnOpen(std::shared_ptr<UIOpenParameterBase> param) override;
    // Unwires the back button and every field, then closes.
    void Close(std::function<void()> callBack = nullptr) override;

    void OnBackBtn(engine::PointerEventData& data);

    // A value as a field shows it: the shortest decimal text that reads back as the same
    // number ("0.3", "0.001").
    static std::string FormatValue(float value);
    // A field's text as a number: a finite decimal, surrounded by spaces or not; anything
    // else (an empty field while typing, a stray letter) is none.
    static std::optional<float> ParseValue(std::string_view text);

private:
    void OnFieldChanged(size_t index, const std::string& text);
    void Unwire();

    std::array<engine::UiEvent<const std::string&>::ListenerId, kFieldCount> m_FieldListeners{};
    std::array<engine::InputField*, kFieldCount> m_WiredFields{};
    bool m_BackWired = false;
};

}  // namespace CarGame
