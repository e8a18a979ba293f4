// The UI renderer against small canvases built in code, read back pixel by pixel. The
// screen is 64 x 64 pixels and canvas units are pixels, so rectangles land exactly.
#include <memory>

#include "SceneFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine_ui/UiTestHelpers.h"

namespace engine_gl_test {
namespace {

using engine::GameObject;
using engine::Image;

constexpr Color kRed{1, 0, 0};
constexpr Color kGreen{0, 1, 0};
constexpr Color kBlue{0, 0, 1};
constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{1, 1, 1};

// Canvas positions count up from the bottom, while a Frame's rows count down from the top. Canvas
// row y is therefore frame row 63 - y on the 64-pixel screen, which is why the probes below
// subtract from 63.
class UiTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the code below would go on to build a scene for a test that is not going to run.
        if (IsSkipped()) return;
        // A black background makes "nothing drawn here" a colour the tests can probe and count.
        AddCamera(kBlack);
        canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    }
    // An image of a colour with its bottom-left corner at (x, y), counted from the bottom.
    Image* AddImage(GameObject* parent, float x, float y, float w, float h, const Color& c) {
        Image* image = uitest::MakeImage(scene, parent, "Image", x, y, w, h)->GetComponent<Image>();
        image->color = c;
        return image;
    }
    // Pixels of colour c inside the rectangle given from the bottom-left corner.
    static int CountBottomUp(const Frame& f, int x, int y, int w, int h, const Color& c, int tol = 3) {
        // Count takes its right and bottom bounds as exclusive. For y = 16, h = 10 on a 64-row
        // frame this gives rows 38 up to but not including 48.
        return f.Count(x, f.height - (y + h), x + w, f.height - y, c, tol);
    }

    // Null until SetUp has run without a skip. Tests hang their graphics under it, at sorting
    // order 0.
    GameObject* canvas = nullptr;
};

// Mean x of the pixels with red lit, or -1 when there are none.
float InkCentreX(const Frame& f) {
    double sum = 0;
    int n = 0;
    // Testing the red channel alone lets one helper serve both red images and white text.
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.At(x, y)[0] > 128) sum += x, ++n;
    // With -1 for an empty frame, a check that the ink lies right of some column fails when
    // nothing was drawn. A check that it lies left of a column would pass, so that needs a
    // separate count of lit pixels.
    return n > 0 ? static_cast<float>(sum / n) : -1.0f;
}

TEST_F(UiTest, ImageCoversExactlyItsRectangle) {
    AddImage(canvas, 8, 16, 20, 10, kRed);
    const Frame f = Draw();
    // The two counts work together: 20 x 10 = 200 red pixels inside means no edge pixel is missing
    // or blended, and the same 200 over the whole screen means none spilled out.
    EXPECT_EQ(CountBottomUp(f, 8, 16, 20, 10, kRed), 200);
    EXPECT_EQ(f.Count(0, 0, 64, 64, kRed), 200) << "nothing drawn outside the rectangle";
    EXPECT_TRUE(f.Is(5, 5, kBlack));
}

TEST_F(UiTest, AlphaGroupsInactiveObjectsAndDisabledGraphicsDecideWhatShows) {
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        // Each receives a fresh opaque red image and changes one thing about it.
        void (*change)(Image&);
        Color expected;
    } cases[] = {
        {"opaque", [](Image&) {}, kRed},
        {"colour alpha", [](Image& i) { i.color.a = 0.5f; }, {0.5f, 0, 0}},
        {"canvas group alpha",
         [](Image& i) { i.GetGameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f; },
         {0.5f, 0, 0}},
        {"inactive object", [](Image& i) { i.GetGameObject().SetActive(false); }, kBlack},
        {"disabled graphic", [](Image& i) { i.SetEnabled(false); }, kBlack},
    };
    for (const Case& c : cases) {
        Image* image = AddImage(canvas, 0, 0, 64, 64, kRed);
        c.change(*image);
        const Frame f = Draw();
        // Half-transparent red over the black background comes to half red. The tolerance of 4
        // absorbs rounding in the blend.
        EXPECT_TRUE(f.Is(32, 32, c.expected, 4)) << c.what << ": " << Describe(f, 32, 32);
        // The image must go before the next case. A red one left behind would still cover the
        // screen and show through where the inactive and disabled cases expect black.
        scene.DestroyImmediate(&image->GetGameObject());
    }
}

