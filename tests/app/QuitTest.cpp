// How the game ends when it is asked to from outside: SIGTERM saves once and ends cleanly
// within a frame, a second signal ends it at once, and a headless run whose last save
// failed says so in its exit status. The built executable is started as a user would.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/QuitSignals.h"
#include "progress/PlayerDataJson.h"
#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBin = fs::path(QUORRAND_TEST_SHARE_DIR).parent_path().parent_path() / "bin";

struct Folder {
    fs::path path = fs::temp_directory_path() / ("quorrand-quit-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

// Starts the executable with its output thrown away.
pid_t Spawn(const fs::path& program, std::vector<std::string> args) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(name.c_str(), argv.data());
    ::_exit(127);
}

// The exit status, or -1 when it did not end within the (generous) limit and was killed.
int WaitFor(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A headless game with a FIFO under the name of the save, its last good copy and the
// analytics file starts without blocking on any of them, and SIGTERM (sent once the start-up
// has moved the save's FIFO aside) makes it save once and end with status 0: a new
// player's first save leaves no last good copy, a second save would.
TEST(Quit, WithFifosInTheDataFolderSigtermSavesOnceAndEndsCleanly) {
    Folder data;
    for (const char* name : {"QuorrandGame.json", "QuorrandGame.last-good.json", "analytics.jsonl"})
        ASSERT_EQ(::mkfifo((data.path / name).c_str(), 0644), 0) << name;
    const pid_t pid = Spawn(kBin / "quorrand", {"--headless", "--data-dir", data.path.string()});
    ASSERT_GT(pid, 0);
    auto movedAside = [&] {
        for (const auto& e : fs::directory_iterator(data.path))
            if (e.path().filename().string().starts_with("QuorrandGame.corrupt-")) return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!movedAside() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(movedAside()) << "the start-up blocked";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid), 0);
    ASSERT_TRUE(fs::is_regular_file(data.path / "QuorrandGame.json"));
    const CarGame::PlayerDataReadResult save = CarGame::PlayerDataJson::FromJson(ReadText(data.path / "QuorrandGame.json"));
    EXPECT_TRUE(save.data.has_value()) << save.error;
    EXPECT_FALSE(fs::exists(data.path / "QuorrandGame.last-good.json")) << "saved more than once";
    EXPECT_EQ(fs::status(data.path / "analytics.jsonl").type(), fs::file_type::fifo) << "left alone";
}

// A folder nothing can be written in, even by root: the save at quit fails.
TEST(Quit, AHeadlessRunWhoseLastSaveFailedEndsWithItsOwnStatus) {
    const int status =
        WaitFor(Spawn(kBin / "quorrand", {"--headless", "--frames", "120", "--data-dir", "/proc/self/fdinfo"}));
    EXPECT_EQ(status, app::kExitSaveFailed);
}

// The first signal only asks; the second ends the process at once, with the status of a
// process killed by it, and runs nothing after it.
TEST(Quit, ASecondSignalEndsAtOnceWithoutGoingOn) {
    const testing_support::ChildOutcome outcome = testing_support::RunInChild([] {
        app::QuitSignals::Install();
        if (app::QuitSignals::Requested()) return 1;
        ::raise(SIGINT);
        if (!app::QuitSignals::Requested()) return 2;
        ::raise(SIGTERM);
        return 3;  // not reached
    });
    ASSERT_TRUE(outcome.finished);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 128 + SIGTERM);
}

}  // namespace
