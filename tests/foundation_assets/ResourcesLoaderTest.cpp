// The game's asset loaders: loads by address with their completions and unloads, sprites
// from atlases handed out once, synchronous loads, and the do-nothing bundle loader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine_io/TestFiles.h"
#include "foundation/AssetBundleLoader.h"
#include "foundation/GameScene.h"
#include "foundation/ResourceMgr.h"
#include "foundation/ResourcesLoader.h"
#include "foundation/Tools.h"
#include "foundation_assets/FrameProbe.h"

namespace CarGame {

// Stands in for the audio module's clip: a type of its own, loaded by a registered loader.
struct FakeClip {
    std::string bytes;
};
// The kind given here is what sends Load<FakeClip> to the loader registered for AudioClip. A
// specialisation must belong to the namespace of its template, so it stands in CarGame and outside
// the unnamed namespace.
template <>
struct ResourceTraits<FakeClip> {
    static constexpr engine::AssetKind kind = engine::AssetKind::AudioClip;
};

namespace {

namespace fs = std::filesystem;
using testfiles::WriteText;
using Sprite = std::shared_ptr<const engine::Sprite>;

// The expected lines are built with the game's own formatter, so these tests fix which messages
// appear and in what order, while the colour markup is checked by the tests of Tools.
std::string RedLine(const std::string& text) {
    return Tools::FormatDebug(GlobalEnum::DebugColor::Red, text) + "\n";
}

// Template build functions add this component, so finding it on a copy proves that the build
// function ran on that copy.
struct Marker : engine::Component {};

class ResourcesLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path a = m_Folder.Path();
        // Two trees are laid out. LoadAsset and LoadSpriteAsset take addresses from the top of the
        // assets folder, while the synchronous Load of files reads under Resources. The tables
        // exist just in the first tree, which the failing cases rely on.
        WriteText(a / "tables/t.json", "[1]");
        WriteText(a / "tables/u.json", "[2]");
        testfiles::WritePng(a / "ui/marks.png", 4, 2);
        // The 4 by 2 picture is split into two cells of 2 by 2: A starts at x 0 and S at x 2. The
        // tests tell the sprites apart by that x.
        const std::string marks = R"({"texture": "marks.png", "sprites": [
            {"name": "A", "x": 0, "y": 0, "width": 2, "height": 2},
            {"name": "S", "x": 2, "y": 0, "width": 2, "height": 2}]})";
        WriteText(a / "ui/Marks.atlas.json", marks);
        // Both files answer to the address Audio/3. The asset kind decides which loader runs, and
        // the loader decides which extension is read.
        WriteText(a / "Resources/Audio/3.txt", "three");
        WriteText(a / "Resources/Audio/3.clip", "three-clip");
        testfiles::WritePng(a / "Resources/UI/marks.png", 4, 2);
        WriteText(a / "Resources/UI/Marks.atlas.json", marks);

        engine::HeadlessConfig config;
        config.assetsDir = a.string();
        m_Host = std::make_unique<engine::HeadlessHost>(config);
        // The loader is reached through the installed scene, so Instance() has to come after this
        // line.
        GameScene::Install(&m_Host->GetScene());
        m_Loader = ResourcesLoader::Instance();
        ASSERT_NE(m_Loader, nullptr);
        // The engine's own warnings about missing files go to standard error; keep them
        // out of the test output.
        engine::SetLogThreshold(engine::LogLevel::Silent);
    }
    void TearDown() override {
        // The threshold is global to the process. Without this the tests that run later would have
        // a silent engine log.
        engine::SetLogThreshold(engine::LogLevel::Info);
        GameScene::Install(nullptr);
    }

    // Runs fn and returns what the game logged meanwhile.
    template <class F>
    std::string Logged(F&& fn) {
        // gtest allows one stdout capture at a time, so fn must not call Logged itself.
        testing::internal::CaptureStdout();
        fn();
        return testing::internal::GetCapturedStdout();
    }

    // The folder is declared before the host and so is destroyed after it, which keeps the files
    // in place for as long as the host lives.
    testfiles::TempFolder m_Folder;
    std::unique_ptr<engine::HeadlessHost> m_Host;
    // This does not own the loader, which is a component in the host's scene. It dangles once that
    // object or the host is destroyed.
    ResourcesLoader* m_Loader = nullptr;
};

