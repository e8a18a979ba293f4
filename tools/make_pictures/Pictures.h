// The designs of the game's own pictures: car silhouettes, colour swatches, the level
// marks and the default song cover.
#pragma once

#include <string>
#include <vector>

#include <stb_truetype.h>

#include "Canvas.h"
#include "game/car/CarDesigns.h"

namespace makepictures {

constexpr int kCarWidth = 256, kCarHeight = 160;
constexpr int kSwatchSide = 128;
constexpr int kBadgeSide = 96;
constexpr int kCoverSide = 512;
constexpr int kBackdropWidth = 512, kBackdropHeight = 256;
constexpr int kIconSide = 128;
constexpr int kDigitWidth = 80, kDigitHeight = 128;

// The screens' marks, kIconSide square on a transparent background. White ones are tinted
// by the image's colour in the layouts; the others carry their own colours.
// EdgeGlow is a frame fading in from clear at the middle to white at the edges (the
// hit's flash, stretched over the screen); Glow a soft round light (behind a flying mark).
enum class Icon { Star, StarSlot, Heart, Key, Pause, Ring, Swipe, NewBadge, HotBadge, Coin, EdgeGlow, Glow };
Canvas DrawIcon(Icon icon);
// The bold display font the game shows its figures in (League Spartan Bold).
struct DisplayFont {
    static constexpr const char* kPath = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    // Reads and parses the font file; false with the reason.
    bool Load(const std::string& path, std::string& error);
};
// A white digit 0 to 9 in the display font with a dark outline, for the combo counter
// and the countdown.
Canvas DrawDigit(const DisplayFont& font, int digit);

// The car's description seen from its side, facing right, on a transparent background,
// its paint in the body colour; every car at the same scale, so their sizes compare.
Canvas DrawCar(const CarGame::CarDesign& design, Rgba body);
// A rounded tile in the colour, with its pearlescent and exhaust tones.
Canvas DrawSwatch(Rgba decal, Rgba pearlescent, Rgba exhaust);
// A round badge with the letter 'A' or 'S'.
Canvas DrawBadge(char letter);
// An abstract square cover: a striped sun over rings and a converging grid.
Canvas DrawCover();
// A level backdrop: a sky from the set's glow colour down to its base colour, with a far
// skyline in the base colour and lit windows in the rim colour.
Canvas DrawBackdrop(Rgba base, Rgba glow, Rgba rim, int seed);

}  // namespace makepictures
