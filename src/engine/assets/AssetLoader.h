// Loads packaged assets by address: asynchronously from the assets folder, with each
// completion delivered in a later frame, and synchronously from its Resources folder.
//
// The host creates one, registers it as a scene service and as a FrameStart hook of the
// main loop (after the bridge's message queue):
//     AssetLoader loader(assetsDir, scene.GetTime());
//     scene.SetService<AssetLoader>(&loader);
//     loop.AddHook(FramePhase::FrameStart, &loader);
// A request made during frame N completes at the first pump of a frame after N, so in
// frame N+1 before any Start or Update; never inside the call, also when the asset is
// already loaded. The file work happens then, on the main thread, which keeps headless
// runs deterministic.
//
// Addresses are relative paths with '/' separators; each kind maps one to a file under
// the folder (see AssetKind). Loaded objects are cached per address and kind until
// Release; holders of a result keep their objects alive after a release.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetLocator.h"
#include "engine/assets/AssetResult.h"
#include "engine/assets/BuiltInAssetLoaders.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Prefab.h"

namespace engine {

class Time;

// Identifies one asynchronous request, so it can be cancelled.
struct AssetRequestId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const AssetRequestId&) const = default;
};

class AssetLoader : public IFrameHook {
public:
    using Callback = std::function<void(const AssetResult&)>;
    // Loads one kind; receives the locator of the folder being read (assets or Resources).
    using KindLoader = std::function<AssetResult(const AssetLocator& locator)>;
    struct TemplateParse {
        std::optional<Prefab> prefab;
        std::string error;  // why not, when there is no prefab
    };
    // Turns a template file (path and whole text) into a prefab.
    using TemplateLoader = std::function<TemplateParse(const std::string& path, const std::string& text)>;

    // clock: the scene's time, whose frame count decides when a completion is due.
    AssetLoader(std::string assetsFolder, const Time& clock);
    ~AssetLoader() override;
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    // Queues a load from the assets folder; callback (may be empty) runs once, in a later
    // frame, with success or failure.
    AssetRequestId LoadAsync(std::string address, AssetKind kind, Callback callback);
    // The callback of a pending request will not run; false when it already ran or is unknown.
    bool Cancel(AssetRequestId id);
    // Loads from the assets folder at once, for a caller that must wait for an asset
    // it already requested; pending requests still complete in a later frame.
    AssetResult WaitForCompletion(const std::string& address, AssetKind kind);

    // Loads from <assets>/Resources at once.
    AssetResult LoadNow(const std::string& address, AssetKind kind);

    // Forgets what is cached under the address (every kind, both folders); true when
    // something was cached.
    bool Release(const std::string& address);
    // Whether a load from the assets folder is cached.
    bool IsLoaded(const std::string& address, AssetKind kind) const;

    // A template under an address, found before any file (both folders).
    void RegisterTemplate(std::string address, Prefab prefab);
    // Template files: <address><extension> (extension such as ".layout.json"), tried
    // in registration order.
    void RegisterTemplateLoader(std::string extension, TemplateLoader loader);
    // Loads a kind with a module's own loader (audio clips), replacing the built-in one.
    void RegisterLoader(AssetKind kind, KindLoader loader);
    // Whether pictures (textures, sprites, atlases) are decoded, or only sized from their
    // header as placeholders (headless hosts, where nothing draws). Decoded by default.
    void SetPictureMode(PictureMode mode) { m_PictureMode = mode; }
    PictureMode GetPictureMode() const { return m_PictureMode; }

    const std::string& GetAssetsFolder() const { return m_AssetsFolder; }
    const std::string& GetResourcesFolder() const { return m_ResourcesFolder; }
    size_t GetPendingCount() const;

    // Delivers the completions that are due; returns how many callbacks ran.
    int Pump();
    void OnFrame(FramePhase phase, float dt) override;

private:
    enum class Source { Assets, Resources };
    using CacheKey = std::tuple<std::string, AssetKind, Source>;

    struct Request {
        AssetRequestId id;
        std::string address;
        AssetKind kind;
        Callback callback;
        long long frame;  // the frame it was made in
        bool cancelled = false;
    };

    AssetResult Acquire(Source source, const std::string& address, AssetKind kind);
    AssetResult LoadUncached(Source source, const std::string& address, AssetKind kind);
    AssetResult LoadTemplate(const AssetLocator& locator);

    std::string m_AssetsFolder;
    std::string m_ResourcesFolder;
    const Time& m_Clock;
    std::vector<Request> m_Pending;
    std::vector<Request> m_Delivering;
    std::map<CacheKey, AssetResult> m_Cache;
    std::map<std::string, std::shared_ptr<const Prefab>> m_Templates;
    std::vector<std::pair<std::string, TemplateLoader>> m_TemplateLoaders;
    std::map<AssetKind, KindLoader> m_KindLoaders;
    uint64_t m_NextId = 1;
    PictureMode m_PictureMode = PictureMode::Decode;
    bool m_Pumping = false;
};

}  // namespace engine