TEST(ResourcesLoaderGetName, TakesThePartAfterTheLastSlash) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {{"Audio/12", "12"}, {"car_table", "car_table"}, {"UI/Panels/HomePanel", "HomePanel"},
                 {"trailing/", ""},  {"/lead", "lead"},          {"", ""}};
    // Without a slash the whole path is the name, and a path that ends in a slash has an empty
    // name.
    for (const Case& c : cases) EXPECT_EQ(ResourcesLoader::GetName(c.path), c.name) << c.path;
}

TEST_F(ResourcesLoaderTest, LoadAssetCompletesInALaterFrameAndRemembersTheFirstLoad) {
    std::vector<std::string> got;
    std::shared_ptr<ResourcesLoader::LoadHandle> first;
    // The requests are made during Update, so it can be told whether a completion ran inside the
    // call, later in the same frame, or in the next frame.
    InFrame(*m_Host, [&] {
        m_Loader->LoadAsset<const engine::TextAsset>("tables/t",
                                                     [&](auto text) { got.push_back(text->text); });
        EXPECT_TRUE(got.empty()) << "never inside the call";
        ASSERT_EQ(m_Loader->GetLoadDic().count("tables/t"), 1u);
        // The shared handle is kept so that its done flag and result can be read after the load
        // has finished.
        first = m_Loader->GetLoadDic().at("tables/t");
        // The address is still loading here. This request gets its own completion, but the
        // dictionary keeps the handle of the first one.
        m_Loader->LoadAsset<const engine::TextAsset>("tables/t",
                                                     [&](auto text) { got.push_back(text->text + "'"); });
        EXPECT_EQ(m_Loader->GetLoadDic().at("tables/t"), first)
            << "a later load of the address is not recorded";
    });
    EXPECT_TRUE(got.empty()) << "not in the frame of the request";
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->done);

    m_Host->RunFrame();
    // Both completions run in the same frame, in the order of the requests.
    EXPECT_EQ(got, (std::vector<std::string>{"[1]", "[1]'"}));
    EXPECT_TRUE(first->done);
    EXPECT_TRUE(first->result.ok);
    m_Host->RunFrames(3);
    EXPECT_EQ(got.size(), 2u) << "each completion runs once";
}

TEST_F(ResourcesLoaderTest, AutoUnloadReleasesAfterTheCompletionAndLogsBothLines) {
    bool loadedDuringCompletion = false;
    int calls = 0;
    InFrame(*m_Host, [&] {
        m_Loader->LoadAsset<const engine::TextAsset>(
            "tables/t",
            [&](auto) {
                ++calls;
                // The entry must still be in the dictionary while the completion runs, because the
                // release comes after the completion and not before it.
                loadedDuringCompletion = m_Loader->GetLoadDic().count("tables/t") == 1;
            },
            true);
    });
    // Just the delivering frame is captured, so both log lines belong to the automatic unload.
    const std::string log = Logged([&] { m_Host->RunFrame(); });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(loadedDuringCompletion);
    // The first line is logged on entry to the unload, the second when something was released. A
    // second unload of the same address therefore logs one line.
    EXPECT_EQ(log, RedLine("UnLoadAsset:tables/t") + RedLine("UnLoadAsset:tables/t 成功"));
    EXPECT_EQ(m_Loader->GetLoadDic().count("tables/t"), 0u);
    EXPECT_FALSE(m_Host->GetAssets().IsLoaded("tables/t", engine::AssetKind::Text))
        << "the engine's copy is released";

    // An address that is not loaded: only the attempt is logged.
    EXPECT_EQ(Logged([&] { m_Loader->UnLoadAsset("tables/t"); }), RedLine("UnLoadAsset:tables/t"));
}

