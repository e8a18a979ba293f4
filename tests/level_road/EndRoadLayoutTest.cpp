// The ending run-out's arithmetic and the scenery table's colour texts.
#include <gtest/gtest.h>

#include <array>

#include "game/road/HtmlColor.h"
#include "game/road/ending/EndRoadLayout.h"

namespace CarGame {
namespace {

// Four clearly different colours, so a piece that takes the wrong step's colour cannot match by
// accident.
const std::array<engine::Color, 4> kColors = {engine::Color(1, 0, 0), engine::Color(0, 1, 0),
                                              engine::Color(0, 0, 1), engine::Color(1, 1, 0)};

// With 11 pieces to a step, i / 11 is rounded to one decimal; the whole part picks the colour and
// the rest blends towards the next. Piece 10 gives 0.909, so 0.9 of the way from red to green. The
// text grows by 0.2 a piece: 1 + 0.2 * 40 is x9.0.
TEST(EndRoadLayoutTest, PiecesTakeTheirColourStepTextAndBoard) {
    struct Case {
        int i;
        engine::Color color;
        const char* text;
        const char* board;  // "" for none
    } cases[] = {
        {0, kColors[0], "x1.0", ""},
        {1, engine::Color::Lerp(kColors[0], kColors[1], 0.1f), "x1.2", ""},
        {5, engine::Color::Lerp(kColors[0], kColors[1], 0.5f), "x2.0", "x2.0"},  // 5/11 = 0.45 -> 0.5
        {10, engine::Color::Lerp(kColors[0], kColors[1], 0.9f), "x3.0", "x3.0"},
        {11, kColors[1], "x3.2", ""},
        {33, kColors[3], "x7.6", ""},  // the last step
        {40, kColors[3], "x9.0", "x9.0"},
        {44, kColors[3], "x9.8", ""},  // step 4: beyond the list, its last colour
        {45, kColors[3], "", ""},      // the last piece
    };
    for (const Case& c : cases) {
        const EndRoadLayout::Piece p = EndRoadLayout::Describe(c.i, 46, 11, kColors);
        EXPECT_TRUE(p.styled) << c.i;
        EXPECT_EQ(p.color, c.color) << c.i;
        EXPECT_EQ(EndRoadLayout::View(p.text), c.text) << c.i;
        EXPECT_EQ(p.hasBoard, *c.board != '\0') << c.i;
        EXPECT_EQ(EndRoadLayout::View(p.boardText), c.board) << c.i;
    }
}

TEST(EndRoadLayoutTest, BoardsStandAtEveryFifthPieceButTheEnds) {
    int boards = 0;
    for (int i = 0; i < 46; ++i)
        if (EndRoadLayout::Describe(i, 46, 11, kColors).hasBoard) {
            EXPECT_EQ(i % 5, 0);
            ++boards;
        }
    // Of 46 pieces, 0 to 45, ten are multiples of five; the first and the last carry no board,
    // which leaves eight.
    EXPECT_EQ(boards, 8);
}

TEST(EndRoadLayoutTest, PiecesBeyondTenStepsOrWithoutColoursStayPlainWhite) {
    // Two steps of one piece each: piece 10 is ten steps in.
    const EndRoadLayout::Piece far = EndRoadLayout::Describe(10, 46, 1, kColors);
    EXPECT_FALSE(far.styled);
    EXPECT_EQ(far.color, engine::Color::White());
    EXPECT_EQ(EndRoadLayout::View(far.text), "");
    EXPECT_FALSE(far.hasBoard);
    // 9.96 rounds to 10.0: also beyond.
    EXPECT_FALSE(EndRoadLayout::Describe(249, 250, 25, kColors).styled);
    // Piece 9 is nine steps in, past the four colours but below the limit of ten, so it is still
    // styled.
    EXPECT_TRUE(EndRoadLayout::Describe(9, 46, 1, kColors).styled);
    // No colours and zero pieces to a step must give a plain piece, not a division by zero or a
    // read from an empty list.
    EXPECT_FALSE(EndRoadLayout::Describe(3, 46, 0, {}).styled) << "an empty colour list";
}

TEST(HtmlColorTest, ParsesTheTablesColourTexts) {
    // Six digits mean full opacity; a fourth pair gives the alpha, and lower-case digits are
    // accepted.
    EXPECT_EQ(HtmlColor::TryParse("#3B6EA8"),
              engine::Color(0x3B / 255.0f, 0x6E / 255.0f, 0xA8 / 255.0f, 1.0f));
    EXPECT_EQ(HtmlColor::TryParse("#ff000080"), engine::Color(1.0f, 0.0f, 0.0f, 0x80 / 255.0f));
    // The cases are empty, no hash sign, five digits, a digit that is not hexadecimal, seven
    // digits, and a colour name.
    for (const char* bad : {"", "3B6EA8", "#3B6EA", "#3B6EAG", "#3B6EA8F", "red"})
        EXPECT_FALSE(HtmlColor::TryParse(bad).has_value()) << bad;
}

}  // namespace
}  // namespace CarGame