TEST_F(UiTest, FilledImageShowsItsShareFromItsOrigin) {
    using engine::FillMethod;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        // Offsets within the 32 x 32 image: the first pair must be red and the second black at
        // half fill. Together they tell which side filled, which a pixel count alone could not.
        int filledX, filledY, emptyX, emptyY;  // probes from the bottom-left corner of the image
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 4, 16, 28, 16},
        {FillMethod::Horizontal, 1, true, 28, 16, 4, 16},
        {FillMethod::Vertical, 0, true, 16, 4, 16, 28},
        {FillMethod::Vertical, 1, true, 16, 28, 16, 4},
        // From the bottom, clockwise: through the left side to the top.
        {FillMethod::Radial360, 0, true, 4, 16, 28, 16},
        {FillMethod::Radial360, 0, false, 28, 16, 4, 16},
        // From the bottom-left corner: clockwise starts at the left edge, so the top-left
        // triangle fills first.
        {FillMethod::Radial90, 0, true, 4, 28, 28, 4},
        {FillMethod::Radial180, 0, true, 4, 4, 28, 4},
    };
    for (const Case& c : cases) {
        Image* image = AddImage(canvas, 16, 16, 32, 32, kRed);
        image->type = engine::ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        // Half fill covers half of a square for each method listed, whether it cuts straight
        // across or sweeps an angle, so a single expected area of 32 x 32 / 2 = 512 pixels serves
        // the whole table.
        image->fillAmount = 0.5f;
        const Frame f = Draw();
        // The wide colour tolerance counts most partly covered pixels along a slanted edge as red,
        // and the allowance of 40 pixels below takes up the rest.
        const int filled = CountBottomUp(f, 16, 16, 32, 32, kRed, 100);
        const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                                 std::to_string(c.origin) + (c.clockwise ? " cw" : " ccw");
        EXPECT_NEAR(filled, 512, 40) << what;
        // The image starts at (16, 16), so the probe (4, 16) is screen column 20 and row 32 from
        // the bottom, which is frame row 63 - 32 = 31.
        EXPECT_TRUE(f.Is(16 + c.filledX, 63 - (16 + c.filledY), kRed)) << what;
        EXPECT_TRUE(f.Is(16 + c.emptyX, 63 - (16 + c.emptyY), kBlack)) << what;
        // Zero is checked apart from small amounts because it must leave no sliver at all,
        // anywhere on the screen.
        image->fillAmount = 0.0f;
        EXPECT_EQ(Draw().Count(0, 0, 64, 64, kRed, 100), 0) << what << " at 0";
        scene.DestroyImmediate(&image->GetGameObject());
    }
}

// An 8 x 8 picture: a 2-pixel red frame corner, green edges, blue middle.
std::shared_ptr<engine::Sprite> FramedSprite() {
    auto tex = std::make_shared<engine::Texture>();
    tex->width = tex->height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Columns and rows 0, 1, 6 and 7 are edges. A pixel on both kinds is a corner, on one
            // kind a side, on neither the 4 x 4 middle. The pattern is the same upside down, so
            // the order of the rows does not matter to tests using it.
            const bool edgeX = x < 2 || x >= 6, edgeY = y < 2 || y >= 6;
            const Color c = edgeX && edgeY ? kRed : edgeX || edgeY ? kGreen : kBlue;
            tex->pixels.insert(tex->pixels.end(), {uint8_t(c.r * 255), uint8_t(c.g * 255), uint8_t(c.b * 255), 255});
        }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = tex;
    sprite->width = sprite->height = 8;
    // The border equals the width of the red corners, so the slices are cut exactly where the
    // colours change.
    sprite->border = {2, 2, 2, 2};
    return sprite;
}

