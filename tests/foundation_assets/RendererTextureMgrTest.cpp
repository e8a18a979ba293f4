// The shared car-preview render texture: its sizes, its replacement and its release.
#include <gtest/gtest.h>

#include <memory>

#include "engine/host/HeadlessHost.h"
#include "foundation/GameScene.h"
#include "foundation/RendererTextureMgr.h"

namespace CarGame {
namespace {

class RendererTextureMgrTest : public ::testing::Test {
protected:
    // The host is a member, so it is built before SetUp and destroyed after TearDown. The scene is
    // therefore alive for as long as it is installed.
    void SetUp() override { GameScene::Install(&m_Host.GetScene()); }
    void TearDown() override { GameScene::Install(nullptr); }
    engine::HeadlessHost m_Host;
};

TEST_F(RendererTextureMgrTest, MakesARenderTextureOfTheAskedSize) {
    RendererTextureMgr* mgr = RendererTextureMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    // No texture exists until a size has been asked for.
    EXPECT_EQ(mgr->OnGetRt(), nullptr);

    struct Size {
        int width, height;
    } sizes[] = {{1024, 640}, {512, 320}};
    // A weak pointer watches the old texture without keeping it alive. On the first pass it is
    // empty and counts as expired, so the replacement is really tested on the second, once rt of
    // the first pass has gone out of scope.
    std::weak_ptr<engine::Texture> previous;
    for (const Size& s : sizes) {
        mgr->OnCreateRt(s.width, s.height);
        std::shared_ptr<engine::Texture> rt = mgr->OnGetRt();
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->width, s.width);
        EXPECT_EQ(rt->height, s.height);
        EXPECT_TRUE(rt->isRenderTexture);
        EXPECT_EQ(rt->depthBits, 8);
        EXPECT_TRUE(rt->pixels.empty()) << "the renderer fills it; headless runs have none";
        EXPECT_EQ(mgr->OnGetRt(), rt);
        EXPECT_TRUE(previous.expired()) << "a new texture replaces the old one";
        previous = rt;
    }
}

TEST_F(RendererTextureMgrTest, ASizeThatIsNotPositiveLeavesNone) {
    RendererTextureMgr* mgr = RendererTextureMgr::Instance();
    // Each pass first makes a valid texture, so the null result shows that a refused size also
    // drops the texture held before. One bad dimension is enough.
    for (auto [w, h] : {std::pair{0, 320}, std::pair{512, -1}}) {
        mgr->OnCreateRt(1024, 640);
        testing::internal::CaptureStdout();
        mgr->OnCreateRt(w, h);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("渲染纹理尺寸无效"), std::string::npos);
        EXPECT_EQ(mgr->OnGetRt(), nullptr) << w << "x" << h;
    }
}

TEST_F(RendererTextureMgrTest, TheTextureIsReleasedWhenTheHolderIsDestroyed) {
    RendererTextureMgr* mgr = RendererTextureMgr::Instance();
    mgr->OnCreateRt(1024, 640);
    std::weak_ptr<engine::Texture> rt = mgr->OnGetRt();
    // Destroy is carried out by the frame that follows. After it mgr dangles, so the remaining
    // checks use the weak pointer and static members.
    m_Host.GetScene().Destroy(&mgr->GetGameObject());
    m_Host.RunFrame();
    EXPECT_TRUE(rt.expired());
    EXPECT_TRUE(RendererTextureMgr::Destory) << "the base handler ran after the release";
    // Once destroyed, the holder is not created again, even though the scene is still installed.
    EXPECT_EQ(RendererTextureMgr::Instance(), nullptr);
}

}  // namespace
}  // namespace CarGame
