/*
 * Links seven text fields to getters and setters of GameDataMgr through one table of member
 * pointers. OnOpen finds the Ctrl, drops old listeners, then listens to each field and fills it
 * from its getter; a changed text goes through ParseValue to the setter. The table, the remembered
 * fields and their listener ids share one index, so slot i means the same value in all three.
 * Close undoes the wiring before the base panel closes.
 */
#include "menus/DebugPanel.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "foundation/Tools.h"
#include "game/flow/GameDataMgr.h"
#include "menus/DebugPanelCtrl.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIEvent.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
using Click = UIEvent::Callback;
constexpr auto kClick = engine::EventTriggerType::PointerClick;
}  // namespace

const std::array<DebugPanel::Binding, DebugPanel::kFieldCount>& DebugPanel::Bindings() {
    using C = DebugPanelCtrl;
    using G = GameDataMgr;
    // Names differ between the columns, so pair them with care: CarRotationReturnSpeed edits
    // CarReturnSpeed. Fewer rows than kFieldCount would leave null member pointers at the end,
    // which OnOpen applies unchecked.
    static const std::array<Binding, kFieldCount> bindings = {{
        {&C::CarUpAnimSpeed, &G::CarUpSpeed, &G::OnChangeCarUpSpeed},
        {&C::CarDownAnimSpeed, &G::CarDownSpeed, &G::OnChangeCarDownSpeed},
        {&C::CarMoveSpeed, &G::CarMoveSpeed, &G::OnChangeCarMoveSpeed},
        {&C::CarDragMinDis, &G::CarMinDrag, &G::OnChangeCarMinDrag},
        {&C::CarRotationSpeed, &G::CarRotationSpeed, &G::OnChangeCarRotationSpeed},
        {&C::CarRotationReturnSpeed, &G::CarReturnSpeed, &G::OnChangeCarReturnSpeed},
        {&C::CarRotationToZeroTime, &G::CarRotationToZeroTime, &G::OnChangeCarRotationToZeroTime},
    }};
    return bindings;
}

DebugPanel::DebugPanel(std::shared_ptr<UIOpenParameterBase> param)
    : UIBasePanel(std::string(UIConst::DebugPanel), std::move(param)) {}

std::string DebugPanel::FormatValue(float value) {
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the string is cut at r.ptr.
    return r.ec == std::errc() ? std::string(text, r.ptr) : std::string("0");
}

std::optional<float> DebugPanel::ParseValue(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars takes no leading plus, which a tester may well type.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Blank text and a lone "+" end here.
    if (text.empty()) return std::nullopt;
    float value = 0.0f;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1.5x" stops at the x and is none. "inf" and "nan" are read
    // by from_chars and fall to isfinite; "1e99" is out of a float's range.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void DebugPanel::OnOpen(std::shared_ptr<UIOpenParameterBase> param) {
    UIBasePanel::OnOpen(param);
    if (mPanelRoot == nullptr) return;
    m_Ctrl = dynamic_cast<DebugPanelCtrl*>(mCtrlBase);
    if (m_Ctrl == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     mUiname + ": the template's Ctrl is not a DebugPanelCtrl");
        return;
    }
    // Opening an open panel again must not wire anything twice.
    Unwire();
    if (m_Ctrl->BackBtn != nullptr) {
        UIEvent::AddListener(m_Ctrl->BackBtn->GetGameObject(), kClick,
                             Click::Bind(this, &DebugPanel::OnBackBtn));
        m_BackWired = true;
    }
    GameDataMgr* level = GameDataMgr::Instance();
    const auto& bindings = Bindings();
    for (size_t i = 0; i < kFieldCount; ++i) {
        engine::InputField* field = m_Ctrl->*(bindings[i].field);
        // A field that is null is skipped, and its slot in m_WiredFields stays null for Unwire.
        if (field == nullptr) continue;
        m_WiredFields[i] = field;
        m_FieldListeners[i] = field->onValueChanged.AddListener(
            [this, i](const std::string& text) { OnFieldChanged(i, text); });
        // Through the listener: the value is read back from the text it is shown as.
        field->SetText(FormatValue((level->*(bindings[i].get))()));
    }
}

void DebugPanel::OnFieldChanged(size_t index, const std::string& text) {
    // Text that is no number sets 0 rather than keeping the last value: clearing "12" to type "8"
    // passes through 0.
    const std::optional<float> value = ParseValue(text);
    (GameDataMgr::Instance()->*(Bindings()[index].set))(value.value_or(0.0f));
}

void DebugPanel::OnBackBtn(engine::PointerEventData&) {
    Close();
}

void DebugPanel::Unwire() {
    if (m_BackWired && m_Ctrl != nullptr && m_Ctrl->BackBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->BackBtn->GetGameObject(), kClick,
                                Click::Bind(this, &DebugPanel::OnBackBtn));
    m_BackWired = false;
    // Cleared slots make Unwire repeatable: OnOpen calls it even when nothing has been wired yet.
    for (size_t i = 0; i < kFieldCount; ++i) {
        if (m_WiredFields[i] != nullptr) m_WiredFields[i]->onValueChanged.RemoveListener(m_FieldListeners[i]);
        m_WiredFields[i] = nullptr;
        m_FieldListeners[i] = 0;
    }
}

void DebugPanel::Close(std::function<void()> callBack) {
    // Unwiring goes through the back button and the fields, so it comes before the base close.
    Unwire();
    UIBasePanel::Close(std::move(callBack));
}

}  // namespace CarGame