TEST_F(ResourcesLoaderTest, AFailedLoadCallsOnlyOnFailedAndLogsNothing) {
    int completed = 0, failed = 0;
    const std::string log = Logged([&] {
        // This load has no failure handler and fails silently. The two below have one each, which
        // is why failed ends at 2 and not 3.
        m_Loader->LoadAsset<const engine::TextAsset>("tables/missing", [&](auto) { ++completed; });
        // Automatic unloading is asked for here but follows a successful load, so the failed one
        // keeps its dictionary entry and logs no unload line.
        m_Loader->LoadAsset<const engine::TextAsset>(
            "tables/missing_too", [&](auto) { ++completed; }, true, [&] { ++failed; });
        // Loaded as the wrong kind: the text is there, the picture is not.
        m_Loader->LoadAsset<const engine::Sprite>(
            "tables/u", [&](auto) { ++completed; }, false, [&] { ++failed; });
        m_Host->RunFrames(3);
    });
    EXPECT_EQ(log, "");
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(m_Loader->GetLoadDic().count("tables/missing_too"), 1u) << "a failed load is not unloaded";
}

TEST_F(ResourcesLoaderTest, SpritesAreCopiedOutOfTheAtlasOnceAndReused) {
    std::vector<Sprite> got;
    auto keep = [&](Sprite s) { got.push_back(s); };

    std::string log =
        Logged([&] { InFrame(*m_Host, [&] { m_Loader->LoadSpriteAsset("ui/Marks", "A", keep); }); });
    EXPECT_TRUE(got.empty()) << "the atlas arrives in a later frame";
    m_Host->RunFrame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->name, "A(Clone)");
    EXPECT_EQ(got[0]->width, 2);
    EXPECT_EQ(log, "");

    // Once handed out, the same object comes back at once, without a log line.
    log = Logged([&] { m_Loader->LoadSpriteAsset("ui/Marks", "A", keep); });
    // No frame ran between the call and this check, so the completion was called before
    // LoadSpriteAsset returned.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(log, "");

    // Another sprite of the loaded atlas: taken from the remembered load at once.
    log = Logged([&] { m_Loader->LoadSpriteAsset("ui/Marks", "S", keep); });
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2]->name, "S(Clone)");
    EXPECT_EQ(got[2]->x, 2);
    EXPECT_EQ(got[2]->texture, got[0]->texture) << "copies share the atlas picture";
    EXPECT_EQ(log, RedLine("address:ui/Marks,spriteName:S"));
    // The pool is keyed by atlas address and then by sprite. A and S are stored once each,
    // although three requests were made.
    EXPECT_EQ(m_Loader->GetSpritePoolDic().at("ui/Marks").size(), 2u);
}

TEST_F(ResourcesLoaderTest, ASecondRequestBeforeTheAtlasArrivesWaitsForIt) {
    std::vector<std::string> order;
    InFrame(*m_Host, [&] {
        m_Loader->LoadSpriteAsset("ui/Marks", "A", [&](Sprite s) { order.push_back("first " + s->name); });
    });
    // The atlas is still on its way when this request arrives. The loader finds the remembered
    // load, logs the address line and finishes the load within the call instead of waiting for a
    // frame.
    const std::string log = Logged([&] {
        m_Loader->LoadSpriteAsset("ui/Marks", "A", [&](Sprite s) { order.push_back("second " + s->name); });
    });
    EXPECT_EQ(order, (std::vector<std::string>{"second A(Clone)"})) << "the wait answers at once";
    EXPECT_EQ(log, RedLine("address:ui/Marks,spriteName:A"));
    m_Host->RunFrame();
    // The first request keeps its own completion, which still runs in its frame. The later request
    // is thus answered before the earlier one, and callers must not rely on request order here.
    EXPECT_EQ(order, (std::vector<std::string>{"second A(Clone)", "first A(Clone)"}));
}

