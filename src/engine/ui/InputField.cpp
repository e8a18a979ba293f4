/*
 * Text editing comes down to one path: an edit works out a byte range, Replace splices it, and Set
 * cleans the result, stores it, refreshes the shown text and notifies. Caret moves change only
 * m_Caret and the shown text. Focus starts in ActivateInputField and ends in EndEdit, reached
 * directly or through the EventSystem's deselection, and the m_Focused check there keeps one edit
 * from ending twice. While focused, Update feeds the frame's keyboard events through these same
 * methods. Listeners may destroy or rewrite the field, so their calls get a copied value and an
 * alive check.
 */
#include "engine/ui/InputField.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Continuation bytes have the bit form 10xxxxxx. The é in UTF-8 is C3 A9, and only A9 masks to
// 0x80, so a character is counted at its first byte.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Drops control characters, then cuts the text after limit code points (0: no limit).
std::string Clean(std::string_view text, size_t limit) {
    std::string out;
    out.reserve(text.size());
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        if (!IsContinuation(text[i])) {
            // The cut waits for the start of the next character, so the last kept one keeps all
            // its bytes: "aéb" with limit 2 gives "aé", three bytes.
            if (limit > 0 && count == limit) break;
            ++count;
        }
        out.push_back(text[i]);
    }
    return out;
}

// Steps over whole characters: in "aé", offset 3 goes back past the continuation byte at 2 to 1.
// At the start it stays at 0.
size_t PreviousCharacter(std::string_view s, size_t at) {
    if (at == 0) return 0;
    size_t i = at - 1;
    while (i > 0 && IsContinuation(s[i])) --i;
    return i;
}

// The mirror of PreviousCharacter: in "aé", offset 1 moves to 3, which is the size. It never
// passes the end.
size_t NextCharacter(std::string_view s, size_t at) {
    if (at >= s.size()) return s.size();
    size_t i = at + 1;
    while (i < s.size() && IsContinuation(s[i])) ++i;
    return i;
}

}  // namespace

size_t InputField::CountCharacters(std::string_view utf8) {
    size_t n = 0;
    for (char c : utf8)
        if (!IsContinuation(c)) ++n;
    return n;
}

void InputField::Set(std::string_view text, bool notify) {
    // A negative characterLimit counts as no limit, the same as 0.
    std::string cleaned = Clean(text, characterLimit > 0 ? static_cast<size_t>(characterLimit) : 0);
    m_AllSelected = false;
    // Compared after cleaning, so input that differs only by dropped characters raises no event,
    // though the caret still goes to the end.
    if (cleaned == m_Text) {
        m_Caret = m_Text.size();
        ApplyText();
        return;
    }
    m_Text = std::move(cleaned);
    m_Caret = m_Text.size();
    ApplyText();
    if (!notify) return;
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    // The listeners get a copy: one may write the field again.
    std::string value = m_Text;
    // The condition uses the captured scene and object pointer, not the field, so it can still be
    // evaluated once a listener has destroyed it.
    onValueChanged.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, value);
}

// With "abcd", from 1, to 3 and text "X", next becomes "aXd". Both offsets must lie on character
// boundaries, with from not beyond to.
void InputField::Replace(size_t from, size_t to, std::string_view text, size_t caret) {
    std::string next = m_Text.substr(0, from);
    next.append(text);
    next.append(m_Text, to, std::string::npos);
    Set(next, true);
    // Set put the caret at the end; a listener may have written other text meanwhile.
    if (m_Text == next) {
        m_Caret = caret;
        ApplyText();
    }
}

// The caret mark goes only into the component's string, never into m_Text: "ab" with the caret at
// 1 shows as "a|b". Anything that changes the text, caret or focus must call this, or the display
// goes stale.
void InputField::ApplyText() {
    if (textComponent != nullptr) {
        if (m_Focused) {
            std::string shown = m_Text.substr(0, m_Caret);
            shown.append(kCaret);
            shown.append(m_Text, m_Caret, std::string::npos);
            textComponent->text = std::move(shown);
        } else {
            textComponent->text = m_Text;
        }
    }
    if (placeholder != nullptr) placeholder->SetEnabled(m_Text.empty() && !m_Focused);
}

bool InputField::MayEdit() const {
    return IsActiveAndEnabled() && IsInteractable();
}

void InputField::WantText(bool wanted) {
    if (auto* input = GetScene().GetService<Input>()) input->SetTextInputWanted(wanted);
}

void InputField::ActivateInputField() {
    if (!MayEdit()) return;
    if (!m_Focused) {
        m_Focused = true;
        m_Caret = m_Text.size();
        m_AllSelected = false;
        WantText(true);
        ApplyText();
    }
    if (auto* events = GetScene().GetService<EventSystem>())
        if (events->GetSelectedGameObject() != &GetGameObject())
            events->SetSelectedGameObject(&GetGameObject());
}

// Deselecting normally ends the edit through OnDeselect. The direct EndEdit serves a scene without
// an EventSystem, or a field that is focused but not the selected object.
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
    // State is cleared before onEndEdit runs, so a listener sees an unfocused field, and a nested
    // call to end the edit returns at once.
    m_Focused = false;
    m_AllSelected = false;
    WantText(false);
    ApplyText();
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    std::string value = m_Text;
    onEndEdit.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, value);
}

bool InputField::AppendText(std::string_view typed) {
    if (!MayEdit()) return false;
    // Dropping the selection first makes InsertText add to the text instead of replacing it.
    m_AllSelected = false;
    m_Caret = m_Text.size();
    return InsertText(typed);
}

