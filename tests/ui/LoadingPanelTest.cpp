// The two loading screens over the packaged layouts: the dots and percentage, the bar,
// the minimum second on screen, the song screen's song and back button, the start-up
// error, and the start-up chain driving the screen.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "content/MusicData.h"
#include "content/NetworkManager.h"
#include "content/VelbriskMusicManager.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/EventManager.h"
#include "game/flow/GameDataMgr.h"
#include "menus/HomePanel.h"
#include "sdk/ContentService.h"
#include "ui/UiSceneFixture.h"
#include "ui/framework/UIEvent.h"
#include "ui/framework/UIPath.h"
#include "ui/screens/loading/LoadingPanel.h"
#include "ui/screens/loading/LoadingPanelCtrl.h"
#include "ui/screens/loading/MusicLoadingPanel.h"
#include "ui/screens/loading/MusicLoadingPanelCtrl.h"

namespace CarGame {
namespace {

namespace fs = std::filesystem;
using uitest::kFramesPerSecond;
using uitest::TempFolder;
using uitest::UiScene;

// The build must define this folder; the tests read the packaged layouts from its assets folder
// and the built-in content from its content folder.
const fs::path kShare = QUORRAND_TEST_SHARE_DIR;

// Counts the open and close actions a screen runs.
struct Actions {
    int opened = 0;
    int closed = 0;
    template <class Param>
    std::shared_ptr<Param> MakeParam() {
        // The callbacks keep the address of this Actions, so it must outlive every run of them.
        // Giving each opening its own Actions shows which parameter a screen used.
        auto p = std::make_shared<Param>();
        p->OpenAction = [this] { ++opened; };
        p->CloseAction = [this] { ++closed; };
        return p;
    }
};

class LoadingPanelTest : public ::testing::Test {
protected:
    void SetUp() override { ui = std::make_unique<UiScene>((kShare / "assets").string()); }
    void TearDown() override { ui.reset(); }

    template <class T, class Param>
    T* OpenScreen(std::shared_ptr<Param> param) {
        // OpenPanel returns the panel before its template has arrived, so frames are run until it
        // is really open. A failure here is recorded without ending the test, and the panel is
        // still returned.
        T* panel = ui->manager->OpenPanel<T>(std::move(param));
        EXPECT_TRUE(ui->RunUntilOpen(panel)) << panel->mUiname << " did not open";
        return panel;
    }
    LoadingPanel* OpenLoading(Actions& a) {
        return OpenScreen<LoadingPanel>(a.MakeParam<LoadingPanelParam>());
    }
    MusicLoadingPanel* OpenSong(Actions& a) {
        return OpenScreen<MusicLoadingPanel>(a.MakeParam<MusicLoadingPanelParam>());
    }
    // Frames run from now until the panel closes; -1 when it stays beyond maxFrames.
    int FramesUntilClosed(const UIBasePanel* panel, int maxFrames) {
        // The check comes before each frame: a panel that is already closed gives 0, and one that
        // closes during the third frame gives 3.
        for (int i = 0; i < maxFrames; ++i) {
            if (!ui->manager->IsOpen(panel)) return i;
            ui->Run(1);
        }
        // A close during the very last frame is only seen here, and counts as maxFrames.
        return ui->manager->IsOpen(panel) ? -1 : maxFrames;
    }
    // Ends the loading as the screens hear of it, through the static events. The listeners react
    // inside the broadcast, so a screen that is past its first second is closed when this returns.
    static void Finish() {
        EventManager::OnLoadProgressNotify.BroadCastEvent(1.0f);
        EventManager::OnLoadingFinishNotify.BroadCastEvent();
    }
    // Sets the song on the shared GameDataMgr, where the song screen finds it; the tests call this
    // before they open the screen.
    static void SetSong(const char* name, const char* singer, int cover) {
        MusicData song;
        song.id = 7;
        song.name = name;
        song.singer = singer;
        song.cover = cover;
        GameDataMgr::Instance()->SetCurPlayMusicData(song);
    }