TEST_F(ResourcesLoaderTest, MissingSpritesAndAtlasesNeverCallBack) {
    int calls = 0;
    auto count = [&](Sprite) { ++calls; };
    std::string log = Logged([&] {
        InFrame(*m_Host, [&] { m_Loader->LoadSpriteAsset("ui/Marks", "Z", count); });
        m_Host->RunFrame();
    });
    // The first request started the atlas load itself, so there is no address line. The repeat
    // below finds the remembered atlas and logs that line before the same failure.
    EXPECT_EQ(log, RedLine("加载图片：Z失败。"));
    log = Logged([&] { m_Loader->LoadSpriteAsset("ui/Marks", "Z", count); });
    EXPECT_EQ(log, RedLine("address:ui/Marks,spriteName:Z") + RedLine("加载图片：Z失败。"));

    // No atlas at all: the load is tried again each time, silently.
    log = Logged([&] {
        InFrame(*m_Host, [&] { m_Loader->LoadSpriteAsset("ui/NoAtlas", "A", count); });
        m_Host->RunFrame();
        // The address is remembered from the failed load, so this request logs the address line.
        // As there is still no atlas, it then loads again, and the frames below give that attempt
        // time to fail.
        m_Loader->LoadSpriteAsset("ui/NoAtlas", "A", count);
        m_Host->RunFrames(2);
    });
    EXPECT_EQ(log, RedLine("address:ui/NoAtlas,spriteName:A"));
    EXPECT_EQ(calls, 0);
    // A failed atlas must not leave an empty pool behind under its address.
    EXPECT_EQ(m_Loader->GetSpritePoolDic().count("ui/NoAtlas"), 0u);
}

TEST_F(ResourcesLoaderTest, LoadOfATemplateGivesANamedCopyInTheScene) {
    // The template's own name differs from the last part of the address on purpose: the check on
    // the copy's name then shows that it comes from the address.
    m_Host->GetAssets().RegisterTemplate(
        "UI/HomePanel",
        engine::Prefab{"HomePanelTemplate", [](engine::GameObject& root) { root.AddComponent<Marker>(); }});
    engine::GameObject* copy = m_Loader->Load<engine::GameObject>("UI/HomePanel", AssetType::Template);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "HomePanel");
    EXPECT_NE(copy->GetComponent<Marker>(), nullptr) << "built by the template";
    EXPECT_EQ(m_Host->GetScene().Find("HomePanel"), copy);
    // Template loads are entered in the dictionary, unlike the synchronous loads of files and
    // atlas sprites from Resources.
    EXPECT_EQ(m_Loader->GetLoadDic().count("UI/HomePanel"), 1u);

    // The address is already remembered, but what is reused is the template and not the object
    // made from it.
    engine::GameObject* again = m_Loader->Load<engine::GameObject>("UI/HomePanel", AssetType::Template);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, copy) << "each load makes its own copy";

    engine::GameObject* none = nullptr;
    const std::string log =
        Logged([&] { none = m_Loader->Load<engine::GameObject>("UI/NoPanel", AssetType::Template); });
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(log, RedLine("UI/NoPanel load fail!"));
}

