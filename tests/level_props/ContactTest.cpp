// The prop's half of contact: asking the car to test while untouched and close, the
// swept test that catches a prop jumping past the car between two frames, every row of
// the contact table, doors, misses, the ending platforms' touch and the revive clear-out.
#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/GameSpriteCtrl.h"
#include "game/props/PropDoorEntity.h"
#include "level_props/PropsFixture.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace CarGame::testing_props {
namespace {

using NT = GlobalEnum::NoteType;
using Sound = GlobalEnum::EffectAudioType;
// Rows carry their kind as a plain int, so the enum is cast where a row is built or a case is
// named.
constexpr int T(NT t) {
    return static_cast<int>(t);
}
// The recorder keeps sounds as ints; expected sounds are cast the same way to compare whole lists.
constexpr int S(Sound s) {
    return static_cast<int>(s);
}

class ContactTest : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        // The spawner is created without its OnInit, so no level build has run and the road holds
        // just what a test places.
        MakeSpawner();
    }
    // One prop of the row, on a chart that ends with it.
    PropEntity* Place(const MusicScore& row) {
        // Replaces the whole chart, while props placed earlier stay on the road. Prop then finds
        // the new one by id and gives null unless exactly one active prop carries it, so ids must
        // not repeat among props still out.
        SetChart({row});
        ctrl->CreateProp_(row);
        return Prop(row.ID);
    }
};

// The distance is measured to the segment from prev to cur, not to its ends. In the first case the
// ends are 1.4 and 1.6 from the car, both beyond 0.5, yet the segment runs straight through it.
// The case with prev equal to cur has no length to divide by and must fall back on the plain
// distance, here 0.4.
TEST(SweptContactTest, ClosestDistanceAlongTheStretch) {
    using engine::Vector3;
    const Vector3 car{-1.4f, 0.0f, 0.0f};
    struct Case {
        Vector3 prev, cur;
        float reach;
        bool touched;
    } cases[] = {
        {{0.0f, 0, 0}, {-3.0f, 0, 0}, 0.5f, true},         // jumped over the car
        {{0.0f, 0, 0.6f}, {-3.0f, 0, 0.6f}, 0.5f, false},  // one lane beside it
        {{0.0f, 0, 0.6f}, {-3.0f, 0, 0.6f}, 0.8f, true},   // a door reaches further
        {{2.0f, 0, 0}, {1.0f, 0, 0}, 0.5f, false},         // not there yet
        {{-1.0f, 0, 0}, {-1.0f, 0, 0}, 0.5f, true},        // standing still: the plain test
        {{0.0f, 0.6f, 0}, {-3.0f, 0.6f, 0}, 0.5f, false},  // the car is below it
    };
    for (const Case& c : cases) EXPECT_EQ(SweptContact(c.prev, c.cur, car, c.reach), c.touched);
    // The closest point is at x = -1.4, inside the stretch, which leaves just the 0.3 across.
    EXPECT_FLOAT_EQ(SweptDistance({0, 0, 0}, {-3, 0, 0}, {-1.4f, 0, 0.3f}), 0.3f);
}