    std::unique_ptr<UiScene> ui;
};

TEST_F(LoadingPanelTest, PackagedLayoutsResolveEveryReference) {
    for (const char* name : {"LoadingPanel", "MusicLoadingPanel"}) {
        SCOPED_TRACE(name);
        // The layout is loaded straight from its file, without the UI manager, so that load errors
        // and warnings can be checked themselves.
        engine::UiLayoutLoader::Result r = engine::UiLayoutLoader::LoadFromFile(
            (kShare / "assets" / "ui" / (std::string(name) + ".layout.json")).string(),
            UISceneBuilder::LayoutOptions(&ui->host.GetAssets()));
        ASSERT_TRUE(r.Ok()) << r.error;
        // The message is only evaluated when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
        engine::GameObject* root = ui->Scene().Instantiate(r.prefab);
        // The song screen's controller derives from LoadingPanelCtrl, so this lookup serves both
        // layouts and the cast below picks out the extra references.
        auto* ctrl = root->GetComponent<LoadingPanelCtrl>();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_NE(ctrl->ctrlCanvas, nullptr);
        EXPECT_NE(ctrl->ctrlCanvasScaler, nullptr);
        EXPECT_EQ(ctrl->m_ReferenceResolution, engine::Vector2(1024, 2048));
        EXPECT_NE(ctrl->ProgressNum, nullptr);
        ASSERT_NE(ctrl->ProgressRect, nullptr);
        // A full bar fills exactly its background.
        engine::GameObject* bar = UIPath::Find(*root, "ProgressBg");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(ctrl->ProgressRect->GetTransform().GetParent(), &bar->GetTransform());
        // The bar's width is set to the progress times ProgressBgRectWidth. If that number
        // differed from the background's width in the layout, a progress of 1 would stop short of
        // the edge or run past it.
        EXPECT_FLOAT_EQ(bar->GetComponent<engine::RectTransform>()->sizeDelta.x,
                        static_cast<float>(ctrl->ProgressBgRectWidth));
        if (auto* song = dynamic_cast<MusicLoadingPanelCtrl*>(ctrl)) {
            EXPECT_NE(song->MusicIcon, nullptr);
            EXPECT_NE(song->MusciName, nullptr);
            EXPECT_NE(song->SingerName, nullptr);
            EXPECT_NE(song->BackBtn, nullptr);
        }
    }
}

TEST_F(LoadingPanelTest, LoadingThatFinishesEarlyWaitsForTheFirstCountDownTick) {
    Actions a;
    LoadingPanel* panel = OpenLoading(a);
    EXPECT_EQ(a.opened, 1);
    // Three tenths of a second pass, so about seven tenths of the minimum second are left when the
    // loading finishes.
    ui->Run(kFramesPerSecond * 3 / 10);
    Finish();
    EXPECT_TRUE(ui->manager->IsOpen(panel)) << "not before one second on screen";
    const int more = FramesUntilClosed(panel, 2 * kFramesPerSecond);
    // Opened one frame before the 15 run above; the tick comes one second after that.
    EXPECT_GE(more, kFramesPerSecond * 7 / 10 - 2);
    // At 50 frames a second the two bounds accept 33 to 36 more frames.
    EXPECT_LE(more, kFramesPerSecond * 7 / 10 + 1);
    EXPECT_EQ(a.closed, 1);
    // Running on for two more seconds shows that later ticks do not run the close action again.
    ui->Run(kFramesPerSecond * 2);
    EXPECT_EQ(a.closed, 1);
}

TEST_F(LoadingPanelTest, LoadingThatFinishesLateClosesAtOnce) {
    Actions a;
    LoadingPanel* panel = OpenLoading(a);
    // Three seconds are well past the first tick, so only the unfinished loading still holds the
    // screen open.
    ui->Run(kFramesPerSecond * 3);
    EXPECT_TRUE(ui->manager->IsOpen(panel)) << "stays while loading goes on";
    EXPECT_EQ(a.closed, 0);
    Finish();
    // No frame runs between the broadcast and this check: the close has to happen inside the event
    // itself.
    EXPECT_FALSE(ui->manager->IsOpen(panel));
    EXPECT_EQ(a.closed, 1);
    // The panel object is kept and its root only switched off, which is why it can still be read
    // after closing.
    EXPECT_FALSE(panel->mPanelRoot->ActiveSelf());
}

TEST_F(LoadingPanelTest, EachOpeningStartsItsMinimumSecondAfresh) {
    Actions first;
    LoadingPanel* panel = OpenLoading(first);
    ui->Run(kFramesPerSecond * 2);
    Finish();
    ASSERT_FALSE(ui->manager->IsOpen(panel));

    Actions second;
    // The same panel object is used again, so anything it kept from the last opening would show up
    // here.
    EXPECT_EQ(OpenLoading(second), panel);
    EXPECT_EQ(second.opened, 1);
    Finish();
    EXPECT_TRUE(ui->manager->IsOpen(panel)) << "the last opening's elapsed time does not count";
    // With the two seconds of the first opening still counted, the screen would have closed at
    // once; more than half a second must pass instead.
    EXPECT_GT(FramesUntilClosed(panel, 2 * kFramesPerSecond), kFramesPerSecond / 2);
    EXPECT_EQ(second.closed, 1);
    EXPECT_EQ(first.closed, 1) << "the earlier parameter is not closed again";
}

TEST_F(LoadingPanelTest, OpeningsBeforeTheTemplateArrivesOpenWithTheLatestParameter) {
    Actions first;
    Actions second;
    LoadingPanel* panel = ui->manager->OpenPanel<LoadingPanel>(first.MakeParam<LoadingPanelParam>());
    // No frame has run since the first call, so the template is still on its way. The second call
    // gets the same panel and replaces the waiting parameter.
    EXPECT_EQ(ui->manager->OpenPanel<LoadingPanel>(second.MakeParam<LoadingPanelParam>()), panel);
    ASSERT_TRUE(ui->RunUntilOpen(panel));
    EXPECT_EQ(first.opened, 0);
    EXPECT_EQ(second.opened, 1);
    // Gets past the minimum second, so that Finish closes the screen without further frames.
    ui->Run(kFramesPerSecond * 2);
    Finish();
    EXPECT_EQ(first.closed, 0);
    EXPECT_EQ(second.closed, 1);
}

TEST_F(LoadingPanelTest, ProgressShowsItsPercentageAfterTheDotsAndFillsTheBar) {
    Actions a;
    LoadingPanel* panel = OpenLoading(a);
    LoadingPanelCtrl* ctrl = panel->m_Ctrl;
    ASSERT_NE(ctrl, nullptr);
    EventManager::OnLoadProgressNotify.BroadCastEvent(0.5f);
    // The text on screen is rebuilt when the dots step, every 0.1 s, so a new percentage needs
    // some frames before it can be seen there.
    ui->Run(kFramesPerSecond / 10);
    EXPECT_TRUE(std::regex_match(ctrl->ProgressNum->text, std::regex(R"(Loading\.{1,7}50\.00%)")))
        << ctrl->ProgressNum->text;
    // Half of 800 is a width of 400; the height stays at 20.
    EXPECT_EQ(ctrl->ProgressRect->sizeDelta, engine::Vector2(0.5f * ctrl->ProgressBgRectWidth, 20.0f));
    EXPECT_EQ(ctrl->ProgressBgRectWidth, 800);

    struct Case {
        float p;
        // Percentages are rounded to two decimals: 0.123456 is 12.3456 % and shows as 12.35%.
        const char* text;
    } cases[] = {{0.0f, "0.00%"}, {0.123456f, "12.35%"}, {1.0f / 3.0f, "33.33%"}, {1.0f, "100.00%"}};
    for (const Case& c : cases) {
        EventManager::OnLoadProgressNotify.BroadCastEvent(c.p);
        // The stored percentage and the bar change during the broadcast, so no frame is needed
        // here, unlike for the text on screen.
        EXPECT_EQ(panel->m_ProgressText, c.text);
        EXPECT_FLOAT_EQ(ctrl->ProgressRect->sizeDelta.x, c.p * 800.0f);
    }
}

TEST_F(LoadingPanelTest, DotsRunFromOneToSevenAndStartOver) {
    Actions a;
    LoadingPanel* panel = OpenLoading(a);
    EventManager::OnLoadProgressNotify.BroadCastEvent(0.25f);
    std::vector<int> dots;
    for (int frame = 0; frame < 2 * kFramesPerSecond; ++frame) {
        ui->Run(1);
        const std::string& text = panel->m_Ctrl->ProgressNum->text;
        if (text == "Loading.") continue;  // the layout's text, until the first step
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // check.
        ASSERT_EQ(text.rfind("Loading", 0), 0u) << text;
        // The word Loading takes 7 characters. In "Loading...25.00%" the first character that is
        // not a dot is at 10, which gives 3 dots, and the percentage must start right there.
        const int count = static_cast<int>(text.find_first_not_of('.', 7) - 7);
        ASSERT_EQ(text.substr(7 + count), "25.00%");
        // A count stays on screen for several frames, so only its changes are recorded.
        if (dots.empty() || dots.back() != count) dots.push_back(count);
    }
    // Two seconds at 0.1 s a step give about 20 changes; asking for 15 leaves room for the start
    // and for frame rounding.
    ASSERT_GE(dots.size(), 15u) << "a step every 0.1 s";
    // The remainder makes 7 start over: 3 is followed by 4, and 7 by 1.
    for (size_t i = 1; i < dots.size(); ++i) EXPECT_EQ(dots[i], dots[i - 1] % 7 + 1) << "at change " << i;
}

TEST_F(LoadingPanelTest, StartUpErrorReplacesTheProgressAndStopsTheDots) {
    Actions a;
    LoadingPanel* panel = OpenLoading(a);
    // Lets the dots get going first, so that the error has something to stop.
    ui->Run(kFramesPerSecond / 2);
    panel->ShowStartUpError("the song list never came");
    EXPECT_EQ(panel->m_Ctrl->ProgressNum->text, "Loading failed: the song list never came");
    // Neither a later progress event nor two more seconds of dot steps may overwrite the reason.
    EventManager::OnLoadProgressNotify.BroadCastEvent(0.5f);
    ui->Run(kFramesPerSecond * 2);
    EXPECT_EQ(panel->m_Ctrl->ProgressNum->text, "Loading failed: the song list never came");
    EXPECT_TRUE(ui->manager->IsOpen(panel)) << "the screen stays up with the reason";

    // A screen that shows an error still closes when the loading finishes after all.
    Finish();
    ASSERT_FALSE(ui->manager->IsOpen(panel));
    testing::internal::CaptureStdout();
    panel->ShowStartUpError("late");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Loading failed: late"), std::string::npos) << "a hidden screen logs it: " << out;
}

TEST_F(LoadingPanelTest, SongScreenShowsTheSongAndTheDefaultCover) {
    SetSong("Night Drive", "The Lanes", 0);
    Actions a;
    MusicLoadingPanel* panel = OpenSong(a);
    MusicLoadingPanelCtrl* ctrl = panel->m_Ctrl;
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->MusciName->text, "Night Drive");
    EXPECT_EQ(ctrl->SingerName->text, "The Lanes");
    // The cover arrives some time after the screen has opened, so frames are run until the sprite
    // is set.
    ASSERT_TRUE(ui->host.RunUntil([&] { return ctrl->MusicIcon->sprite != nullptr; }, 5));
    EXPECT_EQ(ctrl->MusicIcon->sprite->name, "Image_Cover");
    EXPECT_GT(ctrl->MusicIcon->sprite->width, 0);
    Finish();
    ui->Run(kFramesPerSecond * 2);
    ASSERT_FALSE(ui->manager->IsOpen(panel));

