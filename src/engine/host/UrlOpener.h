// Opens an address in the user's browser through xdg-open, or, in headless runs, only
// logs and records it. Only http, https and file addresses are accepted. On a machine
// without the launcher, an application's handler is told the address so the user can
// be shown where to go.
#pragma once

#include <functional>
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

    // Launches program from now on (another launcher, or a missing one in a test).
    void UseLauncher(std::string program);
    // Whether the launcher exists: a path to an executable file, or a name found on PATH.
    bool HasLauncher() const;
    // Called with an accepted address that cannot be opened because there is no launcher.
    void SetNoLauncherHandler(std::function<void(const std::string& address)> handler);

    Mode GetMode() const { return m_Mode; }
    // Every accepted address, in order (what a headless run would have opened).
    const std::vector<std::string>& GetOpened() const { return m_Opened; }

private:
    bool Launch(const std::string& address);

    Mode m_Mode;
    std::string m_Program;
    std::vector<std::string> m_Opened;
    std::function<void(const std::string&)> m_NoLauncher;
};

}  // namespace engine