// Where along the frame's move the touch happened: the moment a note's sound belongs to.
TEST(SweptContactTest, TheTouchIsWhereTheMoveFirstComesWithinReach) {
    using engine::Vector3;
    // With a reach of 0.5, a prop dead ahead touches at x = -0.2. Moving from 0.8 to -1.2 it gets
    // there after 1 of 2 units, so 0.5. At 0.3 across, 0.4 remains along the road, so the touch is
    // at x = -0.3. When the reach is never met, the answer is the nearest point: 0.7 of 2 units,
    // or 0.35.
    const Vector3 car{-0.7f, 0.0f, 0.0f};
    struct Case {
        Vector3 prev, cur;
        float fraction;
        const char* what;
    } cases[] = {
        {{0.8f, 0, 0}, {-0.2f, 0, 0}, 1.0f, "reaches -0.2 as the frame ends"},
        {{0.8f, 0, 0}, {-1.2f, 0, 0}, 0.5f, "halfway"},
        {{0.0f, 0, 0.3f}, {-1.0f, 0, 0.3f}, 0.3f, "a lane's part off: 0.4 from the car along the road"},
        {{-0.5f, 0, 0}, {-1.5f, 0, 0}, 0.0f, "within reach from the start"},
        {{0.0f, 0, 0.6f}, {-2.0f, 0, 0.6f}, 0.35f, "never within reach: the closest approach"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SweptContactFraction(c.prev, c.cur, car, 0.5f), c.fraction, 1e-5f) << c.what;
}

// The frame counts straddle the 2.5 limit: from 9.8, 36 steps of 0.2 give 2.6 and one more gives
// 2.4. Neither check sits on the limit itself, where rounding could decide the result.
TEST_F(ContactTest, AnUntouchedPropAsksForTestsFromTwoAndAHalfUnitsWithItsReach) {
    car.position = {-1.4f, 0.0f, 5.0f};      // out of every reach: nothing is touched
    Place(Row(1, T(NT::CommonNote), 1000));  // 10 units ahead of x -0.2, 0.2 a frame
    Begin();
    host->RunFrames(36);  // x = 2.6
    EXPECT_EQ(car.asked, 0);
    host->RunFrames(1);  // x = 2.4
    EXPECT_EQ(car.asked, 1) << "every frame from x <= 2.5";
    host->RunFrames(10);
    EXPECT_EQ(car.asked, 11);
    EXPECT_TRUE(std::all_of(car.reaches.begin(), car.reaches.end(), [](float r) { return r == 0.5f; }));

    // Cleared so that the 0.8 found below can come only from the frame in which the door joins the
    // note, which goes on asking with 0.5.
    car.reaches.clear();
    Place(Row(2, T(NT::SpeedUp), 1000, 3, 10))->GetTransform().SetPosition({2.0f, 0, 0});
    host->RunFrames(1);
    EXPECT_NE(std::find(car.reaches.begin(), car.reaches.end(), 0.8f), car.reaches.end())
        << "doors reach 0.8";

    // Paused or failed: props stand and ask nothing.
    EventManager::OnGameFail.BroadCastEvent();
    const int asked = car.asked;
    // After 48 frames the note is near x = 0.2, untouched and well inside the asking distance, so
    // it would go on asking if the failed run did not stop it.
    const float x = Prop(1)->GetTransform().GetPosition().x;
    host->RunFrames(20);
    EXPECT_EQ(car.asked, asked);
    EXPECT_FLOAT_EQ(Prop(1)->GetTransform().GetPosition().x, x);
}

// The note comes within 0.5 of the car at about x = -0.9, some 54 frames after the start, so 80
// frames cover the touch with room to spare. Later frames must not count it again.
TEST_F(ContactTest, ANoteOnTheCarsLaneIsTouchedOnceAndACarInTheAirMissesIt) {
    car.position = {-1.4f, 0.0f, 0.0f};
    Place(Row(1, T(NT::CommonNote), 1000));
    Begin();
    host->RunFrames(80);
    EXPECT_EQ(rec.noteCollided, 1);
    EXPECT_EQ(data->GameTotalScoreNum(), 5);
    EXPECT_EQ(Prop(1), nullptr);

    // A height of 0.6 is more than the 0.5 reach, so the note passes underneath even on the same
    // lane.
    car.position.y = 0.6f;
    // Gives the player a combo to lose; without it the zero checked below would prove nothing.
    data->OnChangeGameCombeNum(4);
    Place(Row(2, T(NT::CommonNote), 1000))->GetTransform().SetPosition({2.0f, 0, 0});
    host->RunFrames(80);
    EXPECT_EQ(rec.noteCollided, 1) << "over the note";
    EXPECT_EQ(data->GameCombeNum(), 0) << "and it passed: a miss";
}

TEST_F(ContactTest, APropFastEnoughToJumpPastTheCarBetweenFramesIsStillTouched) {
    // Set before the note is placed, because the starting distance comes from the speed: 60 ms at
    // 150 units a second is 9 units.
    root->PropMoveSpeed = 300.0f;  // 150 units a second: 3 a frame
    // From 8.8 units: 5.8, 2.8, -0.2, then -3.2 -- never within 0.5 of the car at a frame
    // instant.
    Place(Row(1, T(NT::CommonNote), 60));
    ASSERT_NEAR(Prop(1)->GetTransform().GetPosition().x, 9.0f + GameDataMgr::kBeatPosX, 1e-4f);
    Begin();
    host->RunFrames(5);
    // The nearest frame positions, -0.2 and -3.2, are 1.2 and 1.8 from the car at -1.4. The touch
    // therefore has to come from the stretch between them, which is why a prop must keep its last
    // position until the car has tested it.
    EXPECT_EQ(car.touchedByPointTest, 0) << "the fault: a point test would have missed it";
    EXPECT_EQ(rec.noteCollided, 1) << "the swept test touched it";

    // TestCar now compares just the position at the end of the frame, and the second note must
    // leave the count at 1.
    car.swept = false;  // the fault reproduced
    Place(Row(2, T(NT::CommonNote), 60));
    host->RunFrames(5);
    EXPECT_EQ(rec.noteCollided, 1);
}

// No run is started, so the props stand still and the touches are the broadcasts made here. Each
// row gives the change one touch makes to the counters, the sounds and vibrations it asks for, and
// whether the prop stays on the road.
TEST_F(ContactTest, EveryRowOfTheContactTablePropHalf) {
    struct Case {
        NT type;
        int score, cups, gold, keys;
        std::vector<int> sounds;
        int vibrations;
        bool stays;
        int noteEvents;
    } cases[] = {
        {NT::CommonNote, 5, 0, 0, 0, {S(Sound::Note)}, 1, false, 1},
        {NT::RedObstacles, 0, 0, 0, 0, {}, 0, false, 0},
        {NT::DivingPlatform, 0, 0, 0, 0, {}, 0, true, 0},
        {NT::Cup, 50, 1, 0, 0, {S(Sound::Collect)}, 0, false, 0},
        {NT::Gold, 50, 0, 1, 0, {S(Sound::Gold)}, 0, false, 0},
        {NT::RoadBreak, 0, 0, 0, 0, {}, 0, false, 0},
        {NT::Keys, 0, 0, 0, 1, {S(Sound::Collect)}, 0, false, 0},
    };
    int id = 1;
    for (const Case& c : cases) {
        // Score, cups, gold and keys add up across the cases, so each case compares against a
        // snapshot taken before its prop is placed.
        const int score = data->GameTotalScoreNum(), cups = data->GameCupNum(), gold = data->GoldNum();
        const int keys = PlayerDataMgr::Instance()->HasKeysNum(), combo = data->GameCombeNum();
        rec.sounds.clear();
        rec.vibrations = 0;
        rec.noteCollided = 0;
        PropEntity* p = Place(Row(id, T(c.type), 3000));
        ASSERT_NE(p, nullptr);
        // The event reaches every listening prop, so each has to compare the id with its own
        // before reacting.
        EventManager::OnPropCollidedNotify.BroadCastEvent(id - 1);  // another chart row: nothing
        EXPECT_FALSE(p->m_IsCollision);
        EventManager::OnPropCollidedNotify.BroadCastEvent(id);
        const int type = T(c.type);
        EXPECT_TRUE(p->m_IsCollision) << type;
        EXPECT_EQ(data->GameTotalScoreNum() - score, c.score) << type;
        EXPECT_EQ(data->GameCupNum() - cups, c.cups) << type;
        EXPECT_EQ(data->GoldNum() - gold, c.gold) << type;
        EXPECT_EQ(PlayerDataMgr::Instance()->HasKeysNum() - keys, c.keys) << type;
        EXPECT_EQ(data->GameCombeNum(), combo) << "the car counts the combo: " << type;
        EXPECT_EQ(rec.sounds, c.sounds) << type;
        EXPECT_EQ(rec.vibrations, c.vibrations) << type;
        EXPECT_EQ(rec.noteCollided, c.noteEvents) << type;
        EXPECT_EQ(p->GetGameObject().ActiveSelf(), c.stays) << type;
        ++id;
    }
    EXPECT_EQ(rec.roadLights, 0);
    // The last argument is b. The cases above leave it at 0, which is why no road light has been
    // asked for until now.
    Place(Row(50, T(NT::CommonNote), 3000, 3, 0, 1));
    EventManager::OnPropCollidedNotify.BroadCastEvent(50);
    EXPECT_EQ(rec.roadLights, 1) << "a note with b = 1 lights the road";

    // Keys stop at three; no vibration when the player turned it off.
    for (int i = 0; i < 4; ++i) {
        // The table above already gave one key, so four more would make five without the limit.
        Place(Row(60 + i, T(NT::Keys), 3000));
        EventManager::OnPropCollidedNotify.BroadCastEvent(60 + i);
    }
    EXPECT_EQ(PlayerDataMgr::Instance()->HasKeysNum(), 3);
    // Vibration was on until here, as the note in the table showed, so this one call switches it
    // off.
    PlayerDataMgr::Instance()->OnSetVibrate();
    rec.vibrations = 0;
    Place(Row(70, T(NT::CommonNote), 3000));
    EventManager::OnPropCollidedNotify.BroadCastEvent(70);
    EXPECT_EQ(rec.vibrations, 0);
}

// Division drops the fraction toward zero: 100 by 3 gives 33, and -7 by 2 gives -3, where rounding
// down would give -4. A divisor of 0 has to be caught before dividing and sets the counter to 0.
TEST_F(ContactTest, SpeedDoorsShowTheirOperationAndChangeTheSpeedCounter) {
    struct Case {
        NT type;
        int v;
        const char* text;
        int before, after;
        bool up;
    } cases[] = {
        {NT::SpeedUp, 20, "+20", 100, 120, true},       {NT::SlowDown, 10, "-10", 100, 90, false},
        {NT::SpeedUpMultiply, 2, "x2", 100, 200, true}, {NT::SlowDownDivide, 2, "÷2", 100, 50, false},
        {NT::SlowDownDivide, 3, "÷3", 100, 33, false},  {NT::SlowDownDivide, 0, "÷0", 100, 0, false},
        {NT::SlowDownDivide, 2, "÷2", -7, -3, false},
    };
    int id = 1;
    for (const Case& c : cases) {
        // Replaces the counter instead of adding to it, so each case starts from its own value
        // whatever the last door left.
        data->OnChangeCarSpeed(c.before);
        rec.speedUps = rec.speedDowns = rec.vibrations = 0;
        // The cast also checks that the spawner gave this kind a door and not a plain prop; a null
        // here fails the assertion below.
        auto* door = dynamic_cast<PropDoorEntity*>(Place(Row(id, T(c.type), 3000, 2, c.v)));
        ASSERT_NE(door, nullptr);
        ASSERT_NE(door->m_Text, nullptr);
        EXPECT_EQ(door->m_Text->text, c.text);
        EventManager::OnPropCollidedNotify.BroadCastEvent(id);
        EXPECT_EQ(data->CarSpeed(), c.after) << c.text << " on " << c.before;
        EXPECT_EQ(rec.speedUps, c.up ? 1 : 0);
        EXPECT_EQ(rec.speedDowns, c.up ? 0 : 1);
        EXPECT_EQ(rec.vibrations, 1);
        EXPECT_FALSE(door->GetGameObject().ActiveSelf());
        ++id;
    }
}

// The test does not fix which picture a door draws. It reads m_TexId from the placed door and
// checks that the mesh texture and the id sent on touch both agree with it, so the player gets
// what the door showed.
TEST_F(ContactTest, ChangeDoorsShowACataloguePictureAndHandItsIdToTheCar) {
    struct Case {
        NT type;
        bool car;
    } cases[] = {{NT::OneChangeCar, true},
                 {NT::TwoChangeCar, true},
                 {NT::OneChangeCarColor, false},
                 {NT::TwoChangeCarColor, false}};
    int id = 1;
    for (const Case& c : cases) {
        rec.sounds.clear();
        rec.skins.clear();
        rec.colors.clear();
        auto* door = dynamic_cast<PropDoorEntity*>(Place(Row(id, T(c.type), 3000, 3)));
        ASSERT_NE(door, nullptr);
        ASSERT_NE(door->m_Mesh, nullptr);
        const auto picture = c.car ? GameSpriteCtrl::Instance()->GetCarSprite(door->m_TexId)
                                   : GameSpriteCtrl::Instance()->GetCarColorSprite(door->m_TexId);
        ASSERT_NE(picture, nullptr) << "the door's id names a catalogue picture";
        EXPECT_EQ(door->m_Mesh->GetEffectiveTexture(engine::ShaderProperty::ToId("_MainTex")),
                  picture->texture);
        EventManager::OnPropCollidedNotify.BroadCastEvent(id);
        // Car doors and colour doors announce through different events, so the id must arrive in
        // one list while the other stays empty.
        EXPECT_EQ(c.car ? rec.skins : rec.colors, std::vector<int>{door->m_TexId});
        EXPECT_TRUE((c.car ? rec.colors : rec.skins).empty());
        EXPECT_EQ(rec.sounds, std::vector<int>{S(c.car ? Sound::ChangeSkin : Sound::ChangeColor)});
        ++id;
    }
}

// A picture failure during a run is said once a level, without touching the heap.
TEST_F(ContactTest, APictureWithoutAnIdIsLoggedOnceALevelAndTheDoorKeepsItsFace) {
    // The failure is provoked on a door that already has a valid id and texture, so that both can
    // be seen to survive it.
    auto* door = dynamic_cast<PropDoorEntity*>(Place(Row(1, T(NT::OneChangeCar), 3000)));
    ASSERT_NE(door, nullptr);
    const int texId = door->m_TexId;
    const int mainTex = engine::ShaderProperty::ToId("_MainTex");
    const auto face = door->m_Mesh->GetEffectiveTexture(mainTex);
    auto bad = std::make_shared<engine::Sprite>();
    bad->name = "car_red";
    bad->texture = std::make_shared<engine::Texture>();
    // A picture whose name holds no id and a missing picture, each twice. The array is built
    // before counting starts, and the loop takes references, so the test adds no allocations of
    // its own.
    const std::shared_ptr<const engine::Sprite> pictures[] = {bad, nullptr, bad, nullptr};
    auto timesSaid = [](const std::string& out) {
        size_t n = 0;
        for (size_t at = out.find("图片名称不对"); at != std::string::npos; at = out.find("图片名称不对", at + 1)) ++n;
        return n;
    };
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        // The once-only state belongs to the class, not to one door. Resetting it lets the second
        // pass log again, which shows the limit is per level and not per program run.
        PropDoorEntity::ResetLevelLog();  // as each level build does
        testing_support::LogCapture capture;
        // Started after the log capture and stopped before the text is taken, so neither of those
        // steps is counted.
        testing_support::CountAllocations count;
        for (const std::shared_ptr<const engine::Sprite>& picture : pictures) door->SetRender(picture);
        EXPECT_EQ(count.Stop(), 0u);
        EXPECT_EQ(timesSaid(capture.Take()), 1u);
        EXPECT_EQ(door->m_TexId, texId);
        EXPECT_EQ(door->m_Mesh->GetEffectiveTexture(mainTex), face);
    }
}

