// What the two song entries of a song list share: their cover, names, difficulty,
// badges, corner marks, like toggle, preview buttons and play button, the rules that draw
// them from a song and the player's progress, and the references a layout names by path.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ScrollListCellView.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayoutLoader.h"

namespace engine {
class Animator;
class AnimatorController;
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

namespace CarGame {

class ButtonTransition;
struct MusicData;
class TextAutoScrolling;
class UIButton;

class MusicItemBase : public engine::ScrollListCellView {
public:
    static constexpr const char* kDefaultCoverAddress = "Image_Cover";
    static constexpr const char* kAudioPlayingState = "AudioPlaying";
    // The entry state of a song nobody can like until it is unlocked.
    static constexpr int kLockedState = 4;
    // m_MusicIconSubscript, in order.
    static constexpr size_t kNotLikedMark = 0;
    static constexpr size_t kLikedMark = 1;
    static constexpr size_t kLockMark = 2;

    UIButton* m_PlayMusicBtn = nullptr;
    UIButton* m_StopMusicBtn = nullptr;
    // Starts the song.
    UIButton* m_PlayGameBtn = nullptr;
    // Takes a song of the player's library out of it (entries of other songs hide it).
    UIButton* m_RemoveBtn = nullptr;
    TextAutoScrolling* m_MusicName = nullptr;
    TextAutoScrolling* m_SingerName = nullptr;
    engine::Image* m_MusicIconImage = nullptr;
    UIButton* m_HasLikeBtn = nullptr;
    // The like toggle's two looks (liked / not liked), on the toggle's own object.
    ButtonTransition* m_HasLikeLook = nullptr;
    engine::Image* m_MusicTagNewImage = nullptr;
    engine::Image* m_MusicTagHotImage = nullptr;
    engine::Text* m_MusicHardText = nullptr;
    // The corner marks: not liked, liked, locked.
    std::vector<engine::RectTransform*> m_MusicIconSubscript;
    // Shown and playing kAudioPlayingState while the preview plays.
    engine::Animator* m_PlayAudioAnim = nullptr;
    int m_AudioPlaying = 0;  // kAudioPlayingState hashed, once
    int m_State = 0;         // GlobalEnum::MusicType values, see each entry's binding
    const MusicData* m_Data = nullptr;  // the bound song (a catalogue record, not owned)

    // Binds the entry to a song and redraws all of it.
    virtual void OnInit(const MusicData& data) = 0;
    // A cell of list made from the entry template and shown for song; a template that
    // makes no song entry gives its cell as it is, with a log line.
    static engine::ScrollListCellView* CellFor(engine::ScrollList& list, const engine::Prefab& entryTemplate,
                                               const MusicData& song);
    // The list redraws its visible entries through this.
    void RefreshCellView() override;

    virtual void OnPlayMusicBtn() = 0;
    void OnStopMusicBtn();
    void OnHasLikeBtn();
    virtual void OnPlayGameBtn() = 0;
    void OnRemoveBtn();

    // The bound song's id, 0 when unbound.
    int MusicId() const;
    // Whether the entry shows its preview as playing.
    bool IsPreviewShown() const { return m_PreviewOn; }

    // The difficulty as shown: its name for 1 to 3, else the number itself.
    static void WriteHardText(engine::Text& text, int hard);
    static engine::Color HardColor(int hard);
    // The animator states of the preview animation, for animations the layout gives none.
    static std::shared_ptr<const engine::AnimatorController> DefaultPreviewController();

    // Layout paths of the references (keys as in the layout; see CellLayoutReader).
    bool SetPath(std::string_view key, std::string path);
    bool SetPaths(std::string_view key, std::vector<std::string> paths);

protected:
    MusicItemBase();