TEST_F(UiTest, SlicedImageKeepsItsCornersAndStretchesItsMiddle) {
    // White as the image's colour lets the sprite's own colours reach the screen unchanged.
    Image* image = AddImage(canvas, 0, 0, 32, 32, kWhite);
    image->sprite = FramedSprite();
    image->type = engine::ImageType::Sliced;
    Frame f = Draw();
    // Corners stay 2 pixels wide; 3 pixels in is already the middle.
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {30, 30}, {0, 31}, {31, 0}})
        EXPECT_TRUE(f.Is(x, 63 - y, kRed)) << Describe(f, x, 63 - y);
    // Column 16, one row up, lies in the bottom border but between the corners: the green side is
    // stretched along its length while staying 2 pixels thick. The next probe checks the same for
    // the left side.
    EXPECT_TRUE(f.Is(16, 63 - 1, kGreen)) << Describe(f, 16, 62);
    EXPECT_TRUE(f.Is(1, 63 - 16, kGreen));
    EXPECT_TRUE(f.Is(5, 63 - 5, kBlue)) << Describe(f, 5, 58);
    EXPECT_TRUE(f.Is(16, 63 - 16, kBlue));

    image->type = engine::ImageType::Simple;  // the corner stretches with the picture
    f = Draw();
    // Drawn whole, the 8-pixel picture is enlarged four times, so its 2-pixel corner covers 8
    // pixels. Pixel 5 falls in texel 5 / 4 = 1, still red, where the sliced image was already
    // blue.
    EXPECT_TRUE(f.Is(5, 63 - 5, kRed)) << Describe(f, 5, 58);
}

TEST_F(UiTest, RectMaskClipsItsChildren) {
    GameObject* mask = uitest::MakeRect(scene, canvas, "Mask", 0, 0, 32, 64);
    mask->AddComponent<engine::RectMask2D>();
    // The child is twice as wide as its mask, so exactly its left half, 32 x 64 pixels, may
    // remain.
    AddImage(mask, 0, 0, 64, 64, kRed);
    const Frame f = Draw();
    EXPECT_EQ(f.Count(0, 0, 32, 64, kRed), 32 * 64);
    EXPECT_EQ(f.Count(32, 0, 64, 64, kRed), 0);
}

TEST_F(UiTest, HigherSortingOrderDrawsOnTop) {
    GameObject* second = uitest::MakeCanvas(scene, "Second", 1);
    AddImage(canvas, 0, 0, 64, 64, kRed);
    AddImage(second, 0, 0, 64, 64, kGreen);
    EXPECT_TRUE(Draw().Is(32, 32, kGreen));
    // Moving the second canvas below the first rules out creation order as the reason it was on
    // top: the objects stay the same and only the number changes.
    second->GetComponent<engine::Canvas>()->sortingOrder = -1;
    EXPECT_TRUE(Draw().Is(32, 32, kRed));
}

TEST_F(UiTest, CameraCanvasShowsOnlyWhileItsCameraSeesItsLayer) {
    engine::Camera* uiCamera = AddCamera(kBlack, "UICamera");
    // Clearing depth alone keeps this camera from painting a background of its own over what has
    // been drawn.
    uiCamera->clearFlags = engine::CameraClearFlags::Depth;
    uiCamera->cullingMask = engine::Camera::LayerBit(8);
    auto* c = canvas->GetComponent<engine::Canvas>();
    c->renderMode = engine::RenderMode::ScreenSpaceCamera;
    c->worldCamera = uiCamera;
    AddImage(canvas, 0, 0, 64, 64, kRed);
    // Layer 8 is the one bit in the camera's mask. Moving the same canvas to layer 9 takes it out
    // of the mask, so it vanishes although it stays active and enabled.
    canvas->SetLayer(8);
    EXPECT_TRUE(Draw().Is(32, 32, kRed));
    canvas->SetLayer(9);  // how the game parks a closed panel
    EXPECT_TRUE(Draw().Is(32, 32, kBlack));
}

