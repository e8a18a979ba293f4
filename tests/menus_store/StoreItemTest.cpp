// A store entry on its own: how it draws a car or a colour, what its taps and its use
// button change, which notifications it raises for the 3D preview, and its size emphasis.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/StoreDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine_ui/UiTestHelpers.h"
#include "menus/StoreItem.h"
#include "menus_store/StoreFixture.h"
#include "progress/PlayerDataMgr.h"
#include "ui/UiSceneFixture.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {
namespace {

using storetest::PreviewLog;
using storetest::ScaleOf;
using storetest::Shown;
using ItemType = GlobalEnum::StoreItemType;

// Drives real entries inside a live scene. SetUp builds the scene, loads the catalogue with a new
// player and instantiates two entries. The tests then bind rows with Bind, act through Tap or by
// broadcasting events, and read the outcome from the entries' parts, the two managers and a
// PreviewLog. StoreDataMgr and PlayerDataMgr are singletons shared by both entries, so tests
// choose the previewed car before relying on frames or in-use marks. SpriteName gives an empty
// string for a missing image or sprite, so a comparison fails instead of crashing.
std::string SpriteName(const engine::Image* image) {
    return image != nullptr && image->sprite != nullptr ? image->sprite->name : std::string();
}

// Two entries side by side on a canvas, made from the packaged entry layout.
class StoreItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_unique<uitest::UiScene>(QUORRAND_TEST_SHARE_DIR "/assets");
        storetest::LoadCatalogueAndNewPlayer();
        canvas = ::uitest::MakeCanvas(ui->Scene(), "StoreCanvas", 0);
        // Make dereferences prefab, so the template has to be there before the two entries are
        // made; the assertion below leaves SetUp early if it is not.
        prefab =
            ui->host.GetAssets().WaitForCompletion("ui/StoreItem", engine::AssetKind::Template).GetTemplate();
        ASSERT_NE(prefab, nullptr);
        // The entries stand 400 units apart, which leaves x = 0 free for the third entry of the
        // size test.
        left = Make(-200.0f);
        right = Make(200.0f);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
    }
    // The scene goes first. Left to member destruction, prefab would be released before it, being
    // declared after ui.
    void TearDown() override { ui.reset(); }

    // The scene owns the new object; the returned pointer is null if the layout carries no
    // StoreItem, which SetUp checks for the first two.
    StoreItem* Make(float x) {
        engine::GameObject* o = ui->Scene().Instantiate(*prefab, &canvas->GetTransform());
        o->GetComponent<engine::RectTransform>()->anchoredPosition = {x, 0.0f};
        return o->GetComponent<StoreItem>();
    }
    static StoreScrollerData Car(int id) {
        return {ItemType::Car, StoreDataMgr::Instance()->GetCarTableById(id)};
    }
    static StoreScrollerData Colour(int id) {
        return {ItemType::CarColor, StoreDataMgr::Instance()->GetColorTableById(id)};
    }
    // Binds and lets the pictures arrive.
    void Bind(StoreItem* item, StoreScrollerData row) {
        // The address is that of Bind's own copy of the row, which ends when Bind returns, while
        // tests go on tapping and redrawing the entry.
        item->OnInit(&row);
        ui->Run(2);
    }
    ::testing::AssertionResult Tap(StoreItem* item, const char* button) {
        // The search starts at this entry's object, so the same button name in the neighbouring
        // entry is not hit. The result is returned rather than asserted because one test expects
        // the tap to fail.
        return storetest::ClickObject(
            ui->Scene(), UIPath::Find(item->GetGameObject(), std::string("Container/") + button));
    }
    // The frame is read from its alpha, and anything but exactly 1 counts as not framed.
    static bool Framed(const StoreItem* item) { return item->m_SelectedImage->color.a == 1.0f; }

    std::unique_ptr<uitest::UiScene> ui;
    engine::GameObject* canvas = nullptr;
    // Kept for the whole test, since Make can be called again after SetUp.
    std::shared_ptr<const engine::Prefab> prefab;
    StoreItem* left = nullptr;
    StoreItem* right = nullptr;
};

// The other tests dereference these parts unchecked, so a reference missing from the layout is
// reported here by name.
TEST_F(StoreItemTest, TheLayoutWiresEveryPart) {
    for (StoreItem* item : {left, right}) {
        EXPECT_NE(item->m_Container, nullptr);
        EXPECT_NE(item->m_NameText, nullptr);
        EXPECT_NE(item->m_ItemImage, nullptr);
        EXPECT_NE(item->m_NewImage, nullptr);
        EXPECT_NE(item->m_markImage, nullptr);
        EXPECT_NE(item->m_InUseRect, nullptr);
        EXPECT_NE(item->m_UseBtn, nullptr);
        EXPECT_NE(item->m_SelectedImage, nullptr);
        EXPECT_NE(item->m_PreviewBtn, nullptr);
    }
}