bool InputField::InsertText(std::string_view typed) {
    if (!MayEdit()) return false;
    const bool replaceAll = IsAllSelected();
    const size_t from = replaceAll ? 0 : m_Caret;
    const size_t to = replaceAll ? m_Text.size() : m_Caret;
    // Only as much of the typed text as the limit leaves room for.
    size_t room = 0;
    if (characterLimit > 0) {
        // Characters about to be replaced do not use up the limit. With limit 5 and "abc", plain
        // typing has room for 2 more, while with everything selected there is room for 5.
        const size_t kept = CountCharacters(m_Text) - CountCharacters(std::string_view(m_Text).substr(from, to - from));
        const size_t limit = static_cast<size_t>(characterLimit);
        room = kept >= limit ? 0 : limit - kept;
        // This must return here, because Clean reads a room of 0 as no limit.
        if (room == 0) return true;  // accepted, but there is no room
    }
    const std::string cleaned = Clean(typed, room);
    Replace(from, to, cleaned, from + cleaned.size());
    return true;
}

bool InputField::Backspace() {
    if (!MayEdit() || m_Text.empty()) return false;
    if (IsAllSelected()) {
        Replace(0, m_Text.size(), {}, 0);
        return true;
    }
    if (m_Caret == 0) return false;
    // The caret lands where the removed character began, so "aé" with the caret at 3 becomes "a"
    // with the caret at 1.
    const size_t from = PreviousCharacter(m_Text, m_Caret);
    Replace(from, m_Caret, {}, from);
    return true;
}

bool InputField::Delete() {
    if (!MayEdit() || m_Text.empty()) return false;
    if (IsAllSelected()) {
        Replace(0, m_Text.size(), {}, 0);
        return true;
    }
    if (m_Caret >= m_Text.size()) return false;
    // Only bytes after the caret go, so its offset stays valid.
    Replace(m_Caret, NextCharacter(m_Text, m_Caret), {}, m_Caret);
    return true;
}

void InputField::MoveCaret(int characters) {
    if (IsAllSelected()) {
        m_AllSelected = false;
        // A selection collapses without a further step, and a count of 0 goes to the end as well.
        m_Caret = characters < 0 ? 0 : m_Text.size();
    } else {
        for (; characters < 0; ++characters) m_Caret = PreviousCharacter(m_Text, m_Caret);
        for (; characters > 0; --characters) m_Caret = NextCharacter(m_Text, m_Caret);
    }
    ApplyText();
}

void InputField::MoveCaretToStart() {
    m_AllSelected = false;
    m_Caret = 0;
    ApplyText();
}

void InputField::MoveCaretToEnd() {
    m_AllSelected = false;
    m_Caret = m_Text.size();
    ApplyText();
}

void InputField::SelectAll() {
    m_AllSelected = true;
    m_Caret = m_Text.size();
    ApplyText();
}

bool InputField::SubmitText(std::string_view text) {
    if (!MayEdit()) return false;
    // Set directly so that DeactivateInputField does not return early, and onEndEdit runs even for
    // a field that had no focus.
    m_Focused = true;
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    SetText(text);
    // An onValueChanged listener may have destroyed the field. The text was taken by then, so the
    // result is still true.
    if (!ExecuteEvents::IsAlive(scene, self)) return true;
    DeactivateInputField();
    return true;
}

void InputField::ProcessKeyboard(Input& input) {
    if (!m_Focused) return;
    input.ClaimKeyboard();
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    const bool ctrl = input.IsCtrlHeld();
    // A copy: a change listener may post input or touch the field.
    for (const InputEvent& e : std::vector<InputEvent>(input.GetKeyboardEvents())) {
        // Checked before each event, since the previous one may have ended the edit: text that
        // follows Enter in the same frame is not inserted.
        if (!ExecuteEvents::IsAlive(scene, self) || !m_Focused) return;
        if (e.type == InputEventType::Text) {
            InsertText(e.GetText());
            continue;
        }
        switch (e.key) {
            case KeyCode::Backspace: Backspace(); break;
            case KeyCode::Delete: Delete(); break;
            case KeyCode::Left: MoveCaret(-1); break;
            case KeyCode::Right: MoveCaret(1); break;
            case KeyCode::Home: MoveCaretToStart(); break;
            case KeyCode::End: MoveCaretToEnd(); break;
            case KeyCode::Enter:
            case KeyCode::Escape: DeactivateInputField(); break;
            // Letter keys act only as Ctrl shortcuts here; typed letters arrive as Text events.
            case KeyCode::A:
                if (ctrl) SelectAll();
                break;
            case KeyCode::C:
                // Copies the whole text, selected or not.
                if (ctrl) input.GetClipboard().SetText(m_Text);
                break;
            case KeyCode::V:
                if (ctrl) InsertText(input.GetClipboard().GetText());
                break;
            default: break;
        }
    }
}

void InputField::Update() {
    if (!m_Focused) return;
    if (auto* input = GetScene().GetService<Input>()) ProcessKeyboard(*input);
}

void InputField::OnPointerClick(PointerEventData& data) {
    (void)data;
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& data) {
    (void)data;
    // Does nothing for a field that was pressed but never clicked into focus, so no onEndEdit runs
    // for it.
    EndEdit();
}

void InputField::OnEnable() {
    ApplyText();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Only a focused field withdraws the request, so disabling an idle one does not switch off
    // text input for another field.
    if (m_Focused) WantText(false);
    m_Focused = false;
    m_AllSelected = false;
    ApplyText();
}

}  // namespace engine