// A world canvas one unit square (100 x 100 units at a scale of 0.01), filled red,
// standing in front of the camera.
TEST_F(UiTest, WorldCanvasStandsInTheSceneAndNearerGeometryHidesIt) {
    GameObject* world = scene.CreateGameObject("Label");
    world->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    world->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    // 100 units at a scale of 0.01 make a side of one scene unit, so the size on screen depends on
    // the distance to the camera and not on the window's pixels.
    world->AddComponent<engine::RectTransform>()->sizeDelta = {100.0f, 100.0f};
    world->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    AddImage(world, 0, 0, 100, 100, kRed);

    Frame f = Draw();
    EXPECT_TRUE(f.Is(32, 32, kRed)) << Describe(f, 32, 32);
    EXPECT_TRUE(f.Is(2, 2, kBlack)) << "it has the size the camera sees: " << Describe(f, 2, 2);
    const int red = f.Count(0, 0, 64, 64, kRed);
    // The bounds are loose on purpose of the projection: enough red to be a real square, yet under
    // half the screen, so it cannot have been drawn as a full-screen overlay.
    EXPECT_GT(red, 100);
    EXPECT_LT(red, 64 * 64 / 2);

    // Turned and moved like any object: half a turn about y shows its back at the same place.
    world->GetTransform().SetPosition({1.2f, 0.0f, 4.0f});
    f = Draw();
    EXPECT_TRUE(f.Is(32, 32, kBlack));
    // The mean column shows that the canvas moved to the right and was not merely lost, since an
    // empty frame would give -1.
    EXPECT_GT(InkCentreX(f), 40.0f);
    world->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    // Seen from behind, the canvas must still be drawn; if back faces were dropped the frame would
    // be empty and the result -1.
    EXPECT_GT(InkCentreX(Draw()), 40.0f);
    world->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    world->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});

    // A cube nearer the camera hides it; one behind it does not.
    engine::MeshRenderer* cube = AddMesh(engine::MeshPrimitives::Cube(), {0, 0, 2.5f}, kGreen);
    // The cube at depth 2.5 stands before the canvas at 4. Moved to 6 below, it falls behind, so
    // the depth test must decide in both directions.
    EXPECT_TRUE(Draw().Is(32, 32, kGreen));
    cube->GetGameObject().GetTransform().SetPosition({0, 0, 6.0f});
    EXPECT_TRUE(Draw().Is(32, 32, kRed));

    // Only a camera that sees its layer draws it.
    world->SetLayer(5);
    // The main camera keeps layer 0, where the cube is, and loses layer 5, where the canvas now
    // is. The green cube showing through proves that the canvas alone was left out.
    scene.Find("Camera")->GetComponent<engine::Camera>()->cullingMask = engine::Camera::LayerBit(0);
    EXPECT_TRUE(Draw().Is(32, 32, kGreen)) << "the cube behind shows";
}