TEST_F(ResourcesLoaderTest, OtherLoadsReadTheResourcesFolderAtOnce) {
    // No frame is run in this test, so each result has to be ready when Load returns.
    std::shared_ptr<const engine::TextAsset> text =
        m_Loader->Load<const engine::TextAsset>("Audio/3", AssetType::TextAsset);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "three");
    EXPECT_EQ(text->name, "3");

    // A module's own type through its registered loader (the sound effects' path).
    m_Host->GetAssets().RegisterLoader(engine::AssetKind::AudioClip, [](const engine::AssetLocator& locator) {
        // This loader asks for the .clip extension, so the same address that gave "three" as text
        // gives "three-clip" as a clip. A read error is passed on, so that Load can report it as a
        // failed load.
        engine::LocatedText file = locator.ReadText({".clip"}, 1024);
        if (!file) return engine::AssetResult::Failure(file.error);
        return engine::AssetResult::Success(std::make_shared<FakeClip>(FakeClip{file.text}));
    });
    std::shared_ptr<FakeClip> clip = m_Loader->Load<FakeClip>("Audio/3", AssetType::AudioClip);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->bytes, "three-clip");

    // For an atlas the path carries both parts: S after the last slash is the sprite and UI/Marks
    // before it is the atlas. LoadSpriteAsset takes the two separately.
    Sprite mark = m_Loader->Load<const engine::Sprite>("UI/Marks/S", AssetType::Atlas);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->name, "S(Clone)");
    EXPECT_EQ(mark->x, 2);
    EXPECT_TRUE(m_Loader->GetLoadDic().empty()) << "synchronous loads are not remembered";
}

TEST_F(ResourcesLoaderTest, AFailedSynchronousLoadLogsItsPath) {
    struct Case {
        const char* path;
        AssetType type;
    } cases[] = {
        {"Audio/9", AssetType::TextAsset},   // nothing there
        {"tables/t", AssetType::TextAsset},  // in the assets folder, not in Resources
        {"UI/Marks/Z", AssetType::Atlas},    // the atlas has no such sprite
        {"UI/None/A", AssetType::Atlas},     // no such atlas
        {"Marks", AssetType::Atlas},         // no sprite name
        {"Audio/3", AssetType::Template},    // no such template (and not a scene object)
    };
    // The asset type is a template argument and cannot come from the table, so atlas rows load
    // into sprite and the others into text. The variable that is not used stays null and passes
    // its check. Each row must log exactly one line, whatever the reason for the failure.
    for (const Case& c : cases) {
        std::shared_ptr<const engine::TextAsset> text;
        Sprite sprite;
        const std::string log = Logged([&] {
            if (c.type == AssetType::Atlas)
                sprite = m_Loader->Load<const engine::Sprite>(c.path, c.type);
            else
                text = m_Loader->Load<const engine::TextAsset>(c.path, c.type);
        });
        EXPECT_EQ(text, nullptr) << c.path;
        EXPECT_EQ(sprite, nullptr) << c.path;
        EXPECT_EQ(log, RedLine(std::string(c.path) + " load fail!")) << c.path;
    }
    // A template is loaded as a copy in the scene, so asking for anything else fails,
    // and makes no copy.
    m_Host->GetAssets().RegisterTemplate("UI/HomePanel",
                                         engine::Prefab{"HomePanel", [](engine::GameObject&) {}});
    std::shared_ptr<const engine::Prefab> prefab;
    // The template exists, so the failure comes from the requested type: a template is delivered
    // as a GameObject in the scene, not as a Prefab.
    const std::string log =
        Logged([&] { prefab = m_Loader->Load<const engine::Prefab>("UI/HomePanel", AssetType::Template); });
    EXPECT_EQ(prefab, nullptr);
    EXPECT_EQ(log, RedLine("UI/HomePanel load fail!"));
    // The refusal must leave no stray object in the scene, since the caller gets no pointer with
    // which to destroy one.
    EXPECT_EQ(m_Host->GetScene().Find("HomePanel"), nullptr);
}

