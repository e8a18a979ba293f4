/*
 * Paints a square cover picture for a song and saves it as a PNG. Each pixel starts from a
 * vertical blend of the plan's two cover colours, gets one of three scenes drawn over it, is
 * darkened towards the corners and is then stored as three bytes. Positions are fractions of the
 * picture, so the scenes scale with its size.
 */
#include "make_content/Cover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <stb/stb_image_write.h>

namespace composer {

namespace {

struct Rgb {
    double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Coverage of a soft-edged shape: 1 inside, 0 outside, a pixel-wide ramp between.
double Edge(double distanceInside) {
    // The distance is in pixels, so callers multiply their fractions by the picture size first;
    // exactly on the edge gives 0.5.
    return std::clamp(distanceInside + 0.5, 0.0, 1.0);
}

}  // namespace

bool Cover::Write(const std::filesystem::path& path, const SongPlan& plan, int motif) {
    const int n = kSize;
    const Rgb from{plan.coverFrom[0] / 255.0, plan.coverFrom[1] / 255.0, plan.coverFrom[2] / 255.0};
    const Rgb to{plan.coverTo[0] / 255.0, plan.coverTo[1] / 255.0, plan.coverTo[2] / 255.0};
    const Rgb light{1.0, 0.95, 0.8}, dark{0.06, 0.05, 0.12};
    std::vector<unsigned char> px(static_cast<size_t>(n * n * 3));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double u = (x + 0.5) / n, v = (y + 0.5) / n;
            Rgb c = Mix(from, to, v);
            const double horizon = 0.62;
            // Motifs repeat every three: 4 draws the road, as 4 % 3 is 1. A negative remainder
            // lands in the default case.
            switch (motif % 3) {
                case 0: {  // a sun rising in bands over a dark avenue
                    const double d = std::hypot(u - 0.5, (v - horizon) * 1.0) * n;
                    // Each band is 1/18 of the height with its last quarter left out; above 0.45
                    // the disc stays solid.
                    const double band = std::fmod(v * 18.0, 1.0) < 0.75 || v < 0.45 ? 1.0 : 0.0;
                    c = Mix(c, Mix(light, from, v), Edge(0.28 * n - d) * band);
                    if (v > horizon) c = Mix(c, dark, 0.75);
                    const double roadHalf = (v - horizon) * 0.9;
                    if (v > horizon && std::fabs(u - 0.5) < roadHalf) c = Mix(c, Mix(dark, to, 0.3), 0.8);
                    break;
                }
                case 1: {  // a road running to the horizon across a grid
                    if (v > horizon) {
                        const double depth = (v - horizon) / (1.0 - horizon);
                        c = Mix(dark, to, 0.25);
                        // Dividing by depth makes the lines fan out from the horizon. Adding 100.5
                        // keeps the fmod argument positive, down to about 60 at the left edge, and
                        // puts a line at the centre.
                        const double lineX = std::fabs(std::fmod((u - 0.5) / (depth + 0.05) * 4.0 + 100.5, 1.0) - 0.5);
                        // The logarithm crowds the rows towards the horizon; the 0.02 keeps it
                        // finite where depth nears 0.
                        const double lineY = std::fabs(std::fmod(std::log(depth + 0.02) * 3.0 + 100.5, 1.0) - 0.5);
                        if (lineX < 0.04 / (depth + 0.3) || lineY < 0.05) c = Mix(c, from, 0.9);
                    } else {
                        const double d = std::hypot(u - 0.5, v - horizon) * n;
                        c = Mix(c, Mix(light, to, 0.4), Edge(0.2 * n - d) * (std::fmod(v * 24.0, 1.0) < 0.7 ? 1 : 0.2));
                    }
                    break;
                }
                default: {  // streaks of light across the night
                    c = Mix(dark, c, 0.55 + 0.45 * v);
                    for (int k = 0; k < 7; ++k) {
                        const double offset = 0.12 * k - 0.3;
                        // Measured straight down the picture, not across the slanted streak.
                        const double dist = std::fabs((v - offset) - u * 0.6) * n;
                        const double width = 1.5 + k % 3;
                        c = Mix(c, Mix(light, k % 2 ? from : to, 0.5), Edge(width - dist) * 0.85);
                    }
                    break;
                }
            }
            // A darker frame draws the eye to the middle.
            const double vignette = 1.0 - 0.35 * std::pow(std::hypot(u - 0.5, v - 0.5) * 1.4, 2.0);
            unsigned char* p = &px[static_cast<size_t>((y * n + x) * 3)];
            // Clamped first, because converting an out-of-range double to a byte is undefined.
            p[0] = static_cast<unsigned char>(std::clamp(c.r * vignette * 255.0, 0.0, 255.0));
            p[1] = static_cast<unsigned char>(std::clamp(c.g * vignette * 255.0, 0.0, 255.0));
            p[2] = static_cast<unsigned char>(std::clamp(c.b * vignette * 255.0, 0.0, 255.0));
        }
    return stbi_write_png(path.string().c_str(), n, n, 3, px.data(), n * 3) != 0;
}

}  // namespace composer