// A car preview nobody draws or shows (its panel closed while a song plays) gives its
// framebuffer back after a while, and draws and shows again when its panel returns.
TEST_F(UiTest, AnUnusedRenderTextureGivesItsFramebufferBackUntilNextUsed) {
    auto rt = std::make_shared<engine::Texture>();
    rt->width = rt->height = 32;
    rt->isRenderTexture = true;
    engine::Camera* preview = AddCamera(kGreen, "Preview");
    preview->targetTexture = rt;
    // The lower depth has the preview drawn before the main camera, so the texture holds this
    // frame's picture by the time the canvas shows it.
    preview->depth = -1.0f;
    preview->cullingMask = engine::Camera::LayerBit(3);
    AddMesh(engine::MeshPrimitives::Cube(), {0, 0, 5}, kRed)->GetGameObject().SetLayer(3);
    // The cube is on layer 3, which the main camera no longer sees, so red on the screen can only
    // have come through the render texture.
    scene.Find("Camera")->GetComponent<engine::Camera>()->cullingMask = engine::Camera::LayerBit(0);
    engine::GameObject* panel = uitest::MakeRect(scene, canvas, "Preview", 0, 0, 64, 64);
    panel->AddComponent<engine::RawImage>()->texture = rt;
    EXPECT_TRUE(Draw().Is(32, 32, kRed));
    EXPECT_EQ(textures->GetLiveRenderTargetCount(), 1u);

    panel->SetActive(false);
    // Both uses have to stop: the panel that shows the texture and the camera that draws into it.
    preview->GetGameObject().SetActive(false);
    // This pins the exact limit: after kIdleRenderTargetFrames unused frames the framebuffer is
    // still there, and the one further Draw below releases it.
    for (int i = 0; i < engine::GlTextureCache::kIdleRenderTargetFrames; ++i) Draw();
    EXPECT_EQ(textures->GetLiveRenderTargetCount(), 1u) << "kept while it may come back soon";
    Draw();
    EXPECT_EQ(textures->GetLiveRenderTargetCount(), 0u);

    panel->SetActive(true);
    preview->GetGameObject().SetActive(true);
    const Frame f = Draw();
    EXPECT_TRUE(f.Is(32, 32, kRed)) << "drawn into again before it is shown: " << Describe(f, 32, 32);
    // The corner shows the preview camera's background, so the new framebuffer was cleared and
    // drawn in full, not just where the cube stands.
    EXPECT_TRUE(f.Is(2, 2, kGreen)) << Describe(f, 2, 2);
    EXPECT_EQ(textures->GetLiveRenderTargetCount(), 1u);
}

TEST_F(UiTest, RenderTextureOfACameraShowsInARawImage) {
    auto rt = std::make_shared<engine::Texture>();
    rt->width = rt->height = 32;
    rt->isRenderTexture = true;
    engine::Camera* preview = AddCamera(kGreen, "Preview");
    preview->targetTexture = rt;
    preview->depth = -1.0f;
    preview->cullingMask = engine::Camera::LayerBit(3);
    AddMesh(engine::MeshPrimitives::Cube(), {0, 0, 5}, kRed)->GetGameObject().SetLayer(3);
    // The main camera does not see the cube: only the preview image can show it.
    scene.Find("Camera")->GetComponent<engine::Camera>()->cullingMask = engine::Camera::LayerBit(0);

    auto* raw = uitest::MakeRect(scene, canvas, "Preview", 0, 0, 64, 64)->AddComponent<engine::RawImage>();
    raw->texture = rt;
    const Frame f = Draw();
    // The 32-pixel texture is stretched over the 64-pixel panel: the cube in its centre, the
    // preview camera's green background in its corner.
    EXPECT_TRUE(f.Is(32, 32, kRed)) << Describe(f, 32, 32);
    EXPECT_TRUE(f.Is(2, 2, kGreen)) << Describe(f, 2, 2);
    // Upright: a half-height uv window from the bottom shows the texture's lower half.
    raw->uvRect = {0.0f, 0.0f, 1.0f, 0.25f};
    // The window now spans v from 0 to 0.25 over the full panel, so the screen's centre samples v
    // = 0.125, about row 4 of 32, which lies below the cube.
    EXPECT_TRUE(Draw().Is(32, 32, kGreen));
}

engine::Text* AddText(engine::Scene& scene, GameObject* parent, float x, float y, float w, float h,
                      engine::TextAnchor alignment) {
    auto* text = uitest::MakeRect(scene, parent, "Text", x, y, w, h)->AddComponent<engine::Text>();
    text->text = "Hi";
    text->fontSize = 16;
    text->color = kWhite;
    text->alignment = alignment;
    return text;
}