    template <class R>
    void Ref(std::string key, R** into) {
        m_Refs.push_back({std::move(key), {}, [into](engine::GameObject* o) {
                              *into = o == nullptr ? nullptr : o->template GetComponent<R>();
                          }});
    }
    template <class R>
    void RefList(std::string key, std::vector<R*>* into) {
        m_RefLists.push_back({std::move(key), {}, [into](const std::vector<engine::GameObject*>& found) {
                                  into->clear();
                                  for (engine::GameObject* o : found)
                                      into->push_back(o == nullptr ? nullptr : o->template GetComponent<R>());
                              }});
    }
    // An animator on the object at the path, added when the object has none (layouts
    // cannot place animators).
    void RefAnimator(std::string key, engine::Animator** into);
    // Extra wiring for a kind of entry; called each time it becomes active / inactive.
    virtual void OnWire() {}
    virtual void OnUnwire() {}
    // The highlight that goes with the preview animation (song entries only).
    virtual void ShowPlayingHighlight(bool) {}

    // The shared steps of a binding, each as the entry's rules give it.
    void BeginBinding(const MusicData& data);
    void DrawHard(int hard);
    void DrawBadges(int tag);
    void DrawCornerMarks();
    // The liked or not-liked mark on the cover and the like toggle's look, together.
    void DrawLiked(bool liked);
    void LoadCover();
    void DrawNames();
    void SyncPreview();
    void OnPlayAudio();
    void OnStopAudio();
    // Shown at scale one, hidden at scale zero.
    static void SetShown(engine::Component* c, bool shown);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ResolvePaths();

private:
    struct Reference {
        std::string key;
        std::string path;  // cleared once resolved
        std::function<void(engine::GameObject*)> set;
    };
    struct ReferenceList {
        std::string key;
        std::vector<std::string> paths;
        std::function<void(const std::vector<engine::GameObject*>&)> set;
    };
    struct Click {
        UIButton** button;
        void (MusicItemBase::*handler)();
        UIButton* attachedTo = nullptr;
        engine::UiEvent<>::ListenerId id = 0;
    };
    void Wire();
    void Unwire();
    engine::GameObject* FindLogged(const std::string& path, const std::string& key);
    void OnDefaultCover(std::shared_ptr<const engine::Sprite> sprite, unsigned binding);

    std::vector<Reference> m_Refs;
    std::vector<ReferenceList> m_RefLists;
    std::vector<Click> m_Clicks;
    bool m_Wired = false;
    bool m_PreviewOn = false;
    // Counts bindings, so a cover answer meant for an earlier binding is dropped.
    unsigned m_Binding = 0;
    // Alive with the entry; answers arriving after it is gone are dropped.
    std::shared_ptr<int> m_Life = std::make_shared<int>(0);
    std::shared_ptr<engine::Sprite> m_DefaultCover;
};

// The layout reader of an entry type T: each key of keys takes the path of an object
// below the entry, each key of listKeys a list of such paths; any other key refuses the
// layout with its name.
template <class T>
engine::UiLayoutLoader::ComponentReader CellLayoutReader(std::vector<std::string> keys,
                                                         std::vector<std::string> listKeys) {
    return [keys = std::move(keys), listKeys = std::move(listKeys)](
               const nlohmann::json& given, std::function<void(engine::GameObject&)>& build) -> std::string {
        if (!given.is_object()) return "expected a JSON object";
        std::vector<std::pair<std::string, std::string>> single;
        std::vector<std::pair<std::string, std::vector<std::string>>> lists;
        auto has = [](const std::vector<std::string>& v, const std::string& k) {
            for (const std::string& s : v)
                if (s == k) return true;
            return false;
        };
        for (auto& [key, value] : given.items()) {
            if (has(keys, key)) {
                if (!value.is_string()) return "field '" + key + "': expected the path of an object below this one";
                single.emplace_back(key, value.template get<std::string>());
            } else if (has(listKeys, key)) {
                const std::string bad = "field '" + key + "': expected a list of paths";
                if (!value.is_array()) return bad;
                std::vector<std::string> paths;
                for (const auto& p : value) {
                    if (!p.is_string()) return bad;
                    paths.push_back(p.template get<std::string>());
                }
                lists.emplace_back(key, std::move(paths));
            } else {
                return "unknown field '" + key + "'";
            }
        }
        build = [single = std::move(single), lists = std::move(lists)](engine::GameObject& o) {
            T* c = o.GetComponent<T>();
            if (c == nullptr) c = o.AddComponent<T>();
            for (const auto& [k, p] : single) c->SetPath(k, p);
            for (const auto& [k, p] : lists) c->SetPaths(k, p);
        };
        return {};
    };
}

}  // namespace CarGame