    // Without a current song the screen must still open: it logs that CurPlayMusicData cannot be
    // found and empties both texts, so the last song's name does not stay.
    GameDataMgr::Instance()->SetCurPlayMusicData(std::nullopt);
    testing::internal::CaptureStdout();
    OpenSong(a);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("找不到CurPlayMusicData"), std::string::npos) << out;
    // ctrl comes from the first opening and is still the right one, because the panel is reused.
    EXPECT_EQ(ctrl->MusciName->text, "");
    EXPECT_EQ(ctrl->SingerName->text, "");
}

TEST_F(LoadingPanelTest, BackButtonStaysHiddenAfterItsNotifyUntilTheScreenOpensAgain) {
    SetSong("Night Drive", "The Lanes", 0);
    Actions a;
    MusicLoadingPanel* panel = OpenSong(a);
    EventManager::OnHideBackBtnNotify.BroadCastEvent();
    engine::UiAutomation::ClickResult hidden = engine::UiAutomation::ClickByName(ui->Scene(), "BackBtn");
    EXPECT_FALSE(hidden);
    // The message has to say hidden, so a click that failed for another reason, such as a wrong
    // name, does not pass.
    EXPECT_NE(hidden.message.find("hidden"), std::string::npos) << hidden.message;
    // Time alone must not bring the button back; these frames also use up the minimum second, so
    // that Finish closes the screen at once.
    ui->Run(kFramesPerSecond * 2);
    EXPECT_FALSE(engine::UiAutomation::ClickByName(ui->Scene(), "BackBtn")) << "still hidden";
    Finish();
    ASSERT_FALSE(ui->manager->IsOpen(panel));
    EXPECT_EQ(a.closed, 1);

    OpenSong(a);
    EXPECT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "BackBtn")) << "shown on the next opening";
    // Pressing the button closes the screen during the click, with no frame in between.
    EXPECT_FALSE(ui->manager->IsOpen(panel));
}