TEST_F(UiTest, TextDrawsInsideItsRectangleWhereItIsAligned) {
    engine::Text* text = AddText(scene, canvas, 4, 20, 56, 24, engine::TextAnchor::MiddleLeft);
    Frame f = Draw();
    // The rectangle spans 20 to 44 from the bottom, which on a 64-row frame is again rows 20 to 44
    // from the top. That leaves two bands of 20 rows, checked below to be black.
    const int inside = f.Count(4, 64 - 44, 60, 64 - 20, kWhite, 60);
    EXPECT_GT(inside, 20) << "text pixels inside its rectangle";
    EXPECT_EQ(f.Count(0, 0, 64, 64 - 44, kBlack, 10) + f.Count(0, 64 - 20, 64, 64, kBlack, 10), 64 * 20 + 64 * 20)
        << "nothing above or below the rectangle";
    const float left = InkCentreX(f);
    text->alignment = engine::TextAnchor::MiddleCenter;
    const float centre = InkCentreX(Draw());
    text->alignment = engine::TextAnchor::MiddleRight;
    const float right = InkCentreX(Draw());
    // This bound alone would accept the -1 of an empty frame; the count of text pixels above,
    // taken from the same frame, covers that case.
    EXPECT_LT(left, 20.0f);
    EXPECT_NEAR(centre, 32.0f, 4.0f);
    EXPECT_GT(right, 44.0f);
}

TEST_F(UiTest, TextWrapsAtItsRectangleWidthAndGlyphsAreBakedOnce) {
    engine::Text* text = AddText(scene, canvas, 0, 0, 64, 64, engine::TextAnchor::UpperLeft);
    // Eight words, about three to a 64-pixel line: the third line is well below row 36.
    text->text = "ab ab ab ab ab ab ab ab";
    const Frame f = Draw();
    EXPECT_GT(f.Count(0, 40, 64, 64, kWhite, 60), 5) << "wrapped onto a third line";
    text->text = "ab ab";
    // Two words fit on one line, so all 24 rows from 40 down must be black. This shows that the
    // ink found there before came from wrapping.
    EXPECT_EQ(Draw().Count(0, 40, 64, 64, kBlack, 10), 64 * 24) << "one line stays at the top";
    EXPECT_FALSE(ui->GetFont().IsDirty());
    // The bytes C3 A9 are the UTF-8 form of an accented e. A hex escape runs on through any hex
    // digits after it, and it ends here because t is not one; a letter from a to f would be
    // swallowed.
    text->text = "\xC3\xA9t\xC3\xA9";  // a character first seen now is baked and uploaded
    const Frame g = Draw();
    EXPECT_GT(g.Count(0, 0, 64, 64, kWhite, 60), 10);
    // The font is clean again after a single Draw, so a glyph baked during a frame is also
    // uploaded within it.
    EXPECT_FALSE(ui->GetFont().IsDirty());
}

TEST_F(UiTest, DisplayTextsDrawInTheBoldDisplayFont) {
    // This has to stop the test: without the display font such texts fall back to the default one,
    // and the comparison below would set a font against itself.
    ASSERT_TRUE(ui->GetDisplayFont().IsLoaded()) << "the display font's outlines are read";
    engine::Text* text = AddText(scene, canvas, 0, 0, 64, 64, engine::TextAnchor::MiddleCenter);
    text->text = "88";
    text->fontSize = 40;
    const int plain = Draw().Count(0, 0, 64, 64, kWhite, 100);
    text->font = engine::FontAtlas::kDisplayFontName;
    const int display = Draw().Count(0, 0, 64, 64, kWhite, 100);
    // Guards the ratio below, which would mean little if the plain text had left almost no ink.
    EXPECT_GT(plain, 20);
    EXPECT_GT(display, plain * 6 / 5) << "bolder strokes: more ink for the same figures";
    EXPECT_FALSE(ui->GetDisplayFont().IsDirty());
}

// An image that draws one triangle of its own: the lower-left half of its rectangle
// (pivot-relative units), or nothing at all.
class HalfImage : public Image {
public:
    bool empty = false;
    bool OnPopulateMesh(engine::VertexHelper& vh) override {
        // Returning true without adding vertices stands for a mesh that is empty, not for a
        // request to draw the usual rectangle.
        if (empty) return true;
        // With a centred pivot a 32 x 32 rectangle runs from -16 to 16 on both axes.
        const engine::Rect r = GetRectTransform()->GetRect();
        for (engine::Vector2 p : {engine::Vector2{r.x, r.y}, {r.x, r.YMax()}, {r.XMax(), r.y}})
            vh.AddVert({p.x, p.y, 0.0f}, color, {0.0f, 0.0f});
        // The indices follow the order of the AddVert calls, bottom-left, top-left, bottom-right,
        // and assume that the helper arrived empty.
        vh.AddTriangle(0, 1, 2);
        return true;
    }
};

