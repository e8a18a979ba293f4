// A bound value reports real changes only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/BindableProperty.h"

namespace CarGame {
namespace {

struct Watcher {
    std::vector<std::string> seen;
    void OnChanged(std::string v) { seen.push_back(v); }
};

TEST(BindableProperty, ReportsEachChangeAndIgnoresWritesOfTheSameValue) {
    BindableProperty<std::string> name;
    Watcher w;
    name.SetValue("");  // equals the initial value; nothing to report, nothing bound yet
    name.SetValue("silent");
    EXPECT_EQ(name.Value(), "silent");  // unset listener: the value still changes

    name.OnValueChanged = Action<std::string>::Bind(&w, &Watcher::OnChanged);
    name.SetValue("silent");
    name.SetValue("first");
    name.SetValue("first");
    name.SetValue("second");
    EXPECT_EQ(w.seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(name.Value(), "second");
}

}  // namespace
}  // namespace CarGame
