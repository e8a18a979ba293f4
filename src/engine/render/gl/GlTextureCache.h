// The GL side of engine textures, shared by the scene and UI renderers: each Texture is
// uploaded once and again when its pixels change; a render texture becomes a
// framebuffer with a colour texture and a depth buffer, so one renderer can draw into
// it and the other show it. Every GL object is deleted with the cache, which therefore
// must go while the context is still current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

enum class TextureWrap { Repeat, Clamp };

class GlTextureCache {
public:
    GlTextureCache() = default;
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    ~GlTextureCache();

    // The GL texture showing tex, made or refreshed as needed; the white texture for
    // null, an empty picture or a pixel buffer of the wrong size. Every texture is
    // stored bottom row first, as GL draws into render textures, so one v convention
    // (0 at the bottom of the picture) fits both.
    GLuint GetId(const std::shared_ptr<Texture>& tex);
    // Binds the texture and a sampler of that wrap mode to a texture unit.
    void Bind(int unit, const std::shared_ptr<Texture>& tex, TextureWrap wrap);
    void BindId(int unit, GLuint id, TextureWrap wrap);
    // Binds tex's framebuffer for drawing (made on first use, remade on a size change);
    // false when tex is not a render texture of positive size.
    bool BindRenderTarget(const std::shared_ptr<Texture>& tex);
    // The 1 x 1 white texture: colour-only draws sample it.
    GLuint White();
    // Once a frame: deletes what belongs to textures nobody holds any more, and gives
    // back the framebuffer of a render texture nobody drew into or showed for
    // kIdleRenderTargetFrames (a car preview while a song plays); it is made again, empty,
    // when next used.
    void Collect();
    static constexpr int kIdleRenderTargetFrames = 120;

    // How many times pixels were sent to GL (uploads and re-uploads), for tests.
    size_t GetUploadCount() const { return m_Uploads; }
    size_t GetEntryCount() const { return m_Entries.size(); }
    // Render textures whose framebuffer exists now, for tests.
    size_t GetLiveRenderTargetCount() const;

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint texture = 0;
        GLuint framebuffer = 0;
        GLuint depth = 0;
        int width = 0;
        int height = 0;
        uint32_t revision = 0;
        const uint8_t* data = nullptr;
        bool renderTarget = false;
        bool mipmapped = false;
        int idleFrames = 0;  // Collect calls since it was last resolved
    };
    Entry* Resolve(const std::shared_ptr<Texture>& tex);
    void Upload(Entry& e, const Texture& tex);
    void MakeRenderTarget(Entry& e, const Texture& tex);
    static void Release(Entry& e);
    void EnsureSamplers();

    std::unordered_map<const Texture*, Entry> m_Entries;
    std::vector<uint8_t> m_Flipped;  // upload scratch, kept for the next upload
    std::vector<uint8_t> m_MipFrom;  // the mip level last made, and the one being made
    std::vector<uint8_t> m_MipTo;
    GLuint m_White = 0;
    GLuint m_RepeatMip = 0;
    GLuint m_RepeatLinear = 0;
    GLuint m_Clamp = 0;
    size_t m_Uploads = 0;
};

}  // namespace engine