TEST_F(ResourcesLoaderTest, LoadAsyncDoesNothing) {
    int calls = 0;
    const std::string log = Logged([&] {
        m_Loader->LoadAsync<const engine::TextAsset>("Audio/3", AssetType::TextAsset, [&](auto) { ++calls; });
        // The frames give a deferred completion the chance to run, so a count of 0 means that none
        // was queued. The file does exist, so this is not a failed load.
        m_Host->RunFrames(3);
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log, "");
    EXPECT_TRUE(m_Loader->GetLoadDic().empty());
}

TEST_F(ResourcesLoaderTest, ADestroyedLoaderDropsItsPendingCompletions) {
    int calls = 0;
    // Both handlers raise the same counter, so a pending load that ended as a failure would be
    // noticed too. No frame has run yet, so both requests are still open when the loader goes.
    m_Loader->LoadAsset<const engine::TextAsset>(
        "tables/t", [&](auto) { ++calls; }, false, [&] { ++calls; });
    m_Loader->LoadSpriteAsset("ui/Marks", "A", [&](Sprite) { ++calls; });
    // The object is destroyed at once, before the host can deliver anything. m_Loader dangles from
    // here on.
    m_Host->GetScene().DestroyImmediate(&m_Loader->GetGameObject());
    m_Host->RunFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(m_Host->GetAssets().GetPendingCount(), 0u);
    // Asking for the manager after its destruction gives null and does not create a new loader.
    EXPECT_EQ(ResourceMgr::GetManager(LoadType::Resource), nullptr);
}

TEST_F(ResourcesLoaderTest, GetManagerPicksTheLoaderOfTheKind) {
    // GetManager returns the interface, so the loader is converted to the same type before the
    // addresses are compared.
    EXPECT_EQ(ResourceMgr::GetManager(LoadType::Resource), static_cast<IResourceMgr*>(m_Loader));
    EXPECT_EQ(ResourceMgr::GetManager(LoadType::AssetBundle),
              static_cast<IResourceMgr*>(AssetBundleLoader::Instance()));
    EXPECT_NE(ResourceMgr::GetManager(LoadType::AssetBundle), ResourceMgr::GetManager(LoadType::Resource));
}

TEST_F(ResourcesLoaderTest, TheBundleLoaderDoesNothing) {
    IResourceMgr* bundle = ResourceMgr::GetManager(LoadType::AssetBundle);
    ASSERT_NE(bundle, nullptr);
    // The template is registered, and the fixture wrote the text, the table and the atlas, so the
    // null results and silent handlers below are due to the bundle loader and not to missing
    // assets.
    m_Host->GetAssets().RegisterTemplate(
        "UI/HomePanel",
        engine::Prefab{"HomePanel", [](engine::GameObject& root) { root.AddComponent<Marker>(); }});
    int calls = 0;
    // The objects are counted after GetManager has returned, so an object made to hold the loader
    // itself is already included and just the loads could change the number.
    const size_t objects = m_Host->GetScene().GetObjects().size();
    const std::string log = Logged([&] {
        EXPECT_EQ(bundle->Load<const engine::TextAsset>("Audio/3", AssetType::TextAsset), nullptr);
        EXPECT_EQ(bundle->Load<engine::GameObject>("UI/HomePanel", AssetType::Template), nullptr);
        bundle->LoadAsync<const engine::TextAsset>("Audio/3", AssetType::TextAsset, [&](auto) { ++calls; });
        // One address exists and the next does not, and each call carries a success and a failure
        // handler. The count of 0 therefore shows that this loader reports neither outcome, so a
        // caller must not wait for an answer from it.
        bundle->LoadAsset<const engine::TextAsset>(
            "tables/t", [&](auto) { ++calls; }, true, [&] { ++calls; });
        bundle->LoadAsset<const engine::TextAsset>(
            "tables/missing", [&](auto) { ++calls; }, false, [&] { ++calls; });
        bundle->LoadSpriteAsset("ui/Marks", "A", [&](Sprite) { ++calls; });
        bundle->UnLoadAsset("tables/t");
        m_Host->RunFrames(3);
    });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log, "");
    EXPECT_EQ(m_Host->GetScene().GetObjects().size(), objects);
    // Nothing was handed to the engine's asset system either, not even for the address that
    // exists.
    EXPECT_EQ(m_Host->GetAssets().GetPendingCount(), 0u);
}

}  // namespace
}  // namespace CarGame
