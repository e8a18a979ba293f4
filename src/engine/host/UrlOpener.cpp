/*
 * Vets an address, then either records it or hands it to a launcher process. OpenUrl drives the
 * steps in order: the address check, the early return of log-only mode, the search for the
 * launcher, and the launch itself. An address joins the opened list only in log-only mode or after
 * a launch that reported no failure, so a refused or failed one leaves the list as it was.
 */
#include "engine/host/UrlOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Counted in bytes; an address of exactly this length still passes.
constexpr size_t kMaxAddressLength = 8192;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in a log line: control characters shown as '?'.
std::string Printable(std::string_view address) {
    std::string out(address.substr(0, 200));
    // The cast matters where char is signed: without it the bytes of UTF-8 letters would be
    // negative and turn into '?' too.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (address.size() > 200) out += "...";
    return out;
}

}  // namespace

UrlOpener::UrlOpener(Mode mode, std::string program) : m_Mode(mode), m_Program(std::move(program)) {}

// Also leaves log-only mode, so later addresses really start the program.
void UrlOpener::UseLauncher(std::string program) {
    m_Mode = Mode::Launch;
    m_Program = std::move(program);
}

// Follows the lookup execvp does in Launch: a name with a slash is taken as a path, any other is
// tried in each PATH directory in turn.
bool UrlOpener::HasLauncher() const {
    if (m_Program.empty()) return false;
    if (m_Program.find('/') != std::string::npos) return ::access(m_Program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t colon = dirs.find(':');
        // Without a colon left, substr takes the whole remainder. An empty entry means the current
        // directory: "/a::/b" tries "/a", "." and "/b".
        const std::string_view dir = dirs.substr(0, colon);
        const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + m_Program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        dirs.remove_prefix(colon + 1);
    }
}

void UrlOpener::SetNoLauncherHandler(std::function<void(const std::string& address)> handler) {
    m_NoLauncher = std::move(handler);
}

bool UrlOpener::IsAllowedAddress(std::string_view address, std::string* reason) {
    auto refuse = [reason](const char* why) {
        if (reason != nullptr) *reason = why;
        return false;
    };
    if (address.empty()) return refuse("the address is empty");
    if (address.size() > kMaxAddressLength) return refuse("the address is too long");
    for (char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return refuse("the address holds control characters");
    size_t rest = 0;
    if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else if (StartsWithNoCase(address, "file://"))
        rest = 7;
    else
        return refuse("only http, https and file addresses are opened");
    if (address.size() == rest) return refuse("the address names nothing after its scheme");
    return true;
}

bool UrlOpener::OpenUrl(std::string_view address) {
    std::string reason;
    if (!IsAllowedAddress(address, &reason)) {
        Log(LogLevel::Warning, "url: refusing to open '" + Printable(address) + "': " + reason);
        return false;
    }
    std::string owned(address);
    if (m_Mode == Mode::LogOnly) {
        // Logged whole and unmasked: the check above has already refused control characters.
        Log(LogLevel::Info, "url: would open " + owned + " (no browser in this run)");
        m_Opened.push_back(std::move(owned));
        return true;
    }
    // Looked up before forking so that a missing launcher reaches the handler; Launch itself only
    // logs its failures.
    if (!HasLauncher()) {
        Log(LogLevel::Warning, "url: nothing opens addresses here (no " + m_Program + "): " + Printable(owned));
        if (m_NoLauncher) m_NoLauncher(owned);
        return false;
    }
    if (!Launch(owned)) return false;
    m_Opened.push_back(std::move(owned));
    return true;
}

// Forks twice so the launcher is nobody's child to reap, and never goes through a shell:
// the address is one argv element. A close-on-exec pipe tells whether exec succeeded.
bool UrlOpener::Launch(const std::string& address) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        Log(LogLevel::Warning,
            "url: cannot start " + m_Program + ": " + std::generic_category().message(errno));
        return false;
    }
    // Everything the children use is prepared before fork: after it only
    // async-signal-safe calls are allowed.
    char* argv[] = {const_cast<char*>(m_Program.c_str()), const_cast<char*>(address.c_str()), nullptr};

    const pid_t middle = ::fork();
    if (middle < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        Log(LogLevel::Warning,
            "url: cannot start " + m_Program + ": " + std::generic_category().message(err));
        return false;
    }
    if (middle == 0) {
        ::close(report[0]);
        // The middle process exits at once, which lets the parent's waitpid return without waiting
        // for the browser. Its exit status says whether this second fork worked.
        const pid_t launcher = ::fork();
        if (launcher == 0) {
            ::setsid();
            ::execvp(argv[0], argv);
            // Reached only when exec failed, since a successful exec does not return. The error
            // number goes up the pipe because the parent cannot wait for a grandchild.
            const int err = errno;
            [[maybe_unused]] ssize_t n = ::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        ::_exit(launcher < 0 ? 1 : 0);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t got = 0;
    // Ends with 0 bytes once exec has closed the launcher's write end, or with one int when exec
    // failed. The parent's own write end has to be closed by now, or the read would never see the
    // end.
    do {
        got = ::read(report[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);

    // Tested before the pipe's answer: with no launcher process nothing was written, and the empty
    // pipe would look like success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log(LogLevel::Warning, "url: cannot start " + m_Program + ": fork failed");
        return false;
    }
    if (got == static_cast<ssize_t>(sizeof execError)) {
        Log(LogLevel::Warning,
            "url: cannot start " + m_Program + ": " + std::generic_category().message(execError));
        return false;
    }
    Log(LogLevel::Info, "url: opening " + address);
    return true;
}

}  // namespace engine
