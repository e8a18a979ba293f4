/*
 * Queued and immediate loads meet in Acquire, which puts a cache in front of the loader chosen for
 * the kind. LoadAsync only records a request; Pump, run by the frame hook, later does the file
 * work and calls back. Successes are cached under address, kind and folder, while a failure is
 * logged and tried afresh on the next load. The queues and maps have no locks, so calls belong on
 * one thread.
 */
#include "engine/assets/AssetLoader.h"

#include <exception>
#include <filesystem>

#include "engine/assets/BuiltInAssetLoaders.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// The size test comes first because the subtraction would wrap for a text shorter than the suffix:
// "a.json" (6) against ".layout.json" (12) is simply false.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// The Resources path is built from the member, not the moved-from parameter, so m_AssetsFolder
// must stay declared before m_ResourcesFolder. The clock is held by reference and must outlive the
// loader.
AssetLoader::AssetLoader(std::string assetsFolder, const Time& clock)
    : m_AssetsFolder(std::move(assetsFolder)),
      m_ResourcesFolder(m_AssetsFolder.empty()
                            ? std::string()
                            : (std::filesystem::path(m_AssetsFolder) / "Resources").string()),
      m_Clock(clock) {}

// Requests still queued are destroyed without their callbacks running.
AssetLoader::~AssetLoader() = default;

AssetRequestId AssetLoader::LoadAsync(std::string address, AssetKind kind, Callback callback) {
    const AssetRequestId id{m_NextId++};
    m_Pending.push_back({id, std::move(address), kind, std::move(callback), m_Clock.GetFrameCount()});
    return id;
}

bool AssetLoader::Cancel(AssetRequestId id) {
    for (std::vector<Request>* list : {&m_Pending, &m_Delivering})
        for (Request& r : *list)
            if (r.id == id && !r.cancelled) {
                // The entry is marked, not erased, because Pump may be walking m_Delivering by
                // index; a marked pending entry is dropped at the next pump. Clearing the callback
                // frees its captures at once.
                r.cancelled = true;
                r.callback = nullptr;
                return true;
            }
    return false;
}

size_t AssetLoader::GetPendingCount() const {
    size_t count = 0;
    for (const std::vector<Request>* list : {&m_Pending, &m_Delivering})
        for (const Request& r : *list)
            if (!r.cancelled) ++count;
    return count;
}

int AssetLoader::Pump() {
    // A callback that pumps again gets 0; a nested run would otherwise clear m_Delivering under
    // the outer loop.
    if (m_Pumping) return 0;
    m_Pumping = true;
    const long long frame = m_Clock.GetFrameCount();
    // Due requests move out first: whatever the callbacks request waits for a later pump.
    std::vector<Request> waiting;
    // A request made in frame 7 waits while the count is 7 (7 < 7 is false) and moves to
    // m_Delivering at 8. Both lists keep request order.
    for (Request& r : m_Pending) {
        if (r.cancelled) continue;
        (r.frame < frame ? m_Delivering : waiting).push_back(std::move(r));
    }
    m_Pending.swap(waiting);

    int delivered = 0;
    for (size_t i = 0; i < m_Delivering.size(); ++i) {
        if (m_Delivering[i].cancelled) continue;
        const std::string address = m_Delivering[i].address;
        const AssetKind kind = m_Delivering[i].kind;
        AssetResult result = Acquire(Source::Assets, address, kind);
        // Re-read after the load: nothing above touches the list, but the callback may
        // cancel later entries, so the entry is finished before it runs.
        Request& r = m_Delivering[i];
        // A registered loader runs inside Acquire and may itself have cancelled this request.
        if (r.cancelled) continue;
        Callback callback = std::move(r.callback);
        // The flag also means finished: from here Cancel returns false for this id and
        // GetPendingCount leaves it out.
        r.cancelled = true;
        if (callback) callback(result);
        ++delivered;
    }
    m_Delivering.clear();
    m_Pumping = false;
    return delivered;
}

void AssetLoader::OnFrame(FramePhase, float) {
    Pump();
}

// Leaves the queue alone: a pending request for the same asset later finds this result in the
// cache, or loads again if this one failed.
AssetResult AssetLoader::WaitForCompletion(const std::string& address, AssetKind kind) {
    return Acquire(Source::Assets, address, kind);
}

AssetResult AssetLoader::LoadNow(const std::string& address, AssetKind kind) {
    return Acquire(Source::Resources, address, kind);
}

bool AssetLoader::Release(const std::string& address) {
    bool released = false;
    for (auto it = m_Cache.begin(); it != m_Cache.end();) {
        if (std::get<0>(it->first) == address) {
            // Erasing returns the next entry, so the iterator advances by itself only in the other
            // branch.
            it = m_Cache.erase(it);
            released = true;
        } else {
            ++it;
        }
    }
    return released;
}

bool AssetLoader::IsLoaded(const std::string& address, AssetKind kind) const {
    return m_Cache.count(CacheKey{address, kind, Source::Assets}) != 0;
}