TEST_F(LoadingPanelTest, TheBackButtonsClickListenerIsOnlyThereWhileTheScreenIsOpen) {
    SetSong("Night Drive", "The Lanes", 0);
    Actions a;
    // Counts the click handlers registered for the button. A button that is not found and one
    // without a hub both give 0.
    auto listeners = [&]() -> size_t {
        engine::GameObject* back = ui->Scene().Find("BackBtn");
        const auto& hubs = UIEvent::Hubs();
        const auto it = back != nullptr ? hubs.find(back) : hubs.end();
        return it == hubs.end() ? 0 : it->second->OnPointerClickrNotify.size();
    };
    // The second round matters: a listener left over from the first opening would make the count
    // 2.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        MusicLoadingPanel* panel = OpenSong(a);
        EXPECT_EQ(listeners(), 1u) << "one pointer-click listener on the button";
        Finish();
        ui->Run(kFramesPerSecond * 2);  // the screen's one second
        ASSERT_FALSE(ui->manager->IsOpen(panel));
        EXPECT_EQ(listeners(), 0u) << "removed when the screen closes";
    }
}

TEST_F(LoadingPanelTest, BackDuringSongLoadingGoesHomeWithoutThePlayingScreen) {
    SetSong("Night Drive", "The Lanes", 0);
    NetworkManager* net = NetworkManager::Instance();
    ASSERT_NE(net, nullptr);
    NetworkManager::Completion pending;
    // The only loading step stores its completion instead of calling it, so the loading stays
    // under way until the test calls pending.
    net->m_NetWorkList = {[&](const NetworkManager::Completion& done) { pending = done; }};
    Actions a;
    auto param = a.MakeParam<MusicLoadingPanelParam>();
    // Replaces the counting action made by MakeParam, so it has to count the opening itself before
    // it starts the network list.
    param->OpenAction = [&] {
        ++a.opened;
        net->OnRunNetWorkList();
    };
    MusicLoadingPanel* panel = OpenScreen<MusicLoadingPanel>(param);
    ASSERT_TRUE(net->IsRunning());
    // With the minimum second over, the close below can only come from the button.
    ui->Run(kFramesPerSecond * 2);

    testing::internal::CaptureStdout();
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "BackBtn"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ui->manager->IsOpen(panel));
    EXPECT_FALSE(net->IsRunning()) << "the song loading was stopped";
    // The close action belongs to a loading that finished; going back must leave it out.
    EXPECT_EQ(a.closed, 0) << "the playing screen is not opened";
    EXPECT_NE(ui->manager->GetPanel<HomePanel>(), nullptr) << "the home screen is asked for";

    // The loading finishing afterwards changes nothing.
    ASSERT_TRUE(pending);
    // The stopped step reports in late. Neither this nor the finish events may run the close
    // action or bring the screen back.
    pending();
    Finish();
    ui->Run(kFramesPerSecond * 2);
    EXPECT_EQ(a.closed, 0);
    EXPECT_FALSE(ui->manager->IsOpen(panel));
    EXPECT_FALSE(engine::UiAutomation::ClickByName(ui->Scene(), "BackBtn")) << "nothing left to press";
}

