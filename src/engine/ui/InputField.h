// A single-line text field: a click focuses it, typed text (AppendText, later fed by the
// keyboard) goes into it, and focus ends with onEndEdit when another press selects
// something else or the text is submitted. Scripts set the whole text with SubmitText.
//
// The text is read and written through GetText/SetText so that every change notifies
// onValueChanged (a screen that writes a value into its field hears it back at once).
// Text is kept within characterLimit code points of UTF-8 (0: no limit) and control
// characters (line breaks, tabs) are dropped: the content type is standard text only.
// The text component shows the text; the placeholder is enabled while the text is empty.
// Disabling the field drops its focus without onEndEdit.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    Text* textComponent = nullptr;   // not owned
    Graphic* placeholder = nullptr;  // not owned
    int characterLimit = 0;
    UiEvent<const std::string&> onValueChanged;
    // Editing ended (focus lost or text submitted), with the final text.
    UiEvent<const std::string&> onEndEdit;

    const std::string& GetText() const { return m_Text; }
    // Replaces the text (cleaned and cut to the limit); notifies when it changed.
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }

    bool IsFocused() const { return m_Focused; }
    // Focuses the field (and selects it in the scene's EventSystem, when there is one).
    void ActivateInputField();
    // Ends editing: onEndEdit runs when the field was focused.
    void DeactivateInputField();

    // Typed text at the end of the field, as far as the limit allows. False (nothing
    // changes) when the field is inactive or not interactable.
    bool AppendText(std::string_view typed);
    // Removes the last character, as the backspace key does.
    bool Backspace();
    // Replaces the whole text as a player would type it, then ends editing: onValueChanged
    // (when the text changed) and then onEndEdit run. False when not interactable.
    bool SubmitText(std::string_view text);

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

private:
    void Set(std::string_view text, bool notify);
    bool MayEdit() const;
    void ApplyText();
    void EndEdit();

    std::string m_Text;
    bool m_Focused = false;
};

}  // namespace engine