TEST_F(StoreItemTest, ACarEntryShowsItsNamePictureLevelMarkBadgeAndInUseMark) {
    // Car 1001 is now both in use and previewed, which is why the inUse and framed columns below
    // agree in each row.
    StoreDataMgr::Instance()->OnChangePreviewCarId(1001);
    ASSERT_EQ(PlayerDataMgr::Instance()->CurCarId(), 1001);
    const struct {
        int id;
        const char* name;
        const char* mark;
        bool badge;
        bool inUse;
        bool framed;
    } cases[] = {
        {1001, "Pebble Runner", "A", false, true, true},
        {1003, "Night Heron", "A", true, false, false},
        {1004, "Iron Tortoise", "S", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The same entry is bound again for each case, so 1004, coming after 1003, also proves
        // that a shown badge is taken away.
        Bind(left, Car(c.id));
        EXPECT_TRUE(left->m_Container->ActiveSelf());
        EXPECT_EQ(left->m_NameText->text, c.name);
        // The picture's name is the id plus a suffix: car 1001 is expected as "1001(Clone)".
        EXPECT_EQ(SpriteName(left->m_ItemImage), std::to_string(c.id) + "(Clone)");
        EXPECT_EQ(SpriteName(left->m_markImage), std::string(c.mark) + "(Clone)");
        EXPECT_EQ(left->m_markImage->color.a, 1.0f);
        EXPECT_EQ(Shown(left->m_NewImage), c.badge);
        EXPECT_EQ(Shown(left->m_InUseRect), c.inUse);
        // The in-use mark and the use button exclude each other: one shows exactly when the other
        // does not.
        EXPECT_EQ(Shown(left->m_UseBtn), !c.inUse);
        EXPECT_EQ(Framed(left), c.framed);
    }
}

TEST_F(StoreItemTest, AColourEntryHasNoBadgeNorVisibleMarkAndItsInUseMarkFollowsThePreviewColour) {
    // Drawn first as a car with a badge: a reused entry must redraw completely.
    Bind(left, Car(1003));
    // Without a badge to begin with, the check that the colour entry has none would prove nothing.
    ASSERT_TRUE(Shown(left->m_NewImage));
    StoreDataMgr::Instance()->OnChangePreviewCarId(1001);  // preview colour: 1101, the colour in use
    Bind(left, Colour(1101));
    Bind(right, Colour(1104));
    EXPECT_EQ(left->m_NameText->text, StoreDataMgr::Instance()->GetColorTableById(1101)->name);
    EXPECT_EQ(SpriteName(left->m_ItemImage), "1101(Clone)");
    for (StoreItem* item : {left, right}) {
        EXPECT_FALSE(Shown(item->m_NewImage));
        // The mark is hidden by transparency, so its alpha is read here.
        EXPECT_EQ(item->m_markImage->color.a, 0.0f);
    }
    EXPECT_TRUE(Shown(left->m_InUseRect));
    EXPECT_FALSE(Shown(left->m_UseBtn));
    EXPECT_TRUE(Framed(left));
    EXPECT_FALSE(Shown(right->m_InUseRect));
    EXPECT_TRUE(Shown(right->m_UseBtn));
    EXPECT_FALSE(Framed(right));

    // Another car previewed (default colour 1104), then a redraw: the mark moves with it.
    StoreDataMgr::Instance()->OnChangePreviewCarId(1004);
    EventManager::OnChangeTheCarUsedNotify.BroadCastEvent();
    // The player still uses car 1001 in colour 1101. That left loses its mark shows that a colour
    // entry is compared with the preview colour and not with the colour in use.
    EXPECT_FALSE(Shown(left->m_InUseRect));
    EXPECT_TRUE(Shown(right->m_InUseRect));
    EXPECT_TRUE(Framed(right));
}

TEST_F(StoreItemTest, AReboundEntryNeverTakesThePictureOfItsFormerRow) {
    // The atlas is not loaded yet: the first picture comes a frame later, after the entry
    // has been bound again (and got its new picture at once from the atlas in waiting).
    StoreScrollerData car = Car(1001), colour = Colour(1102);
    // OnInit is called twice directly because Bind would run frames in between and let the first
    // picture arrive before the second row is bound.
    left->OnInit(&car);
    left->OnInit(&colour);
    // Enough frames for the late picture to come; if it were taken, the name would read
    // "1001(Clone)".
    ui->Run(3);
    EXPECT_EQ(SpriteName(left->m_ItemImage), "1102(Clone)");
}

TEST_F(StoreItemTest, AnEntryWithoutARowShowsNothingAndIgnoresEventsAndTaps) {
    Bind(left, Car(1002));
    // The slot held car 1002 before, so the events below use that id: a slot that still remembered
    // its row would react to them.
    left->OnInit(nullptr);
    EXPECT_FALSE(left->m_Container->ActiveSelf());
    EXPECT_FALSE(Tap(left, "PreviewBtn"));
    StoreDataMgr* store = StoreDataMgr::Instance();
    store->OnChangePreviewCarId(1001);
    const float frameAlpha = left->m_SelectedImage->color.a;
    // A scale set by hand serves as a marker. For an entry with a row, RefreshCellView would
    // replace it by kUnselectedScale or start growing towards 1.
    left->GetTransform().SetLocalScale(engine::Vector3::One() * 0.5f);

    PreviewLog log;
    store->OnChangePreviewCarId(1002);
    EventManager::OnCarChangeUseColorIdNotify.BroadCastEvent(1002);
    EventManager::OnChangeTheCarUsedNotify.BroadCastEvent();
    // Called directly, since the buttons of an empty slot cannot be tapped.
    left->OnPreviewItem();
    left->OnUse();
    left->RefreshCellView();
    EXPECT_TRUE(log.createdCars.empty()) << "the previewed car's id reaches an empty slot";
    EXPECT_EQ(left->m_SelectedImage->color.a, frameAlpha);
    EXPECT_EQ(store->PreviewCarId(), 1002) << "set by the test, not by the slot";
    EXPECT_EQ(PlayerDataMgr::Instance()->CurCarId(), 1001);
    EXPECT_EQ(ScaleOf(left), 0.5f);
    EXPECT_EQ(log.carUsedChanges, 1) << "only the test's own broadcast";
}

TEST_F(StoreItemTest, TappingACarFramesItRebuildsThePreviewCarAndPreviewsItsDefaultColour) {
    StoreDataMgr* store = StoreDataMgr::Instance();
    store->OnChangePreviewCarId(1001);
    Bind(left, Car(1001));
    Bind(right, Car(1004));
    PreviewLog log;
    ASSERT_TRUE(Tap(right, "PreviewBtn"));
    EXPECT_EQ(store->PreviewCarId(), 1004);
    EXPECT_EQ(store->PreviewCarColorId(), 1104);
    // Exactly one request for a car. Left hears the same preview change and drops its frame, but
    // must not ask for a car of its own.
    EXPECT_EQ(log.createdCars, std::vector<int>{1004});
    EXPECT_TRUE(log.paintedColors.empty());
    EXPECT_TRUE(Framed(right));
    EXPECT_FALSE(Framed(left));
    EXPECT_EQ(storetest::PlayingEffect(ui->Scene(), GlobalEnum::EffectAudioType::ChangeSkin), 1);
    EXPECT_EQ(PlayerDataMgr::Instance()->CurCarId(), 1001) << "previewing changes nothing the player owns";
    EXPECT_EQ(log.carUsedChanges, 0);
}

TEST_F(StoreItemTest, TappingAColourOnlyRecoloursThePreviewCar) {
    StoreDataMgr* store = StoreDataMgr::Instance();
    store->OnChangePreviewCarId(1003);
    Bind(left, Colour(1103));
    Bind(right, Colour(1106));
    PreviewLog log;
    ASSERT_TRUE(Tap(right, "PreviewBtn"));
    EXPECT_EQ(store->PreviewCarId(), 1003);
    EXPECT_EQ(store->PreviewCarColorId(), 1106);
    EXPECT_EQ(log.paintedColors, std::vector<int>{1106});
    EXPECT_TRUE(log.createdCars.empty());
    EXPECT_TRUE(Framed(right));
    EXPECT_FALSE(Framed(left));
    EXPECT_EQ(storetest::PlayingEffect(ui->Scene(), GlobalEnum::EffectAudioType::ChangeColor), 1);
    // The player's colour for car 1003 stays 1103 although 1106 is being previewed; only the use
    // button may change it.
    EXPECT_EQ(PlayerDataMgr::Instance()->GetCarUsedColor(1003), 1103);
}

TEST_F(StoreItemTest, UsingACarPutsItToUseInItsDefaultColourAndEveryEntryRedraws) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->OnChangeCarUsedColor(1004, 1107);  // painted earlier; using it again resets that
    StoreDataMgr::Instance()->OnChangePreviewCarId(1001);
    Bind(left, Car(1001));
    Bind(right, Car(1004));
    ASSERT_TRUE(Shown(left->m_InUseRect));
    PreviewLog log;
    // Right is used without being previewed first, so this one tap has to change both the car in
    // use and the previewed car.
    ASSERT_TRUE(Tap(right, "UseBtn"));
    EXPECT_EQ(player->CurCarId(), 1004);
    EXPECT_EQ(player->GetCarUsedColor(1004), 1104);
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarId(), 1004);
    EXPECT_EQ(log.carUsedChanges, 1);
    EXPECT_TRUE(Shown(right->m_InUseRect));
    EXPECT_FALSE(Shown(right->m_UseBtn));
    // Left was not tapped; it loses its mark through the single broadcast counted above.
    EXPECT_FALSE(Shown(left->m_InUseRect));
    EXPECT_TRUE(Shown(left->m_UseBtn));
    EXPECT_EQ(storetest::PlayingEffect(ui->Scene(), GlobalEnum::EffectAudioType::ChangeSkin), 1);
}

