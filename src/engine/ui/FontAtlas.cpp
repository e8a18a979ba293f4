/*
 * Parses a font file, then packs glyph bitmaps into one square pixel buffer as characters are
 * first requested. Load resets the packing position and the glyph caches before it bakes printable
 * ASCII. GetGlyph answers from a cache and calls Bake on a miss, and Bake advances the shelf
 * position that all glyphs share. MeasureLine decodes text through NextCodepoint and sums
 * advances, so measuring can itself add glyphs and mark the atlas dirty.
 */
#include "engine/ui/FontAtlas.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

bool FontAtlas::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font '" + path + "' cannot be read";
        return false;
    }
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.empty()) {
        error = "font '" + path + "' is empty";
        return false;
    }
    // Parsing goes through locals first, so a file that fails here leaves an already loaded font
    // untouched.
    const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
    stbtt_fontinfo info{};
    if (offset < 0 || stbtt_InitFont(&info, file.data(), offset) == 0) {
        error = "font '" + path + "' is not a TrueType font";
        return false;
    }
    m_File = std::move(file);
    // The parsed info points into the file's bytes: parse again now they have moved.
    stbtt_InitFont(&m_Info, m_File.data(), offset);
    // Converts font units to atlas pixels so that ascent minus descent spans the bake height: with
    // 2400 units between them the scale is 48 / 2400 = 0.02.
    m_Scale = stbtt_ScaleForPixelHeight(&m_Info, kBakePixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_Info, &ascent, &descent, &gap);
    m_Ascent = static_cast<float>(ascent) * m_Scale;
    m_Descent = static_cast<float>(descent) * m_Scale;
    m_LineGap = static_cast<float>(gap) * m_Scale;
    m_Pixels.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    // A solid texel at the corner: lines and blocks can sample the atlas too.
    m_Pixels[0] = 255;
    m_ShelfX = 2, m_ShelfY = 1, m_ShelfHeight = 0;
    m_Other.clear();
    for (bool& b : m_AsciiBaked) b = false;
    // Must come before the loop: Bake returns an empty glyph while this is false, and GetGlyph
    // would cache it as baked.
    m_Loaded = true;
    for (uint32_t c = 32; c < 127; ++c) GetGlyph(c);
    m_Dirty = true;
    return true;
}

// Empty results are cached too, so a character that found the atlas full is not tried again until
// Load clears the caches.
const FontAtlas::Glyph& FontAtlas::GetGlyph(uint32_t codepoint) {
    if (codepoint < 128) {
        if (!m_AsciiBaked[codepoint]) {
            m_Ascii[codepoint] = Bake(codepoint);
            m_AsciiBaked[codepoint] = true;
        }
        return m_Ascii[codepoint];
    }
    auto it = m_Other.find(codepoint);
    if (it != m_Other.end()) return it->second;
    return m_Other.emplace(codepoint, Bake(codepoint)).first->second;
}

FontAtlas::Glyph FontAtlas::Bake(uint32_t codepoint) {
    Glyph g;
    if (!m_Loaded) return g;
    const int cp = static_cast<int>(codepoint);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&m_Info, cp, &advance, &bearing);
    // Set before the early returns below, so a space or a glyph that did not fit still moves the
    // pen.
    g.advance = static_cast<float>(advance) * m_Scale;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetCodepointBitmapBox(&m_Info, cp, m_Scale, m_Scale, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    if (w <= 0 || h <= 0) return g;  // a space
    constexpr int kPad = 2;
    // Glyphs fill a shelf from left to right. At x 1000 a glyph 30 wide needs 1032 of 1024
    // columns, so a new shelf starts below the tallest glyph of this one.
    if (m_ShelfX + w + kPad > kAtlasSize) {
        m_ShelfX = 1;
        m_ShelfY += m_ShelfHeight + kPad;
        m_ShelfHeight = 0;
    }
    if (m_ShelfY + h + kPad > kAtlasSize) {
        if (!m_WarnedFull) Log(LogLevel::Warning, "font atlas is full; further new characters are not drawn");
        m_WarnedFull = true;
        return g;
    }
    stbtt_MakeCodepointBitmap(&m_Info, &m_Pixels[static_cast<size_t>(m_ShelfY) * kAtlasSize + m_ShelfX], w, h,
                              kAtlasSize, m_Scale, m_Scale, cp);
    const float size = static_cast<float>(kAtlasSize);
    g.u0 = static_cast<float>(m_ShelfX) / size;
    g.u1 = static_cast<float>(m_ShelfX + w) / size;
    g.v0 = static_cast<float>(m_ShelfY) / size;  // top of the bitmap
    g.v1 = static_cast<float>(m_ShelfY + h) / size;
    // stb's box has y down from the baseline; ours has y up.
    g.x0 = static_cast<float>(ix0);
    g.x1 = static_cast<float>(ix1);
    // The vertical ends swap as the sign flips: a box from -35 to 0 becomes y0 = 0 and y1 = 35.
    // The bitmap's top, v0, therefore belongs to y1.
    g.y0 = static_cast<float>(-iy1);
    g.y1 = static_cast<float>(-iy0);
    g.hasBitmap = true;
    m_ShelfX += w + kPad;
    if (h > m_ShelfHeight) m_ShelfHeight = h;
    m_Dirty = true;
    return g;
}

float FontAtlas::MeasureLine(std::string_view utf8, float fontSize) {
    float width = 0.0f;
    for (size_t pos = 0; pos < utf8.size();) {
        const uint32_t c = NextCodepoint(utf8, pos);
        if (c == '\n') break;
        width += GetGlyph(c).advance;
    }
    // Advances are in bake-height pixels: a sum of 96 at font size 24 gives 96 * 24 / 48 = 48.
    return width * fontSize / kBakePixelHeight;
}

// Needs pos below s.size(). Every path moves pos forward by at least one byte, which is what ends
// the callers' loops.
uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t b0 = byte(pos);
    int extra = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    if (pos + static_cast<size_t>(extra) >= s.size()) {  // cut short at the end
        pos = s.size();
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        const uint8_t b = byte(pos + static_cast<size_t>(i));
        // Stops on the offending byte without consuming it, so the next call reads it as a
        // possible start.
        if ((b & 0xC0) != 0x80) {
            pos += static_cast<size_t>(i);
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace engine