// A door placed again after a draw that found nothing keeps no id from its last
// placement: it is passed as a plain door, and the level logs it once.
TEST_F(ContactTest, AChangeDoorWithNothingToGiveIsPassedAsAPlainDoorLoggedOnce) {
    auto* first = dynamic_cast<PropDoorEntity*>(Place(Row(1, T(NT::OneChangeCar), 3000)));
    ASSERT_NE(first, nullptr);
    ASSERT_GE(first->m_TexId, 0);
    EventManager::OnPropCollidedNotify.BroadCastEvent(1);
    ASSERT_EQ(rec.skins.size(), 1u);
    // The next door may be this same object, still holding its old m_TexId, which is the case the
    // test is after.
    ASSERT_FALSE(first->GetGameObject().ActiveSelf()) << "back in its pool for the next door";

    // Empty car and colour tables leave the draw nothing to choose from, for either kind of door.
    StoreDataMgr::Instance()->OnInitCarTableList("[]");
    StoreDataMgr::Instance()->OnInitColorTableList("[]");
    PropDoorEntity::ResetLevelLog();
    rec.skins.clear();
    rec.colors.clear();
    rec.sounds.clear();
    rec.vibrations = 0;
    testing_support::LogCapture capture;
    int id = 2;
    for (NT type : {NT::OneChangeCar, NT::TwoChangeCar, NT::OneChangeCarColor, NT::TwoChangeCarColor}) {
        auto* door = dynamic_cast<PropDoorEntity*>(Place(Row(id, T(type), 3000, 3)));
        ASSERT_NE(door, nullptr);
        // Placing must reset the id before drawing; otherwise a reused door would hand over the id
        // from its previous placement.
        EXPECT_EQ(door->m_TexId, -1) << T(type);
        EventManager::OnPropCollidedNotify.BroadCastEvent(id);
        EXPECT_FALSE(door->GetGameObject().ActiveSelf()) << "passed like any door";
        ++id;
    }
    EXPECT_TRUE(rec.skins.empty()) << "no car id -1 for the car";
    EXPECT_TRUE(rec.colors.empty());
    EXPECT_TRUE(rec.sounds.empty());
    EXPECT_EQ(rec.vibrations, 0);
    const std::string text = capture.Take();
    const std::string line = "换车门没有可换的车辆或颜色";
    ASSERT_NE(text.find(line), std::string::npos) << text;
    // Searches on from just past the first match: four doors came up empty, and the line may
    // appear once.
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "logged once: " << text;
}

