// The ending road's smashable boards and the pooled one-shot effects.
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "foundation/TimeMgr.h"
#include "game/props/BrokenEntity.h"
#include "game/props/FxEntity.h"
#include "level_props/PropsFixture.h"

namespace CarGame::testing_props {
namespace {

// Runs boards through a real pool: the template is pooled under kBrokenBoardName, TakeBoard draws
// one, places it and starts it, and the host's frames then move it, break it and put it away. The
// tests read the board's own fields and what the recorder heard. A frame lasts 0.02 s, which turns
// the frame counts below into seconds and distances.
class BoardsTest : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        // Two boards, so the reuse test can empty the pool and be sure of meeting the earlier one
        // again.
        ObjectPoolMgr::Instance()->CreatePool(PropTemplates::MakeBrokenBoard(), 2);
        TimeMgr::Instance();
    }
    // Detaches the pooled object before setting its position, then calls OnInit, which has to
    // clear what an earlier use left behind, such as m_IsBool. Returns null when the pool hands
    // out nothing.
    BrokenEntity* TakeBoard(float x) {
        engine::GameObject* obj =
            ObjectPoolMgr::Instance()->GetObjectFromPool(PropTemplates::kBrokenBoardName);
        if (obj == nullptr) return nullptr;
        obj->GetTransform().SetParent(nullptr, false);
        obj->GetTransform().SetPosition({x, 0.0f, 0.0f});
        auto* board = obj->GetComponent<BrokenEntity>();
        board->OnInit(nullptr);
        return board;
    }
};

TEST_F(BoardsTest, ABoardBreaksOnceWhenItReachesTheCarAndIsPutAwayShortlyAfter) {
    BrokenEntity* board = TakeBoard(3.0f);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->m_Text, nullptr);
    ASSERT_NE(board->m_Animtor, nullptr);
    EXPECT_FALSE(board->m_Animtor->IsEnabled()) << "still until smashed";
    EXPECT_EQ(board->m_Animtor->GetCurrentAnimatorStateInfo().shortNameHash,
              engine::Animator::StringToHash(BrokenEntity::kEmptyAnim));
    board->OnSetText("x3");
    EXPECT_EQ(board->m_Text->text, "x3");

    // The offset doubles the fixture's 10 units a second, so the board covers 0.4 a frame: 3.0,
    // 2.6, 2.2, 1.8, 1.4. The break has to fall between the last two.
    data->OnChangeEndingSpeedOffset(2.0f);  // 20 units a second on the ending road
    Begin();
    host->RunFrames(3);  // x = 1.8
    EXPECT_EQ(rec.booms, 0);
    host->RunFrames(1);  // x = 1.4
    EXPECT_EQ(rec.booms, 1);
    EXPECT_TRUE(board->m_IsBool);
    EXPECT_EQ(board->m_Text->text, "");
    EXPECT_TRUE(board->m_Animtor->IsEnabled());
    EXPECT_EQ(board->m_Animtor->GetCurrentAnimatorStateInfo().shortNameHash,
              engine::Animator::StringToHash(BrokenEntity::kBoomAnim));
    EXPECT_EQ(rec.sounds, std::vector<int>{static_cast<int>(GlobalEnum::EffectAudioType::Boom)});
    // A second call on a broken board must do nothing, or the boom event would be announced twice.
    board->Boom();
    host->RunFrames(5);
    EXPECT_EQ(rec.booms, 1) << "once only";
    // With the five frames above this is 0.54 s after the break, just short of the delay; four
    // more make 0.62 s.
    host->RunFrames(22);
    EXPECT_TRUE(board->GetGameObject().ActiveSelf());
    host->RunFrames(4);
    EXPECT_FALSE(board->GetGameObject().ActiveSelf()) << "0.6 seconds after breaking";
}

TEST_F(BoardsTest, AnOldTimerDoesNotPutAwayAReusedBoard) {
    BrokenEntity* board = TakeBoard(1.0f);
    board->Boom();
    board->DestroyObj();  // torn down before its timer ran
    BrokenEntity* again = TakeBoard(10.0f);
    // The pool may hand its two boards out in either order, so both are taken to be sure the
    // returned one is among them.
    BrokenEntity* other = TakeBoard(10.0f);
    ASSERT_TRUE(again == board || other == board);
    // 60 frames are 1.2 s, twice the put-away delay, so a timer left over from the first use would
    // have fired by now.
    host->RunFrames(60);  // no run: the boards stand
    EXPECT_TRUE(board->GetGameObject().ActiveSelf());
    EXPECT_FALSE(board->m_IsBool);
}

TEST_F(BoardsTest, ABoardFarBehindIsPutAway) {
    BrokenEntity* board = TakeBoard(-19.95f);
    board->m_IsBool = true;  // already smashed, its put-away not yet due
    Begin();
    host->RunFrames(2);
    EXPECT_FALSE(board->GetGameObject().ActiveSelf());
}

TEST_F(BoardsTest, AnEffectPlaysWhereAskedAndReturnsToItsPoolWhenDone) {
    engine::Prefab fx{"TestFx", [](engine::GameObject& root) {
                          auto* ps = root.AddComponent<engine::ParticleSystem>();
                          // One burst of five particles living 0.1 s, without loop or steady
                          // emission, is over after about 0.2 s, or ten frames.
                          ps->main.duration = 0.1f;
                          ps->main.loop = false;
                          ps->main.startLifetime = 0.1f;
                          ps->main.maxParticles = 10;
                          ps->emission.rateOverTime = 0.0f;
                          ps->emission.bursts.push_back({});
                          ps->emission.bursts.back().count = 5;
                          root.AddComponent<FxEntity>();
                      }};
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    pools->CreatePool(fx, 1);
    host->RunFrames(30);
    EXPECT_TRUE(pools->IsContains("TestFx", 0)) << "a waiting effect does not play itself";
    engine::GameObject* obj = pools->GetObjectFromPool("TestFx");
    auto* entity = obj->GetComponent<FxEntity>();
    entity->OnInit({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(obj->GetTransform().GetPosition(), (engine::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(entity->m_Par->IsPlaying());
    host->RunFrames(3);
    EXPECT_GT(entity->m_Par->GetParticleCount(), 0);
    host->RunFrames(20);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_TRUE(pools->IsContains("TestFx", 0));
    // Reused, it plays again from the start.
    obj = pools->GetObjectFromPool("TestFx");
    obj->GetComponent<FxEntity>()->OnInit({0.0f, 0.0f, 0.0f});
    host->RunFrames(25);
    EXPECT_FALSE(obj->ActiveSelf());
}

}  // namespace
}  // namespace CarGame::testing_props