// Replaces an earlier template at the address, but a result already cached for it is still served
// until Release.
void AssetLoader::RegisterTemplate(std::string address, Prefab prefab) {
    m_Templates[std::move(address)] = std::make_shared<const Prefab>(std::move(prefab));
}

void AssetLoader::RegisterTemplateLoader(std::string extension, TemplateLoader loader) {
    if (extension.empty() || !loader) {
        Log(LogLevel::Warning, "assets: a template loader needs an extension and a function");
        return;
    }
    // "layout.json" and ".layout.json" register the same extension.
    if (extension.front() != '.') extension.insert(extension.begin(), '.');
    m_TemplateLoaders.emplace_back(std::move(extension), std::move(loader));
}

// An empty function removes the registration, which brings the built-in loader back where the kind
// has one.
void AssetLoader::RegisterLoader(AssetKind kind, KindLoader loader) {
    if (loader)
        m_KindLoaders[kind] = std::move(loader);
    else
        m_KindLoaders.erase(kind);
}

AssetResult AssetLoader::Acquire(Source source, const std::string& address, AssetKind kind) {
    const CacheKey key{address, kind, source};
    if (auto it = m_Cache.find(key); it != m_Cache.end()) return it->second;

    AssetResult result;
    // Standard exceptions become ordinary failures; one escaping through Pump would leave
    // m_Pumping set, and later pumps would return 0.
    try {
        result = LoadUncached(source, address, kind);
    } catch (const std::exception& e) {
        result = AssetResult::Failure(std::string("the loader failed: ") + e.what());
    }
    // Set here for success and failure alike, overriding what the loader filled in.
    result.address = address;
    result.kind = kind;
    if (result.ok) {
        m_Cache.emplace(key, result);
    } else {
        result.error =
            "cannot load " + std::string(AssetKindName(kind)) + " '" + address + "': " + result.error;
        Log(LogLevel::Warning, "assets: " + result.error);
    }
    return result;
}

AssetResult AssetLoader::LoadUncached(Source source, const std::string& address, AssetKind kind) {
    const AssetLocator locator = source == Source::Assets
                                     ? AssetLocator(m_AssetsFolder, address, "assets folder")
                                     : AssetLocator(m_ResourcesFolder, address, "resources folder");
    if (auto custom = m_KindLoaders.find(kind); custom != m_KindLoaders.end()) return custom->second(locator);
    switch (kind) {
        case AssetKind::Text:
            return BuiltInAssetLoaders::LoadText(locator);
        case AssetKind::Texture:
            return BuiltInAssetLoaders::LoadTexture(locator, m_PictureMode);
        case AssetKind::Sprite:
            return BuiltInAssetLoaders::LoadSprite(locator, m_PictureMode);
        case AssetKind::SpriteAtlas:
            return BuiltInAssetLoaders::LoadAtlas(locator, m_PictureMode);
        case AssetKind::Template:
            return LoadTemplate(locator);
        case AssetKind::AudioClip:
            break;
    }
    return AssetResult::Failure("no loader is registered for this kind");
}

AssetResult AssetLoader::LoadTemplate(const AssetLocator& locator) {
    const std::string& address = locator.GetAddress();
    if (auto it = m_Templates.find(address); it != m_Templates.end()) return AssetResult::Success(it->second);

    std::string tried;
    // With ".layout.json", the address "ui/menu" reads "ui/menu.layout.json", while
    // "ui/menu.layout.json" is read as it stands.
    for (const auto& [extension, loader] : m_TemplateLoaders) {
        // An address may already carry its extension.
        LocatedText file = EndsWith(address, extension)
                               ? locator.ReadText({""}, BuiltInAssetLoaders::kMaxTextBytes)
                               : locator.ReadText({extension}, BuiltInAssetLoaders::kMaxTextBytes);
        if (!file) {
            // Only an absent file moves on to the next extension. One that was refused or
            // unreadable ends the search, so its error is not hidden by a later match.
            if (!file.missing) return AssetResult::Failure(file.error);
            tried += (tried.empty() ? "" : ", ") + extension;
            continue;
        }
        // The first file found decides: if its loader builds nothing valid, the remaining
        // extensions are not tried.
        TemplateParse parsed = loader(file.path, file.text);
        if (!parsed.prefab || !parsed.prefab->IsValid())
            return AssetResult::Failure(
                file.path + ": " +
                (parsed.error.empty() ? std::string("no template was built") : parsed.error));
        if (parsed.prefab->name.empty()) parsed.prefab->name = locator.GetName();
        return AssetResult::Success(std::make_shared<const Prefab>(std::move(*parsed.prefab)));
    }
    // `tried` is empty here only when no template loader is registered, since each absent file
    // adds its extension.
    return AssetResult::Failure("no template is registered under this address" +
                                (tried.empty() ? std::string(" and no template loader is registered")
                                               : " and no file was found for " + tried));
}

}  // namespace engine