// Three kinds on three lanes pass untouched, so what changes is the work of putting them away. The
// cup raises the cup counter but brings none of the 50 points a touched cup gives, and the note
// costs the combo.
TEST_F(ContactTest, PassedPropsArePutAwaySixUnitsBehindCountingMissedNotesAndCups) {
    car.position = {-1.4f, 0.0f, 9.0f};  // touches nothing
    SetChart(
        {Row(1, T(NT::CommonNote), 1000), Row(2, T(NT::Cup), 1000, 1), Row(3, T(NT::RedObstacles), 1000, 5)});
    for (int i = 1; i <= 3; ++i) ctrl->CreateProp_(data->CurPlayMusicScore()->at(static_cast<size_t>(i - 1)));
    data->OnChangeGameCombeNum(9);
    Begin();
    host->RunFrames(79);  // x = -5.8
    EXPECT_EQ(Props().size(), 3u);
    EXPECT_EQ(data->GameCombeNum(), 9);
    host->RunFrames(2);
    EXPECT_TRUE(Props().empty());
    EXPECT_EQ(data->GameCombeNum(), 0) << "a missed note";
    EXPECT_EQ(data->GameCupNum(), 1) << "a passed cup still counts";
    EXPECT_EQ(data->GameTotalScoreNum(), 0);
}

