// The system clipboard as text fields use it: the window's own (SDL's) in a window, a
// stand-in that keeps the text in memory headless, so tests can paste.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class IClipboard {
public:
    virtual ~IClipboard() = default;
    // UTF-8; empty when the clipboard holds no text.
    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

class MemoryClipboard : public IClipboard {
public:
    std::string GetText() const override { return m_Text; }
    void SetText(std::string_view text) override { m_Text = text; }

private:
    std::string m_Text;
};

}  // namespace engine