TEST_F(StoreItemTest, UsingAColourWhileAnotherCarIsPreviewedGivesItToThePreviewedCar) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // The previewed car 1003 differs from the car in use, 1001, so the checks can tell which of
    // the two receives colour 1107.
    StoreDataMgr::Instance()->OnChangePreviewCarId(1003);
    Bind(left, Colour(1107));
    ASSERT_TRUE(Tap(left, "UseBtn"));
    EXPECT_EQ(player->GetCarUsedColor(1003), 1107);
    EXPECT_EQ(player->GetCarUsedColor(1001), 1101);
    EXPECT_EQ(player->CurCarId(), 1001);
    EXPECT_EQ(StoreDataMgr::Instance()->PreviewCarColorId(), 1107);
    EXPECT_TRUE(Shown(left->m_InUseRect));
    EXPECT_FALSE(Shown(left->m_UseBtn));
    EXPECT_EQ(storetest::PlayingEffect(ui->Scene(), GlobalEnum::EffectAudioType::ChangeColor), 1);
}

TEST_F(StoreItemTest, AnInactiveEntryStopsListeningAndListensOnceAgainWhenActive) {
    StoreDataMgr* store = StoreDataMgr::Instance();
    store->OnChangePreviewCarId(1001);
    Bind(left, Car(1004));
    left->GetGameObject().SetActive(false);
    {
        PreviewLog log;
        // This is the entry's own car, so a listening entry would frame itself and ask for the 3D
        // car.
        store->OnChangePreviewCarId(1004);
        EXPECT_TRUE(log.createdCars.empty());
        EXPECT_FALSE(Framed(left));
    }
    // Moves the preview away while the entry is still inactive, so that the next change to 1004 is
    // a real one.
    store->OnChangePreviewCarId(1001);
    left->GetGameObject().SetActive(true);
    PreviewLog log;
    store->OnChangePreviewCarId(1004);
    // An entry registered twice would log 1004 twice.
    EXPECT_EQ(log.createdCars, std::vector<int>{1004}) << "one registration after reactivation";
    EXPECT_TRUE(Framed(left));
    ASSERT_TRUE(Tap(left, "UseBtn"));
    EXPECT_EQ(PlayerDataMgr::Instance()->CurCarId(), 1004);
}