// The start-up chain over the built-in content reports to the loading screen, which
// closes once it has finished, and shows the reason when it cannot.
class LoadingPanelStartUpTest : public ::testing::Test {
protected:
    // Called at the start of each test. The scene comes first, because the content service
    // registers with its bridge and messages and the music manager is created in it.
    void Start() {
        folder.Write("marker", "");
        ui = std::make_unique<UiScene>((kShare / "assets").string(), (folder.Path() / "data").string());
        content = sdk::ContentService::Register(ui->host.GetBridge(), ui->host.GetMessages(),
                                                {(kShare / "content").string()});
        VelbriskMusicManager::Create(ui->Scene());
    }
    // Members are destroyed in reverse order, which would release content before ui; resetting ui
    // here ends the scene while the service and the folder still exist.
    void TearDown() override { ui.reset(); }
    // The wiring the game's scene set-up makes: failures go to the screen.
    LoadingPanel* OpenStartUp(Actions& a) {
        NetworkManager* net = NetworkManager::Instance();
        net->onStartUpFailed = [](const std::string& reason) {
            // The panel is looked up when the failure happens, not captured earlier; if there is
            // none, the reason is not shown.
            if (LoadingPanel* p = UIManager::Instance()->GetPanel<LoadingPanel>())
                p->ShowStartUpError(reason);
        };
        auto param = a.MakeParam<LoadingPanelParam>();
        param->OpenAction = [&a, net] {
            ++a.opened;
            // The chain starts from the open action, so the screen is already up when the first
            // progress or failure is reported.
            net->OnInint();
        };
        // Unlike OpenScreen this does not wait for the panel to open; the tests run frames until
        // the chain has ended.
        return ui->manager->OpenPanel<LoadingPanel>(param);
    }

