// Opens an address in the user's browser through xdg-open, or, in headless runs, only
// logs and records it. Only http, https and file addresses are accepted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    enum class Mode { Launch, LogOnly };

    // program: the launcher run with the address as its one argument.
    explicit UrlOpener(Mode mode, std::string program = "xdg-open");

    // True when the address was accepted (and, when launching, the launcher started).
    // Refusals and launch failures are logged.
    bool OpenUrl(std::string_view address);

    // An http, https or file address without control characters; reason says why not.
    static bool IsAllowedAddress(std::string_view address, std::string* reason = nullptr);

    Mode GetMode() const { return m_Mode; }
    // Every accepted address, in order (what a headless run would have opened).
    const std::vector<std::string>& GetOpened() const { return m_Opened; }

private:
    bool Launch(const std::string& address);

    Mode m_Mode;
    std::string m_Program;
    std::vector<std::string> m_Opened;
};

}  // namespace engine
