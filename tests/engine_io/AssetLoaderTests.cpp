/*
 * Checks the engine's asset loader against real files in a temporary folder, with a headless host
 * whose frames the tests run by hand. The fixture writes the folder first and then builds the host
 * over it, so each test starts with a loader that has nothing loaded. Requests go in three ways:
 * LoadAsync, whose callback comes out of a later RunFrame, WaitForCompletion, which returns the
 * result at once from the same folder, and LoadNow, which reads the Resources subfolder. The log
 * threshold is shared by the whole program, so tests that expect failures silence it around the
 * load and set it back to Info afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine_io/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetKind;
using engine::AssetResult;
using testfiles::WriteText;

// An assets folder with a bit of everything, and a folder outside it to escape to.
class AssetLoaderTest : public testing::Test {
protected:
    // The files are written before the host exists, and the two symlink targets outside are
    // written before the links to them. Tests rely on the exact contents and sizes below, so a
    // change here has to be followed through the expectations.
    AssetLoaderTest() {
        const fs::path a = Assets();
        WriteText(a / "scene.json", "[{\"id\":1}]");
        WriteText(a / "notes.txt", "plain notes");
        WriteText(a / "raw", "no extension");
        // "both" and "both.json" differ only by suffix, so the text that comes back tells which
        // name the loader tried first.
        WriteText(a / "both", "exact name wins");
        WriteText(a / "both.json", "suffix loses");
        WriteText(a / "tables/car_table.json", "[]");
        WriteText(a / "Resources/Audio/3.json", "resource three");
        WriteText(a / "Resources/only_here.txt", "in resources");
        testfiles::WritePng(a / "pic.png", 2, 2);
        // A PNG signature takes 8 bytes and the IHDR chunk 25, so the size is complete after 33
        // bytes. Cutting at 40 keeps that and breaks off inside the next chunk: reading the size
        // works, decoding does not.
        WriteText(a / "truncated.png",
                  testfiles::ReadText(a / "pic.png").substr(0, 40));  // header, half the data
        testfiles::WritePng(a / "ui/store.png", 4, 2);
        // Two 2x2 sprites side by side fill the 4x2 picture exactly. The texture is named relative
        // to the atlas's own folder, and car_1 leaves out its pivot so that the default can be
        // checked.
        WriteText(a / "ui/StoreAtlas.atlas.json", R"({"texture": "store.png", "sprites": [
            {"name": "car_1", "x": 0, "y": 0, "width": 2, "height": 2},
            {"name": "car_2", "x": 2, "y": 0, "width": 2, "height": 2, "pivot": [0, 1]}]})");
        // The signature is right but what follows is no header chunk, so this fails one step later
        // than text.png, which fails on the signature itself.
        WriteText(a / "bad.png", "\x89PNG\r\n\x1a\n" + std::string(64, 'z'));
        WriteText(a / "text.png", "not a picture at all");
        // A header claiming 100000 x 1 pixels: refused before any pixel memory is taken.
        WriteText(a / "huge.png",
                  std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\0\0\x01\x08\x06\0\0\0", 29) +
                      std::string(4, '\0'));
        WriteText(Outside() / "secret.json", "outside the assets");
        testfiles::WritePng(Outside() / "secret.png", 2, 2);
        // The address "link" finds link.json as a text and link.png as a texture, so both kinds
        // meet a symlink that leads out of the folder.
        fs::create_symlink(Outside() / "secret.json", a / "link.json");
        fs::create_symlink(Outside() / "secret.png", a / "link.png");
        // This link's target lies within the assets, which must stay allowed: the rule is about
        // where a link ends, not about links as such.
        fs::create_symlink(a / "scene.json", a / "inner.json");
        fs::create_directory_symlink(Outside(), a / "linked_folder");

        engine::HeadlessConfig config;
        // The folder is handed over in the config, so it has to be set before the host is
        // constructed.
        config.assetsDir = Assets().string();
        m_Host = std::make_unique<engine::HeadlessHost>(config);
    }

    fs::path Assets() const { return m_Root.Path() / "assets"; }
    fs::path Outside() const { return m_Root.Path() / "outside"; }
    engine::AssetLoader& Loader() { return m_Host->GetAssets(); }
    long long Frame() { return m_Host->GetScene().GetTime().GetFrameCount(); }

    // Loads at once from the assets folder, with the engine's warnings kept quiet.
    AssetResult LoadQuietly(const std::string& address, AssetKind kind) {
        // A failing load would otherwise print warnings in a passing test run. The level is set to
        // Info afterwards rather than restored, so a caller that wants silence to go on must ask
        // for it again.
        engine::SetLogThreshold(engine::LogLevel::Silent);
        // Returns the finished result without the test running a frame, which suits the tests that
        // care about what is loaded and not when.
        AssetResult r = Loader().WaitForCompletion(address, kind);
        engine::SetLogThreshold(engine::LogLevel::Info);
        return r;
    }

    // Declared before m_Host, so it is built first and destroyed last: the host and its loader are
    // gone before the temporary folder is.
    testfiles::TempFolder m_Root;
    std::unique_ptr<engine::HeadlessHost> m_Host;
};

// Starts a load in its Update at a chosen frame and records each completion's frame.
class RequestProbe : public engine::Component {
public:
    // Set by the test before it runs frames; Update compares it with the current frame for
    // equality, so the request is made in that one frame and not repeated.
    long long requestFrame = -1;
    std::string address;
    long long requestedIn = -1;
    std::vector<long long> completedIn;
    std::vector<AssetResult> results;

protected:
    void Update() override {
        const long long now = GetScene().GetTime().GetFrameCount();
        if (now != requestFrame) return;
        requestedIn = now;
        // The loader is looked up as a service of the scene, the way a component reaches it
        // without knowing the host. The callback captures this, so the probe must still be alive
        // when the load completes.
        GetScene().GetService<engine::AssetLoader>()->LoadAsync(
            address, AssetKind::Text, [this](const AssetResult& r) {
                completedIn.push_back(GetScene().GetTime().GetFrameCount());
                results.push_back(r);
            });
        // Checked straight after the call, since a callback run from inside LoadAsync would
        // already have added its entry.
        EXPECT_TRUE(completedIn.empty()) << "completed inside the call";
    }
};

// The probe asks from within Update in frame 3, so its completion is due in frame 4. The service
// check comes first because the probe depends on it.
TEST_F(AssetLoaderTest, AsyncCompletionComesInTheNextFrameExactlyOnce) {
    EXPECT_EQ(m_Host->GetScene().GetService<engine::AssetLoader>(), &Loader());
    auto* probe = m_Host->GetScene().CreateGameObject("probe")->AddComponent<RequestProbe>();
    probe->address = "scene";
    probe->requestFrame = 3;
    // Runs well past the expected completion, so that a second callback for the same request would
    // show up in the count.
    m_Host->RunFrames(10);

    ASSERT_EQ(probe->completedIn.size(), 1u);
    EXPECT_EQ(probe->completedIn[0], probe->requestedIn + 1);
    ASSERT_TRUE(probe->results[0].ok) << probe->results[0].error;
    EXPECT_EQ(probe->results[0].GetText()->text, "[{\"id\":1}]");
    EXPECT_EQ(probe->results[0].GetText()->name, "scene");
    EXPECT_EQ(probe->results[0].address, "scene");
    EXPECT_EQ(Loader().GetPendingCount(), 0u);
}

TEST_F(AssetLoaderTest, AlreadyLoadedAssetsStillCompleteLater) {
    std::vector<std::shared_ptr<const engine::TextAsset>> got;
    auto record = [&got](const AssetResult& r) { got.push_back(r.GetText()); };
    Loader().LoadAsync("scene", AssetKind::Text, record);
    // Stops as soon as the first load has arrived, giving up after 5 frames. From then on the
    // asset is in the loader's cache.
    EXPECT_TRUE(m_Host->RunUntil([&] { return !got.empty(); }, 5));
    ASSERT_TRUE(Loader().IsLoaded("scene", AssetKind::Text));

    const long long before = Frame();
    // Being cached must not make the callback come sooner, or callers would see two different
    // orders of events. Made between frames, the request belongs to the next one: with before =
    // 10, frame 11 passes without an answer and frame 12 brings it.
    Loader().LoadAsync("scene", AssetKind::Text, record);
    EXPECT_EQ(got.size(), 1u);  // not inside the call
    m_Host->RunFrame();         // the frame the request was made in
    EXPECT_EQ(got.size(), 1u);
    m_Host->RunFrame();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(Frame(), before + 2);
    // Compares pointers, not texts: the second request has to return the very object the first one
    // loaded.
    EXPECT_EQ(got[0], got[1]);  // the cached object
    m_Host->RunFrames(3);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(AssetLoaderTest, RequestsMadeByACompletionWaitForALaterFrame) {
    std::vector<long long> frames;
    // The outer callback makes a new request while completions are being handed out. If that one
    // were answered in the same round, a chain of loads could run on within a single frame, so it
    // must come exactly one frame later.
    Loader().LoadAsync("scene", AssetKind::Text, [&](const AssetResult&) {
        frames.push_back(Frame());
        Loader().LoadAsync("notes", AssetKind::Text, [&](const AssetResult& r) {
            EXPECT_TRUE(r.ok);
            frames.push_back(Frame());
        });
    });
    m_Host->RunFrames(6);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(AssetLoaderTest, CancelledRequestsNeverCallBack) {
    // The first request would add 1 and the last 100, so a wrong total tells which cancelled
    // callback ran: 1, 100, or 101 for both.
    int calls = 0;
    auto first = Loader().LoadAsync("scene", AssetKind::Text, [&](const AssetResult&) { ++calls; });
    engine::AssetRequestId second;
    // The first completion cancels the second, which is due in the same pump.
    Loader().LoadAsync("notes", AssetKind::Text,
                       [&](const AssetResult&) { EXPECT_TRUE(Loader().Cancel(second)); });
    // The id is assigned after the callback that uses it was registered. This works because the
    // callback holds second by reference and reads it only when the frames run.
    second = Loader().LoadAsync("raw", AssetKind::Text, [&](const AssetResult&) { calls += 100; });
    EXPECT_TRUE(Loader().Cancel(first));
    // A request can be cancelled once; after that its id is no longer known and Cancel reports
    // false.
    EXPECT_FALSE(Loader().Cancel(first));
    m_Host->RunFrames(4);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Loader().GetPendingCount(), 0u);
}

TEST_F(AssetLoaderTest, MissingFileFailsOnceWithTheAddressInTheError) {
    int calls = 0;
    AssetResult got;
    engine::SetLogThreshold(engine::LogLevel::Silent);
    Loader().LoadAsync("no_such_table", AssetKind::Text, [&](const AssetResult& r) {
        ++calls;
        got = r;
    });
    // The extra frames would reveal a failure that is reported more than once or a load that is
    // tried again.
    m_Host->RunFrames(4);
    engine::SetLogThreshold(engine::LogLevel::Info);
    ASSERT_EQ(calls, 1);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.GetText(), nullptr);
    EXPECT_NE(got.error.find("no_such_table"), std::string::npos) << got.error;
    // The error must also list a file name that was tried, not only the address, so that a reader
    // can see where the loader looked.
    EXPECT_NE(got.error.find("no_such_table.json"), std::string::npos) << got.error;
    // A failure is not remembered as a loaded asset.
    EXPECT_FALSE(Loader().IsLoaded("no_such_table", AssetKind::Text));
}

TEST_F(AssetLoaderTest, TextAddressesMapToFilesInOrder) {
    struct Case {
        const char* address;
        const char* text;
    };
    const Case cases[] = {
        {"scene", "[{\"id\":1}]"},       // <address>.json
        {"scene.json", "[{\"id\":1}]"},  // the address itself
        {"notes", "plain notes"},        // <address>.txt
        {"raw", "no extension"},        {"both", "exact name wins"}, {"tables/car_table", "[]"},
        {"./scene", "[{\"id\":1}]"},    {"inner", "[{\"id\":1}]"},  // a symlink that stays inside
    };
    // The address is printed on failure because all the cases share the same two checks.
    for (const Case& c : cases) {
        AssetResult r = LoadQuietly(c.address, AssetKind::Text);
        ASSERT_TRUE(r.ok) << c.address << ": " << r.error;
        EXPECT_EQ(r.GetText()->text, c.text) << c.address;
    }
    // The asset's name is the last part of the address, without its folder.
    EXPECT_EQ(LoadQuietly("tables/car_table", AssetKind::Text).GetText()->name, "car_table");
    EXPECT_FALSE(LoadQuietly("tables", AssetKind::Text).ok);  // a folder is not a text
}

TEST_F(AssetLoaderTest, AddressesCannotLeaveTheAssetsFolder) {
    struct Case {
        std::string address;
        const char* why;
    };
    // The second field is a piece of the expected error. It proves that the address was refused
    // for the right reason, since a plain missing file would also give ok == false.
    const Case cases[] = {
        {"../outside/secret", "'..'"},
        {"tables/../../outside/secret", "'..'"},
        {(Outside() / "secret").string(), "absolute"},
        {"link", "outside"},                  // symlinked file
        {"linked_folder/secret", "outside"},  // symlinked folder
        {"..\\outside\\secret", "back-slash"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        // Outside holds both secret.json and secret.png, so either kind would find a real file if
        // the address were followed.
        for (AssetKind kind : {AssetKind::Text, AssetKind::Texture}) {
            AssetResult r = LoadQuietly(c.address, kind);
            EXPECT_FALSE(r.ok) << c.address;
            EXPECT_NE(r.error.find(c.why), std::string::npos) << c.address << ": " << r.error;
        }
    }
    // Asynchronous loads are held to the same rule.
    AssetResult async;
    engine::SetLogThreshold(engine::LogLevel::Silent);
    Loader().LoadAsync("../outside/secret", AssetKind::Text, [&](const AssetResult& r) { async = r; });
    m_Host->RunFrames(3);
    engine::SetLogThreshold(engine::LogLevel::Info);
    EXPECT_FALSE(async.ok);
    // If the callback had never run, async would be as it was declared, so the message is checked
    // along with ok.
    EXPECT_FALSE(async.error.empty());
}

TEST_F(AssetLoaderTest, LoadNowReadsOnlyTheResourcesFolder) {
    engine::AssetLoader& loader = Loader();
    // The address is relative to Resources, so this reads Resources/Audio/3.json.
    AssetResult three = loader.LoadNow("Audio/3", AssetKind::Text);
    ASSERT_TRUE(three.ok) << three.error;
    EXPECT_EQ(three.GetText()->text, "resource three");
    EXPECT_EQ(three.GetText()->name, "3");
    EXPECT_EQ(loader.LoadNow("only_here", AssetKind::Text).GetText()->text, "in resources");

    engine::SetLogThreshold(engine::LogLevel::Silent);
    // scene.json does exist, but in the assets folder itself and not in Resources, so LoadNow must
    // not find it.
    AssetResult notThere = loader.LoadNow("scene", AssetKind::Text);
    // One step up from Resources would land on the real scene.json; the address has to be refused
    // even though the target is still within the assets.
    AssetResult escape = loader.LoadNow("../scene", AssetKind::Text);
    engine::SetLogThreshold(engine::LogLevel::Info);
    EXPECT_FALSE(notThere.ok);
    EXPECT_NE(notThere.error.find("resources folder"), std::string::npos) << notThere.error;
    EXPECT_FALSE(escape.ok);
    // Resources are not the asynchronous source either.
    EXPECT_FALSE(LoadQuietly("only_here", AssetKind::Text).ok);
}

TEST_F(AssetLoaderTest, PicturesDecodeToTopDownRgba) {
    Loader().SetPictureMode(engine::PictureMode::Decode);  // a headless host only sizes them
    AssetResult r = LoadQuietly("pic", AssetKind::Texture);
    ASSERT_TRUE(r.ok) << r.error;
    std::shared_ptr<engine::Texture> texture = r.GetTexture();
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->height, 2);
    // Compares every byte with the test pattern, which catches flipped rows or swapped channels
    // that a check of the size would miss.
    EXPECT_EQ(texture->pixels, testfiles::PatternPixels(2, 2));
    EXPECT_EQ(r.GetText(), nullptr);  // asked as the wrong type

    // A plain picture can also be asked for as a sprite: it gets the picture's name and covers all
    // of it.
    AssetResult sprite = LoadQuietly("pic", AssetKind::Sprite);
    ASSERT_TRUE(sprite.ok) << sprite.error;
    EXPECT_EQ(sprite.GetSprite()->name, "pic");
    EXPECT_EQ(sprite.GetSprite()->width, 2);
    EXPECT_EQ(sprite.GetSprite()->texture->pixels, texture->pixels);

    struct Broken {
        const char* address;
        const char* why;
    };
    // Each picture fails at a different stage: no file with a picture suffix, wrong signature, bad
    // header, a size over the limit, and pixel data that ends early. The message tells which stage
    // was reached; for "huge" it has to quote the claimed size.
    for (const Broken& broken :
         {Broken{"bad", "PNG header"}, Broken{"truncated", "corrupt PNG"}, Broken{"text", "not a PNG"},
          Broken{"scene", "no file"}, Broken{"huge", "100000x1"}}) {
        AssetResult bad = LoadQuietly(broken.address, AssetKind::Texture);
        EXPECT_FALSE(bad.ok) << broken.address;
        EXPECT_NE(bad.error.find(broken.why), std::string::npos) << broken.address << ": " << bad.error;
    }
}

TEST_F(AssetLoaderTest, HeadlessPicturesAreSizedFromTheirHeaderOnly) {
    EXPECT_EQ(Loader().GetPictureMode(), engine::PictureMode::SizeOnly);
    // Width and height come from the header while the pixels stay empty, and isPlaceholder lets
    // users of the texture tell this from a decoded one.
    AssetResult r = LoadQuietly("ui/store", AssetKind::Texture);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.GetTexture()->width, 4);
    EXPECT_EQ(r.GetTexture()->height, 2);
    EXPECT_TRUE(r.GetTexture()->pixels.empty());
    EXPECT_TRUE(r.GetTexture()->isPlaceholder);

    // car_2 starts at x = 2 and is 2 wide, so it ends at 4, just inside the width read from the
    // header. Bounds can thus be checked without decoding.
    AssetResult atlas = LoadQuietly("ui/StoreAtlas", AssetKind::SpriteAtlas);
    ASSERT_TRUE(atlas.ok) << atlas.error;
    EXPECT_EQ(atlas.GetAtlas()->FindSprite("car_2")->x, 2)
        << "sprite rectangles checked against the header's size";

    // A header with a broken body passes (nothing decodes it); a bad header does not.
    EXPECT_TRUE(LoadQuietly("truncated", AssetKind::Texture).ok);
    for (const char* address : {"bad", "text", "huge"})
        EXPECT_FALSE(LoadQuietly(address, AssetKind::Sprite).ok) << address;
}

TEST_F(AssetLoaderTest, AtlasSpritesShareOnePicture) {
    AssetResult r;
    Loader().LoadAsync("ui/StoreAtlas", AssetKind::SpriteAtlas, [&](const AssetResult& got) { r = got; });
    // The request is made between frames, so the first frame takes it up and the second delivers
    // it.
    m_Host->RunFrames(2);
    ASSERT_TRUE(r.ok) << r.error;
    std::shared_ptr<const engine::SpriteAtlas> atlas = r.GetAtlas();
    EXPECT_EQ(atlas->name, "StoreAtlas");
    ASSERT_EQ(atlas->sprites.size(), 2u);

    const engine::Sprite* car2 = atlas->FindSprite("car_2");
    ASSERT_NE(car2, nullptr);
    EXPECT_EQ(car2->x, 2);
    EXPECT_EQ(car2->y, 0);
    EXPECT_EQ(car2->width, 2);
    EXPECT_EQ(car2->height, 2);
    // The file gives the pivot as [0, 1], read as x then y; car_1 gives none and gets 0.5.
    EXPECT_EQ(car2->pivot.x, 0.0f);
    EXPECT_EQ(car2->pivot.y, 1.0f);
    EXPECT_EQ(atlas->FindSprite("car_1")->pivot.x, 0.5f);
    // Pointer comparison: sprites refer to the atlas's texture instead of each holding a copy.
    EXPECT_EQ(car2->texture, atlas->texture);
    EXPECT_EQ(atlas->FindSprite("car_1")->texture, atlas->texture);
    EXPECT_EQ(atlas->texture->width, 4);
    EXPECT_EQ(atlas->FindSprite("car_3"), nullptr);
}

TEST_F(AssetLoaderTest, BrokenAtlasesFailWithTheirReason) {
    const fs::path a = Assets();
    struct Case {
        const char* name;
        std::string json;
        const char* why;
    };
    // The cases go from the JSON itself to single fields. In "outside" the sprite spans x = 3 to 5
    // in a picture 4 wide. In "escape" the path, taken from the ui folder, would reach the real
    // secret.png, so it must fail on the '..' and not on a missing file.
    const Case cases[] = {
        {"syntax", "{\"texture\": \"store.png\", \"sprites\": [", "parse"},
        {"deep", std::string(500, '[') + std::string(500, ']'), "deeper"},
        {"array", "[]", "JSON object"},
        {"nopicture", R"({"texture": "gone.png", "sprites": []})", "gone.png"},
        {"escape", R"({"texture": "../../outside/secret.png", "sprites": []})", "'..'"},
        {"outside",
         R"({"texture": "store.png", "sprites": [{"name": "a", "x": 3, "y": 0, "width": 2, "height": 2}]})",
         "outside"},
        {"negative",
         R"({"texture": "store.png", "sprites": [{"name": "a", "x": -1, "y": 0, "width": 1, "height": 1}]})",
         "'x'"},
        {"noname", R"({"texture": "store.png", "sprites": [{"x": 0, "y": 0, "width": 1, "height": 1}]})",
         "'name'"},
        {"twice",
         R"({"texture": "store.png", "sprites": [{"name": "a", "x": 0, "y": 0, "width": 1, "height": 1},
                                                           {"name": "a", "x": 1, "y": 0, "width": 1, "height": 1}]})",
         "twice"},
        {"pivot",
         R"({"texture": "store.png", "sprites": [{"name": "a", "x": 0, "y": 0, "width": 1, "height": 1,
                                                           "pivot": "middle"}]})",
         "'pivot'"},
    };
    for (const Case& c : cases) {
        // Written after the host was built, so the loader has to look at the disk when asked. Each
        // case has its own file name, which keeps an earlier result from answering for it.
        WriteText(a / "ui" / (std::string(c.name) + ".atlas.json"), c.json);
        AssetResult r = LoadQuietly(std::string("ui/") + c.name, AssetKind::SpriteAtlas);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST_F(AssetLoaderTest, ReleaseForgetsButHoldersKeepTheirObject) {
    AssetResult first = LoadQuietly("ui/StoreAtlas", AssetKind::SpriteAtlas);
    ASSERT_TRUE(first.ok);
    // While the atlas is loaded, asking again gives the same object; this is the state that
    // Release has to end.
    EXPECT_EQ(LoadQuietly("ui/StoreAtlas", AssetKind::SpriteAtlas).GetAtlas(), first.GetAtlas());
    EXPECT_TRUE(Loader().Release("ui/StoreAtlas"));
    EXPECT_FALSE(Loader().IsLoaded("ui/StoreAtlas", AssetKind::SpriteAtlas));
    // Release tells whether there was something to forget, so the second call gives false.
    EXPECT_FALSE(Loader().Release("ui/StoreAtlas"));
    // The result shares ownership of the atlas, so it stays usable after the loader has let go.
    EXPECT_EQ(first.GetAtlas()->FindSprite("car_1")->width, 2);

    AssetResult again = LoadQuietly("ui/StoreAtlas", AssetKind::SpriteAtlas);
    ASSERT_TRUE(again.ok);
    // The comparison is meaningful because first still holds the old atlas: its memory cannot have
    // been reused for the new one.
    EXPECT_NE(again.GetAtlas(), first.GetAtlas());
}

// Put on the root by each template, so that an instance shows which source it was built from.
struct ProbeMarker : engine::Component {
    std::string from;
};

TEST_F(AssetLoaderTest, TemplatesComeFromCodeOrFromARegisteredLoader) {
    engine::AssetLoader& loader = Loader();
    loader.RegisterTemplate("PlayingPanel", engine::Prefab{"PlayingPanel", [](engine::GameObject& root) {
                                                               root.AddComponent<ProbeMarker>()->from =
                                                                   "code";
                                                           }});
    // A loader for layout files: the file's text becomes the marker.
    loader.RegisterTemplateLoader("layout.json", [](const std::string& path, const std::string& text) {
        // The parser reports a failure by filling in error and leaving the prefab unset; the
        // loader turns that into a failed load that carries the message.
        engine::AssetLoader::TemplateParse parsed;
        if (text.empty()) {
            parsed.error = "empty layout";
            return parsed;
        }
        EXPECT_TRUE(path.ends_with(".layout.json")) << path;
        // The build function copies the text, because it runs at Instantiate, long after the
        // reference passed to the parser has ended. The name is left empty so that the loader
        // supplies it from the address.
        parsed.prefab = engine::Prefab{
            "", [text](engine::GameObject& root) { root.AddComponent<ProbeMarker>()->from = text; }};
        return parsed;
    });
    WriteText(Assets() / "HomePanel.layout.json", "from file");
    WriteText(Assets() / "Resources/Tiny.layout.json", "from resources");
    WriteText(Assets() / "Empty.layout.json", "");

    std::vector<AssetResult> got;
    // Results are added in completion order, which must match the order of the requests, as the
    // checks below go by index. The first has no file at all and the third spells out the full
    // suffix.
    for (const char* address : {"PlayingPanel", "HomePanel", "HomePanel.layout.json", "Empty", "NoPanel"})
        loader.LoadAsync(address, AssetKind::Template, [&](const AssetResult& r) { got.push_back(r); });
    // Two of the five loads, "Empty" and "NoPanel", are meant to fail.
    engine::SetLogThreshold(engine::LogLevel::Silent);
    m_Host->RunFrames(2);
    engine::SetLogThreshold(engine::LogLevel::Info);
    ASSERT_EQ(got.size(), 5u);

    engine::Scene& scene = m_Host->GetScene();
    ASSERT_TRUE(got[0].ok) << got[0].error;
    EXPECT_EQ(scene.Instantiate(*got[0].GetTemplate())->GetComponent<ProbeMarker>()->from, "code");
    ASSERT_TRUE(got[1].ok) << got[1].error;
    EXPECT_EQ(got[1].GetTemplate()->name, "HomePanel");
    engine::GameObject* home = scene.Instantiate(*got[1].GetTemplate());
    // The name derived from the address also carries over to the object that is created from the
    // template.
    EXPECT_EQ(home->GetName(), "HomePanel");
    EXPECT_EQ(home->GetComponent<ProbeMarker>()->from, "from file");
    EXPECT_TRUE(got[2].ok) << got[2].error;
    EXPECT_FALSE(got[3].ok);
    EXPECT_NE(got[3].error.find("empty layout"), std::string::npos) << got[3].error;
    EXPECT_FALSE(got[4].ok);
    // With no template registered under that name, the error shows the registered suffix that was
    // tried.
    EXPECT_NE(got[4].error.find(".layout.json"), std::string::npos) << got[4].error;

    // The same registered parser serves LoadNow, this time with a file from Resources.
    AssetResult tiny = loader.LoadNow("Tiny", AssetKind::Template);
    ASSERT_TRUE(tiny.ok) << tiny.error;
    EXPECT_EQ(scene.Instantiate(*tiny.GetTemplate())->GetComponent<ProbeMarker>()->from, "from resources");
}

// What the audio module will register: its own clip type, found by its own suffixes.
struct FakeClip {
    // Keeps the path the locator settled on, so the test can tell which file was picked.
    std::string path;
};

TEST_F(AssetLoaderTest, PluggableKindsUseTheirRegisteredLoader) {
    engine::AssetLoader& loader = Loader();
    // Asked before a loader is registered for this kind, so the failure has to name that as the
    // cause and not a missing file.
    AssetResult none = LoadQuietly("Audio/3", AssetKind::AudioClip);
    EXPECT_FALSE(none.ok);
    EXPECT_NE(none.error.find("no loader"), std::string::npos) << none.error;

    WriteText(Assets() / "Resources/Audio/7.ogg", "OggS");
    loader.RegisterLoader(AssetKind::AudioClip, [](const engine::AssetLocator& locator) {
        // The loader lists the suffixes it accepts, with the empty one standing for the address as
        // given. The locator decides on the folder, so the same loader works for LoadNow and for
        // the assets folder.
        engine::LocatedFile file = locator.Find({".ogg", ""});
        if (!file) return AssetResult::Failure(file.error);
        return AssetResult::Success(std::make_shared<FakeClip>(FakeClip{file.path}));
    });
    AssetResult clip = loader.LoadNow("Audio/7", AssetKind::AudioClip);
    ASSERT_TRUE(clip.ok) << clip.error;
    EXPECT_TRUE(clip.Get<FakeClip>()->path.ends_with("Resources/Audio/7.ogg"));
    // Asking for the const type gives the same object as asking for the plain one, while GetText
    // on a clip gives null.
    EXPECT_EQ(clip.Get<const FakeClip>(), clip.Get<FakeClip>());
    EXPECT_EQ(clip.GetText(), nullptr);

    // A throwing loader is a failed load, not a crash.
    loader.RegisterLoader(AssetKind::AudioClip, [](const engine::AssetLocator&) -> AssetResult {
        // Registering again for the same kind replaces the earlier loader. No file is needed for
        // "Audio/8", because this one throws before it looks for any.
        throw std::runtime_error("decoder exploded");
    });
    AssetResult thrown = LoadQuietly("Audio/8", AssetKind::AudioClip);
    EXPECT_FALSE(thrown.ok);
    EXPECT_NE(thrown.error.find("decoder exploded"), std::string::npos);
}

TEST(AssetLoaderWithoutFolder, EveryLoadFailsClearly) {
    engine::HeadlessHost host;  // no assets folder configured
    engine::SetLogThreshold(engine::LogLevel::Silent);
    // The request itself is accepted without a folder. Both ways of loading must then give a
    // result with the reason, the asynchronous one through its callback as usual.
    AssetResult now = host.GetAssets().LoadNow("scene", AssetKind::Text);
    AssetResult later;
    host.GetAssets().LoadAsync("scene", AssetKind::Text, [&](const AssetResult& r) { later = r; });
    host.RunFrames(2);
    engine::SetLogThreshold(engine::LogLevel::Info);
    EXPECT_FALSE(now.ok);
    EXPECT_NE(now.error.find("does not exist"), std::string::npos) << now.error;
    EXPECT_FALSE(later.ok);
    EXPECT_NE(later.error.find("does not exist"), std::string::npos) << later.error;
}

}  // namespace
