/*
 * Keeps one GL counterpart per engine Texture, keyed by address, and makes it on demand. The bind
 * and lookup calls that take a Texture go through Resolve, which decodes, uploads, re-uploads or
 * builds a framebuffer as the texture's present state requires, and yields null when there is
 * nothing to show; most callers then fall back to the white texel. Filtering and wrapping come
 * from three shared sampler objects rather than from the textures. Collect ages render targets by
 * a counter that Resolve resets, so it belongs once in a frame. All calls need the GL context
 * current.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "engine/assets/PngDecoder.h"
#include "engine/core/Log.h"
#include "engine/render/MipChain.h"

namespace engine {

namespace {
// Compares control blocks rather than pointers, which works even after the weak side has expired.
// A new texture allocated at a dead one's address is therefore told apart from it.
bool SameOwner(const std::weak_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [key, e] : m_Entries) Release(e);
    if (m_White != 0) glDeleteTextures(1, &m_White);
    // The samplers are generated together, so m_Clamp being nonzero stands for all three.
    const GLuint samplers[3] = {m_RepeatMip, m_RepeatLinear, m_Clamp};
    if (m_Clamp != 0) glDeleteSamplers(3, samplers);
}

// Zeroing the names makes a second call harmless and is also how Resolve sees that an entry has to
// be made again. Size and revision are left as they were.
void GlTextureCache::Release(Entry& e) {
    if (e.framebuffer != 0) glDeleteFramebuffers(1, &e.framebuffer);
    if (e.depth != 0) glDeleteRenderbuffers(1, &e.depth);
    if (e.texture != 0) glDeleteTextures(1, &e.texture);
    e.framebuffer = e.depth = e.texture = 0;
}

GLuint GlTextureCache::White() {
    if (m_White == 0) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &m_White);
        glBindTexture(GL_TEXTURE_2D, m_White);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return m_White;
}

// Created on first bind rather than in the constructor, which may run before a context exists. A
// sampler bound to a unit overrides the texture's own filter and wrap settings.
void GlTextureCache::EnsureSamplers() {
    if (m_Clamp != 0) return;
    GLuint s[3];
    glGenSamplers(3, s);
    m_RepeatMip = s[0];
    m_RepeatLinear = s[1];
    m_Clamp = s[2];
    for (GLuint id : s) {
        glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER,
                            id == m_RepeatMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        const GLint wrap = id == m_Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glSamplerParameteri(id, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(id, GL_TEXTURE_WRAP_T, wrap);
    }
}

GlTextureCache::Entry* GlTextureCache::Resolve(const std::shared_ptr<Texture>& tex) {
    // A null result means "show white" to GetId and Bind, and "cannot draw here" to
    // BindRenderTarget.
    if (!tex || tex->width <= 0 || tex->height <= 0) return nullptr;
    const bool wantsTarget = tex->isRenderTexture;
    const size_t bytes = static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height) * 4;
    // Encoded pictures are decoded only when first needed, and only if no pixels are there yet.
    if (!wantsTarget && !tex->encoded.empty() && tex->pixels.empty()) {
        std::string error;
        if (!PngDecoder::DecodeEncoded(*tex, error)) {
            Log(LogLevel::Error, "renderer: picture '" + tex->name + "' is drawn white: " + error);
            return nullptr;
        }
    }
    // Upload reads exactly width x height x 4 bytes, so a 2 x 2 picture must hold 16; a buffer of
    // any other size never reaches it.
    if (!wantsTarget && tex->pixels.size() != bytes) {
        // A picture whose pixels went after its upload is still shown from the GPU.
        if (!tex->releasePixelsAfterUpload || !tex->pixels.empty()) return nullptr;
        const auto it = m_Entries.find(tex.get());
        if (it == m_Entries.end() || !SameOwner(it->second.owner, tex) || it->second.texture == 0)
            return nullptr;
        return &it->second;
    }

    Entry& e = m_Entries[tex.get()];
    // A freshly inserted entry has an empty owner, which also differs from tex, so this branch
    // sets up first use as well.
    if (!SameOwner(e.owner, tex)) {
        // A new texture, or a new one at the address of one that has gone.
        Release(e);
        e = Entry{};
        e.owner = tex;
    }
    e.idleFrames = 0;
    if (wantsTarget) {
        if (!e.renderTarget || e.framebuffer == 0 || e.width != tex->width || e.height != tex->height)
            MakeRenderTarget(e, *tex);
    } else if (e.texture == 0 || e.renderTarget || e.width != tex->width || e.height != tex->height ||
               e.revision != tex->revision || e.data != tex->pixels.data()) {
        // Reached when the revision moved, the size changed, or the pixel storage was replaced
        // without a new revision, which the data pointer reveals.
        Upload(e, *tex);
        if (tex->releasePixelsAfterUpload) {
            tex->pixels = {};
            // With the remembered pointer cleared, pixels filled in later compare as different and
            // are uploaded again.
            e.data = nullptr;
        }
    }
    return &e;
}

void GlTextureCache::Upload(Entry& e, const Texture& tex) {
    Release(e);
    // Rows are copied in reverse order: in a picture 4 high, output row 0 is source row 3.
    const size_t row = static_cast<size_t>(tex.width) * 4;
    m_Flipped.resize(row * static_cast<size_t>(tex.height));
    for (int y = 0; y < tex.height; ++y)
        std::memcpy(&m_Flipped[static_cast<size_t>(y) * row],
                    &tex.pixels[static_cast<size_t>(tex.height - 1 - y) * row], row);
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width, tex.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_Flipped.data());
    // The smaller levels come from the CPU: GL's own generation stalls software drivers.
    int w = tex.width, h = tex.height;
    // Each level is halved from the one before it, level 1 from the flipped base. The max keeps
    // the shorter side at 1, so 8 x 2 goes to 4 x 1 and then 2 x 1.
    const int levels = MipLevelCount(w, h);
    for (int level = 1; level < levels; ++level) {
        HalveRgba(level == 1 ? m_Flipped.data() : m_MipFrom.data(), w, h, m_MipTo);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_MipTo.data());
        // The level just made becomes the next source, and the old source's storage is reused for
        // the next result.
        m_MipFrom.swap(m_MipTo);
    }
    // GL's default maximum level is far higher; without this limit the missing levels could leave
    // the texture incomplete for mipmapped sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    e.width = tex.width;
    e.height = tex.height;
    e.revision = tex.revision;
    e.data = tex.pixels.data();
    e.renderTarget = false;
    e.mipmapped = true;
    ++m_Uploads;
}

void GlTextureCache::MakeRenderTarget(Entry& e, const Texture& tex) {
    Release(e);
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width, tex.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is only one level, and GL's default minifying filter expects mipmaps, so a plain
    // linear filter is needed when no sampler is bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &e.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tex.width, tex.height);
    glGenFramebuffers(1, &e.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, e.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
    // Transparent until a camera first draws into it.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    e.width = tex.width;
    e.height = tex.height;
    e.renderTarget = true;
    // Makes Bind choose the sampler that does not look for smaller levels.
    e.mipmapped = false;
}

GLuint GlTextureCache::GetId(const std::shared_ptr<Texture>& tex) {
    Entry* e = Resolve(tex);
    return e != nullptr ? e->texture : White();
}

void GlTextureCache::Bind(int unit, const std::shared_ptr<Texture>& tex, TextureWrap wrap) {
    Entry* e = Resolve(tex);
    EnsureSamplers();
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (e == nullptr) {
        glBindTexture(GL_TEXTURE_2D, White());
        glBindSampler(static_cast<GLuint>(unit), m_Clamp);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, e->texture);
    // Clamped textures are sampled from the base level only; repeated ones use mipmaps where the
    // entry has them.
    const GLuint sampler = wrap == TextureWrap::Clamp ? m_Clamp : e->mipmapped ? m_RepeatMip : m_RepeatLinear;
    glBindSampler(static_cast<GLuint>(unit), sampler);
}

// A bare id has no entry to tell whether it has mip levels, so the repeat case uses the sampler
// that needs none.
void GlTextureCache::BindId(int unit, GLuint id, TextureWrap wrap) {
    EnsureSamplers();
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id);
    glBindSampler(static_cast<GLuint>(unit), wrap == TextureWrap::Clamp ? m_Clamp : m_RepeatLinear);
}

bool GlTextureCache::BindRenderTarget(const std::shared_ptr<Texture>& tex) {
    // Tested before Resolve so that an ordinary picture is not decoded or uploaded just to be
    // refused.
    if (!tex || !tex->isRenderTexture) return false;
    Entry* e = Resolve(tex);
    if (e == nullptr || e->framebuffer == 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, e->framebuffer);
    return true;
}

void GlTextureCache::Collect() {
    bool released = false;
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        Entry& e = it->second;
        // The key may now be a dangling address; it serves only for lookup and is not
        // dereferenced.
        if (e.owner.expired()) {
            Release(e);
            it = m_Entries.erase(it);
            released = true;
            continue;
        }
        // Only live render targets age. With the limit at 120, the 121st Collect since the last
        // Resolve frees the GL objects, but the entry stays, and its zero framebuffer makes
        // Resolve build a new one.
        if (e.renderTarget && e.framebuffer != 0 && ++e.idleFrames > kIdleRenderTargetFrames) {
            Release(e);
            released = true;
        }
        ++it;
    }
    // A software driver keeps texture memory in the process's heap: what it freed goes
    // back to the system rather than staying in the heap's free lists.
    if (released) malloc_trim(0);
}

size_t GlTextureCache::GetLiveRenderTargetCount() const {
    size_t n = 0;
    for (const auto& [key, e] : m_Entries) n += e.renderTarget && e.framebuffer != 0 ? 1 : 0;
    return n;
}

}  // namespace engine