TEST_F(UiTest, AGraphicsOwnMeshIsDrawnInsteadOfItsRectangle) {
    GameObject* go = uitest::MakeRect(scene, canvas, "Half", 16, 16, 32, 32);
    go->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};  // the mesh is pivot-relative
    // Centring the pivot would shift the rectangle, so its position moves to 16 + 32 / 2 = 32 on
    // both axes to keep it over 16 to 48.
    go->GetComponent<engine::RectTransform>()->anchoredPosition = {32, 32};
    HalfImage* half = go->AddComponent<HalfImage>();
    half->color = kRed;
    Frame f = Draw();
    // Four pixels in from the corner lies below the diagonal, as 4 + 4 < 32, while the next probe
    // at 28 lies beyond it, as 28 + 28 > 32.
    EXPECT_TRUE(f.Is(16 + 4, 63 - (16 + 4), kRed)) << Describe(f, 20, 43);
    EXPECT_TRUE(f.Is(16 + 28, 63 - (16 + 28), kBlack)) << "the other half is left: " << Describe(f, 44, 19);
    EXPECT_NEAR(CountBottomUp(f, 16, 16, 32, 32, kRed, 100), 32 * 32 / 2, 40);

    go->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    f = Draw();
    EXPECT_TRUE(f.Is(20, 43, {0.5f, 0, 0}, 4)) << "faded by its group: " << Describe(f, 20, 43);

    half->empty = true;
    // A fully black screen also rules out a fallback to the plain rectangle, which would show as
    // faded red.
    EXPECT_EQ(Draw().Count(0, 0, 64, 64, kBlack), 64 * 64) << "an empty mesh draws nothing";
}

TEST(UiRendererFont, MissingFontIsLoggedAndTextsAreSkipped) {
    // Declared first, the context is destroyed last, after the renderer and the texture cache that
    // work in it.
    GlContext ctx(32, 32);
    REQUIRE_GL(ctx);
    engine::GlTextureCache textures;
    engine::UiRenderer ui(textures);
    // The path is set before Init, which still succeeds without the font; the missing file shows
    // up in IsLoaded instead.
    ui.SetFontPath("/no/such/font.ttf");
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    EXPECT_FALSE(ui.GetFont().IsLoaded());
    engine::Scene scene;
    scene.GetScreen().SetSize(32, 32);
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    AddText(scene, canvas, 0, 0, 32, 32, engine::TextAnchor::MiddleCenter);
    ui.Render(scene, 32, 32);  // must not crash
    // The text is the one graphic in the scene, so a count of zero means it was skipped and not
    // drawn as blank quads.
    EXPECT_EQ(ui.GetLastDrawCount(), 0);
}

TEST(UiRendererFont, WithoutTheDisplayFontDisplayTextsUseTheDefaultOne) {
    GlContext ctx(32, 32);
    REQUIRE_GL(ctx);
    engine::GlTextureCache textures;
    engine::UiRenderer ui(textures);
    ui.SetDisplayFontPath("/no/such/font.otf");
    std::string error;
    ASSERT_TRUE(ui.Init(error)) << error;
    EXPECT_FALSE(ui.GetDisplayFont().IsLoaded());
    engine::Scene scene;
    scene.GetScreen().SetSize(32, 32);
    GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    AddText(scene, canvas, 0, 0, 32, 32, engine::TextAnchor::MiddleCenter)->font =
        engine::FontAtlas::kDisplayFontName;
    ui.Render(scene, 32, 32);
    // Again the text is the only graphic, so any draw at all means that the default font stood in
    // for the missing one.
    EXPECT_GT(ui.GetLastDrawCount(), 0);
}

}  // namespace
}  // namespace engine_gl_test
