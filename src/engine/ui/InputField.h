// A single-line text field: a click focuses it, and while it is focused it takes the
// keyboard: typed text goes in at the caret, Backspace and Delete remove the character
// before or after it, Left, Right, Home and End move it, Ctrl+A selects the whole text
// (what is typed next replaces it), Ctrl+C copies and Ctrl+V pastes through Input's
// clipboard, and Enter or Escape end the edit. Focus also ends with onEndEdit when
// another press selects something else. While focused it asks Input for typed text (a
// window turns its text input on) and claims the frame's keyboard, so key bindings
// elsewhere leave those keys alone.
//
// The text is read and written through GetText/SetText so that every change notifies
// onValueChanged (a screen that writes a value into its field hears it back at once).
// Text is kept within characterLimit code points of UTF-8 (0: no limit) and control
// characters (line breaks, tabs) are dropped: the content type is standard text only.
// The text component shows the text, with the caret as kCaret while focused; the
// placeholder is enabled while the text is empty and the field is not focused.
// Disabling the field drops its focus without onEndEdit.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Input;
class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    // Drawn at the caret while the field is focused.
    static constexpr std::string_view kCaret = "|";

    Text* textComponent = nullptr;   // not owned
    Graphic* placeholder = nullptr;  // not owned
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    // Editing ended (focus lost or text submitted), with the final text.
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return m_Text; }
    // Replaces the text (cleaned and cut to the limit); notifies when it changed. The
    // caret goes to the end.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

    bool IsFocused() const { return m_Focused; }
    // Focuses the field (and selects it in the scene's EventSystem, when there is one).
    void ActivateInputField();
    // Ends editing: onEndEdit runs when the field was focused.
    void DeactivateInputField();

    // The caret, as a byte offset into the text (always at the start of a code point).
    size_t GetCaret() const { return m_Caret; }
    bool IsAllSelected() const { return m_AllSelected && !m_Text.empty(); }

    // Typed text at the end of the field, as far as the limit allows. False (nothing
    // changes) when the field is inactive or not interactable.
    bool AppendText(std::string_view typed);
    // Typed text at the caret (in place of the whole text when it is selected), as far
    // as the limit allows; false as AppendText.
    bool InsertText(std::string_view typed);
    // Removes the character before the caret (the whole text when it is selected).
    bool Backspace();
    // Removes the character after the caret (the whole text when it is selected).
    bool Delete();
    // Moves the caret by whole characters (negative: left); a selection collapses to
    // its start or end instead.
    void MoveCaret(int characters);
    void MoveCaretToStart();
    void MoveCaretToEnd();
    void SelectAll();
    // Replaces the whole text as a player would type it, then ends editing: onValueChanged
    // (when the text changed) and then onEndEdit run. False when not interactable.
    bool SubmitText(std::string_view text);

    // Applies this frame's keys and typed text, in order (Update does, while focused).
    void ProcessKeyboard(Input& input);

    void OnPointerClick(PointerEventData& data) override;
    // A press selects the field without focusing it (a drag may carry the press away);
    // the click focuses it. Pressing elsewhere deselects it and ends editing.
    void OnSelect(PointerEventData& data) override { (void)data; }
    void OnDeselect(PointerEventData& data) override;

    // The number of code points in UTF-8 text.
    static size_t CountCharacters(std::string_view utf8);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Set(std::string_view text, bool notify);
    // Puts text in place of the bytes [from, to), leaving the caret at `caret`, and notifies.
    void Replace(size_t from, size_t to, std::string_view text, size_t caret);
    bool MayEdit() const;
    void ApplyText();
    void EndEdit();
    void WantText(bool wanted);

    std::string m_Text;
    size_t m_Caret = 0;
    bool m_AllSelected = false;
    bool m_Focused = false;
};

}  // namespace engine
