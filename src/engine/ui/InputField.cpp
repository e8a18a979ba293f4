/*
 * Keeps an edited text and its focus state, and pushes both out to the display and the listeners.
 * SetText, AppendText, Backspace and SubmitText go through Set, which cleans the text, stores it,
 * refreshes the display and then notifies. Focus ends in EndEdit, reached directly or through the
 * EventSystem's deselect callback. Listeners may destroy the field, so they run last or are
 * followed by a liveness check.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx, so skipping them counts
// characters.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Drops control characters, then cuts the text after limit code points (0: no limit).
std::string Clean(std::string_view text, int limit) {
    std::string out;
    out.reserve(text.size());
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        if (!IsContinuation(text[i])) {
            // The cut waits for the next lead byte, so the last kept character keeps all its
            // bytes: "aéb" with limit 2 gives "aé", three bytes.
            if (limit > 0 && count == static_cast<size_t>(limit)) break;
            ++count;
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace

size_t InputField::CountCharacters(std::string_view utf8) {
    size_t n = 0;
    for (char c : utf8)
        if (!IsContinuation(c)) ++n;
    return n;
}

void InputField::Set(std::string_view text, bool notify) {
    std::string cleaned = Clean(text, characterLimit);
    // Text that cleans to the stored value, such as typing past the limit, notifies nobody, yet
    // the display is still brought back in line.
    if (cleaned == m_Text) {
        ApplyText();
        return;
    }
    m_Text = std::move(cleaned);
    ApplyText();
    if (!notify) return;
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    // The listeners get a copy: one may write the field again.
    std::string value = m_Text;
    onValueChanged.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, value);
}

void InputField::ApplyText() {
    if (textComponent != nullptr) textComponent->text = m_Text;
    if (placeholder != nullptr) placeholder->SetEnabled(m_Text.empty());
}

bool InputField::MayEdit() const {
    return IsActiveAndEnabled() && IsInteractable();
}

void InputField::ActivateInputField() {
    if (!MayEdit()) return;
    m_Focused = true;
    if (auto* events = GetScene().GetService<EventSystem>())
        if (events->GetSelectedGameObject() != &GetGameObject())
            events->SetSelectedGameObject(&GetGameObject());
}

// Clearing the selection normally ends the edit through OnDeselect. EndEdit below serves a field
// that is focused but not selected, as SubmitText can leave it, or a scene without an EventSystem.
void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    if (auto* events = GetScene().GetService<EventSystem>())
        if (events->GetSelectedGameObject() == &GetGameObject()) {
            events->SetSelectedGameObject(nullptr);  // comes back through OnDeselect
            if (!m_Focused) return;
        }
    EndEdit();
}

void InputField::EndEdit() {
    if (!m_Focused) return;
    // Cleared before the listeners run, so a nested deselect or deactivate does not report the end
    // twice.
    m_Focused = false;
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    std::string value = m_Text;
    onEndEdit.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, value);
}

bool InputField::AppendText(std::string_view typed) {
    if (!MayEdit()) return false;
    std::string next = m_Text;
    next.append(typed);
    SetText(next);
    return true;
}

bool InputField::Backspace() {
    if (!MayEdit() || m_Text.empty()) return false;
    // Steps back to the last character's lead byte: for "aé" (61 C3 A9) end goes from 2 to 1,
    // leaving "a". The view into m_Text is fine to pass on because Clean copies it before m_Text
    // is replaced.
    size_t end = m_Text.size() - 1;
    while (end > 0 && IsContinuation(m_Text[end])) --end;
    SetText(std::string_view(m_Text).substr(0, end));
    return true;
}

bool InputField::SubmitText(std::string_view text) {
    if (!MayEdit()) return false;
    m_Focused = true;
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    SetText(text);
    // A value listener may have destroyed the field; the text was still accepted, so the answer
    // stays true.
    if (!ExecuteEvents::IsAlive(scene, self)) return true;
    DeactivateInputField();
    return true;
}

void InputField::OnPointerClick(PointerEventData& data) {
    (void)data;
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& data) {
    (void)data;
    EndEdit();
}

void InputField::OnEnable() {
    ApplyText();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    m_Focused = false;
}

}  // namespace engine