// After six chart rows the ending adds five platforms whose ids carry on from the chart's, so 8 is
// the second of them. One touch there makes the note, cup, gold and key react as if each had been
// touched: 5 + 50 + 50 points, one cup, one gold, one key. The six left are the chart's own
// platform and the five of the ending.
TEST_F(ContactTest, TouchingAnEndingPlatformMakesEveryPropOnTheRoadReact) {
    BuildLevel({Row(1, T(NT::CommonNote), 1000), Row(2, T(NT::Cup), 1500), Row(3, T(NT::Gold), 2000),
                Row(4, T(NT::Keys), 2500), Row(5, T(NT::RedObstacles), 3000),
                Row(6, T(NT::DivingPlatform), 3500, 3, 0, 0, 4500)});
    ASSERT_EQ(Props().size(), 11u) << "six rows and the ending";
    EventManager::OnPropCollidedNotify.BroadCastEvent(8);  // the ending platform on lane 2
    EXPECT_EQ(data->GameTotalScoreNum(), 5 + 50 + 50);
    EXPECT_EQ(data->GameCupNum(), 1);
    EXPECT_EQ(data->GoldNum(), 1);
    EXPECT_EQ(PlayerDataMgr::Instance()->HasKeysNum(), 1);
    EXPECT_EQ(rec.noteCollided, 1);
    const auto left = Props();
    EXPECT_EQ(left.size(), 6u) << "the platforms stay";
    for (PropEntity* p : left) {
        EXPECT_EQ(p->NoteType(), NT::DivingPlatform);
        EXPECT_TRUE(p->m_IsCollision) << "and ask for no more tests";
    }
    const int cups = data->GameCupNum();
    // Putting away an untouched cup counts it, as the test above shows, so clearing the road is
    // where a touched cup could be counted a second time.
    ctrl->OnDestroyObj({});
    EXPECT_EQ(data->GameCupNum(), cups) << "touched cups do not count again";
}

