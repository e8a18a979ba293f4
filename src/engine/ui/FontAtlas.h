// One TrueType font rasterised (stb_truetype) into a single-channel glyph atlas at one
// pixel height; text of any size scales those glyphs. Glyphs are baked the first time
// they are asked for (the printable ASCII range at load), so drawing the same strings
// again does no heap work. Pure CPU data: a renderer uploads the atlas when it changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <stb_truetype.h>

namespace engine {

class FontAtlas {
public:
    // Where Debian's fonts-dejavu-core puts the default font.
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The bold display face for figures that must read at a glance (Debian's
    // fonts-league-spartan; CFF outlines, which stb_truetype reads), drawn for texts whose
    // font is kDisplayFontName.
    static constexpr const char* kDisplayFontPath =
        "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
    static constexpr const char* kDisplayFontName = "Display";
    static constexpr int kAtlasSize = 1024;
    static constexpr float kBakePixelHeight = 48.0f;  // ascent to descent, in atlas pixels

    struct Glyph {
        // Quad corners relative to the pen on the baseline, atlas pixels, y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Atlas coordinates (0..1; v from the atlas's first row).
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
        bool hasBitmap = false;
    };

    // Reads and parses the font file; false with the reason (nothing is drawn then).
    bool Load(const std::string& path, std::string& error);
    bool IsLoaded() const { return m_Loaded; }

    // The glyph of a code point, baked on first use (a code point the font lacks gives
    // its missing-glyph box; a full atlas gives an empty glyph, said once in the log).
    const Glyph& GetGlyph(uint32_t codepoint);
    float GetAscent() const { return m_Ascent; }    // atlas pixels above the baseline
    float GetDescent() const { return m_Descent; }  // below it (negative)
    float GetLineGap() const { return m_LineGap; }
    // Baseline-to-baseline distance of text drawn fontSize pixels high.
    float LineHeight(float fontSize) const { return (m_Ascent - m_Descent + m_LineGap) * fontSize / kBakePixelHeight; }
    // Width of one line of UTF-8 text at that size (no wrapping; stops at a line break).
    float MeasureLine(std::string_view utf8, float fontSize);

    const std::vector<uint8_t>& GetPixels() const { return m_Pixels; }
    // Set when glyphs were added since the renderer last uploaded the atlas.
    bool IsDirty() const { return m_Dirty; }
    void ClearDirty() { m_Dirty = false; }

    // Next code point of UTF-8 text from pos (moved past it); malformed bytes read as U+FFFD.
    static uint32_t NextCodepoint(std::string_view s, size_t& pos);

private:
    Glyph Bake(uint32_t codepoint);

    std::vector<unsigned char> m_File;
    stbtt_fontinfo m_Info{};
    bool m_Loaded = false;
    float m_Scale = 1.0f;
    float m_Ascent = 0, m_Descent = 0, m_LineGap = 0;
    std::vector<uint8_t> m_Pixels;
    int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
    bool m_Dirty = false;
    bool m_WarnedFull = false;
    Glyph m_Ascii[128];
    bool m_AsciiBaked[128] = {};
    std::unordered_map<uint32_t, Glyph> m_Other;
};

}  // namespace engine
