// The window's size and place between starts: kept in a small file of the data folder,
// read back the same; a file that is missing opens the default window silently, one that
// is broken says so in the log and opens it too.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/WindowSettings.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("quorrand-window-settings-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void Write(const std::string& text) const { std::ofstream(path / app::WindowSettings::kFileName) << text; }
};

TEST(WindowSettings, WhatIsSavedIsLoadedAndAMissingFileIsNoneSilently) {
    Folder folder;
    testing_support::LogCapture log;
    EXPECT_FALSE(app::WindowSettings::Load(folder.path.string()).has_value());
    const app::WindowSettings kept{-30, 45, 1280, 720, true};
    ASSERT_TRUE(kept.Save(folder.path.string()));
    const std::optional<app::WindowSettings> read = app::WindowSettings::Load(folder.path.string());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->x, -30);
    EXPECT_EQ(read->y, 45);
    EXPECT_EQ(read->width, 1280);
    EXPECT_EQ(read->height, 720);
    EXPECT_TRUE(read->fullscreen);
    EXPECT_EQ(log.Take(), "");
}

TEST(WindowSettings, ABrokenFileIsALogLineAndTheDefaultWindow) {
    const char* broken[] = {
        "",                                                      // empty
        "{\"x\": 1, \"y\": 2, \"width\": 800",                   // cut short
        "[1, 2, 800, 600]",                                      // not an object
        "{\"x\": 1, \"y\": 2, \"height\": 600}",                 // no width
        "{\"x\": 1, \"y\": 2, \"width\": 10, \"height\": 600}",  // too small to be a window
        "{\"x\": 1, \"y\": 2, \"width\": 800, \"height\": 6e9}",
        "{\"x\": \"left\", \"y\": 2, \"width\": 800, \"height\": 600}",
        "{\"x\": 1, \"y\": 2, \"width\": 800, \"height\": 600, \"fullscreen\": \"yes\"}",
        "{\"x\": {\"y\": {\"z\": [1]}}, \"y\": 2, \"width\": 800, \"height\": 600}",  // nested too deep
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        Folder folder;
        folder.Write(text);
        testing_support::LogCapture log;
        EXPECT_FALSE(app::WindowSettings::Load(folder.path.string()).has_value());
        const std::string said = log.Take();
        EXPECT_NE(said.find(app::WindowSettings::kFileName), std::string::npos) << said;
        EXPECT_NE(said.find("default window"), std::string::npos) << said;
    }
}

}  // namespace