// The timer is in seconds and rows are in milliseconds, so at 30 s the window closes at 33000. The
// door due exactly then is cleared and the note at 33100 stays. Row 1, already due at 29000, goes
// too: the window has no lower end.
TEST_F(ContactTest, AReviveClearsWhatIsDueWithinThreeSecondsButKeepsCupsKeysAndTheEnding) {
    root->GameTimer = 30.0f;
    std::vector<MusicScore> rows = {
        Row(1, T(NT::CommonNote), 29000),    Row(2, T(NT::RedObstacles), 31000),
        Row(3, T(NT::SpeedUp), 33000, 3, 5), Row(4, T(NT::Gold), 32000),
        Row(5, T(NT::Cup), 31000),           Row(6, T(NT::Keys), 32000),
        Row(7, T(NT::CommonNote), 33100),    Row(8, T(NT::DivingPlatform), 32000, 3, 0, 0, 34000),
        Row(9, T(NT::RedObstacles), 36000),
    };
    SetChart(rows);
    for (const MusicScore& r : rows) ctrl->CreateProp_(r);
    // Due inside the window like the platform in row 8, but its id lies past the chart's last row,
    // as the ending's ids do, so it has to survive.
    MusicScore ending = Row(10, T(NT::DivingPlatform), 31000, 1, 0, 0, 40000);
    ctrl->CreateProp_(ending);
    ASSERT_EQ(Props().size(), 10u);
    EventManager::OnReviveNotify.BroadCastEvent();
    std::vector<int> left;
    for (PropEntity* p : Props()) left.push_back(p->Id);
    // Props come back in scene order, which pooling can make differ from id order, so the ids are
    // sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<int>{5, 6, 7, 9, 10}));
}

}  // namespace
}  // namespace CarGame::testing_props