TEST_F(StoreItemTest, RefreshGrowsThePreviewedEntryLinearlyInAQuarterSecondAndShrinksTheOthersAtOnce) {
    StoreDataMgr::Instance()->OnChangePreviewCarId(1001);  // car 1001, colour 1101
    StoreItem* third = Make(0.0f);
    Bind(left, Car(1001));
    Bind(right, Colour(1101));  // compared with the preview colour, not the preview car
    Bind(third, Car(1002));
    for (StoreItem* item : {left, right}) item->GetTransform().SetLocalScale(engine::Vector3::One() * 0.88f);
    for (StoreItem* item : {left, right, third}) item->RefreshCellView();
    // The entry that is not previewed has its final size before a frame has run.
    EXPECT_FLOAT_EQ(ScaleOf(third), StoreItem::kUnselectedScale);
    EXPECT_FLOAT_EQ(ScaleOf(left), 0.88f) << "the growth starts with the next frame";
    // Adding 0.5 rounds to the nearest whole frame. For a quarter second at 50 frames a second,
    // 12.5 + 0.5 gives 13 frames, run below as 6 and then 7.
    const int frames = static_cast<int>(StoreItem::kGrowSeconds * uitest::kFramesPerSecond + 0.5f);
    ui->Run(frames / 2);
    // With 13 frames, the scale after 6 should be near 0.88 + 0.12 * 6 / 13, about 0.935. The
    // tolerance is one frame's growth, about 0.009, plus a little for rounding.
    for (StoreItem* item : {left, right})
        EXPECT_NEAR(ScaleOf(item),
                    0.88f + 0.12f * static_cast<float>(frames / 2) / static_cast<float>(frames),
                    0.12f / static_cast<float>(frames) + 1e-4f);
    // Subtracting the half already run, instead of running it twice, keeps the frame that an odd
    // count loses in the division.
    ui->Run(frames - frames / 2);
    EXPECT_FLOAT_EQ(ScaleOf(left), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(right), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(third), StoreItem::kUnselectedScale);
}

}  // namespace
}  // namespace CarGame