    TempFolder folder;
    std::unique_ptr<UiScene> ui;
    std::shared_ptr<sdk::ContentService> content;
};

TEST_F(LoadingPanelStartUpTest, ChainFillsTheBarAndClosesTheScreen) {
    Start();
    Actions a;
    LoadingPanel* panel = OpenStartUp(a);
    // Waits for the close action rather than for a closed panel, because the panel is not open yet
    // at this point either.
    ASSERT_TRUE(ui->host.RunUntil([&] { return a.closed > 0; }, 10 * kFramesPerSecond));
    EXPECT_EQ(a.opened, 1);
    EXPECT_FALSE(ui->manager->IsOpen(panel));
    EXPECT_EQ(panel->m_ProgressText, "100.00%");
    EXPECT_FLOAT_EQ(panel->m_Ctrl->ProgressRect->sizeDelta.x, 800.0f);
}

TEST_F(LoadingPanelStartUpTest, ChainThatCannotFinishShowsItsReason) {
    Start();
    // Makes the next 100 song list requests fail, so the chain gives up and sets the start-up
    // error that the wait below looks for.
    content->FailNextMusicListRequests(100);
    Actions a;
    LoadingPanel* panel = OpenStartUp(a);
    ASSERT_TRUE(ui->host.RunUntil([&] { return !NetworkManager::Instance()->StartUpError().empty(); },
                                  30 * kFramesPerSecond));
    const std::string& text = panel->m_Ctrl->ProgressNum->text;
    EXPECT_EQ(text.rfind("Loading failed: ", 0), 0u) << text;
    // The screen must show the very reason that NetworkManager keeps, which proves that the
    // failure callback passed it on.
    EXPECT_NE(text.find(NetworkManager::Instance()->StartUpError()), std::string::npos) << text;
    EXPECT_TRUE(ui->manager->IsOpen(panel));
    // A failed start-up must not run the close action, as that would carry on as if the loading
    // had finished.
    EXPECT_EQ(a.closed, 0);
}

}  // namespace
}  // namespace CarGame
