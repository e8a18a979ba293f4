/*
 * Run starts the level runner through RunProgram, collects its standard output, takes the last
 * line as a JSON report and turns that into a ValidationResult. RunProgram does the process work:
 * a pipe, a fork, an exec, reading until end of file, then reaping the child. Its status number
 * carries start failures as well as exits, so Run checks it before looking at the text.
 */
#include "import/ValidationRun.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"

namespace CarGame {

std::string ValidationRun::RunProgram(const std::vector<std::string>& argv, int& status) {
    status = -1;
    int out[2];
    // Close-on-exec keeps the pipe's own descriptors out of the runner; only the copy dup2 makes
    // as its standard output stays open. The parent closes its write end as well, or the read loop
    // would never see end of file.
    if (argv.empty() || ::pipe2(out, O_CLOEXEC) != 0) return {};
    // Built before the fork because allocating memory in the child is not async-signal-safe. The
    // pointers refer to argv's strings, which outlive the exec.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Taken before the fork so the child can tell whether its parent died before prctl took
    // effect; the death signal would not be sent for that.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return {};
    }
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec. The run dies with the import:
        // a killed import must not leave a runner writing into the staging folder the
        // next import clears.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(127);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(out[1], STDOUT_FILENO);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // The report is the last line; the log lines before it are only skimmed.
        text.append(buffer, static_cast<size_t>(got));
        // Bounds memory: past 1 MiB only the newest 64 KiB stay, so a report line must fit in that
        // to be sure of surviving whole.
        if (text.size() > (size_t{1} << 20)) text.erase(0, text.size() - (size_t{64} << 10));
    }
    ::close(out[0]);
    int waited = 0;
    while (::waitpid(child, &waited, 0) < 0 && errno == EINTR) {
    }
    // A normal exit gives its code; death by a signal gives 128 plus its number, so SIGKILL (9)
    // reads as 137.
    status = WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + (WIFSIGNALED(waited) ? WTERMSIG(waited) : 0);
    return text;
}

ValidationResult ValidationRun::Run(const std::string& runner, const std::string& contentDir,
                                    const std::string& dataDir, int id, int startHearts) {
    ValidationResult result;
    int status = -1;
    const std::string output = RunProgram(
        {runner, "--content", contentDir, "--data-dir", dataDir, "--song", std::to_string(id), "--autoplay", "--seed", "1"},
        status);
    // 127 is what the child exits with when prctl or execv fails; a negative status means there
    // was no pipe or no child.
    if (status == 127 || status < 0) {
        result.error = "the level runner could not be started (" + runner + ")";
        return result;
    }
    std::string line = output;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    // After the trailing newlines are gone, "log\n{...}\n" is cut down to "{...}". Output of a
    // single line is kept as it is.
    if (const size_t last = line.rfind('\n'); last != std::string::npos) line.erase(0, last + 1);
    std::string error;
    std::optional<nlohmann::json> report = engine::JsonText::Parse(line, error, 4);
    if (!report || !report->is_object()) {
        result.error = "the level runner ended (status " + std::to_string(status) + ") without a report";
        return result;
    }
    result.ran = true;
    // A missing or non-integer field counts as 0, so an incomplete report cannot pass for a full
    // one on hearts when startHearts is at least 1.
    auto number = [&](const char* key) {
        const auto it = report->find(key);
        return it != report->end() && it->is_number_integer() ? it->get<int>() : 0;
    };
    const auto it = report->find("result");
    result.result = it != report->end() && it->is_string() ? it->get<std::string>() : "none";
    result.hearts = number("hearts");
    result.revives = number("revives");
    result.notes = number("notes");
    result.score = number("score");
    // All four conditions must hold: a run that reports "completed" after one revive still fails.
    // A clean exit with another result leaves error empty, and result tells why.
    result.completed = status == 0 && result.result == "completed" && result.revives == 0 && result.hearts >= startHearts;
    if (!result.completed && status != 0) result.error = "the level runner ended with status " + std::to_string(status);
    return result;
}

}  // namespace CarGame
