// The song list's search page: a text field, a clear button and a list of song entries.
// An empty field lists the hot songs; text in it lists the songs whose name holds the
// text, ignoring letter case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/ui/IScrollListDelegate.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayoutLoader.h"

namespace engine {
class InputField;
class ScrollList;
}  // namespace engine

namespace CarGame {

struct MusicData;
class UIButton;

class MusicSearchPanel : public engine::Component, public engine::IScrollListDelegate {
public:
    static constexpr float kCellSize = 250.0f;

    // The results: songs of the catalogue (not owned), replaced whole on every change.
    std::vector<const MusicData*> _data;
    engine::ScrollList* SearchScroller = nullptr;
    // The song entry template, loaded by address when the page first wakes.
    std::shared_ptr<const engine::Prefab> m_MusicItem;
    engine::InputField* SearchInputField = nullptr;
    UIButton* ClearInput = nullptr;

    // Rebuilds the results for the field's text and shows them from the top.
    void OnSearchInput(const std::string& text);
    // Empties the field; its change notice brings back the hot songs.
    void OnClearInput();
    // Redraws the visible entries (which of them shows its preview playing).
    void OnPlayAudio();

    // The songs a query finds, in catalogue order: the hot songs for an empty query,
    // else those whose lower-cased name contains the lower-cased query (ASCII letters
    // fold; other bytes compare as they are).
    static std::vector<const MusicData*> Search(const std::vector<MusicData>& songs, const std::string& text);

    int GetNumberOfCells(engine::ScrollList& list) override;
    float GetCellViewSize(engine::ScrollList& list, int dataIndex) override;
    engine::ScrollListCellView* GetCellView(engine::ScrollList& list, int dataIndex, int cellIndex) override;

    // Reads the page from a layout ("MusicSearchPanel"): "SearchScroller",
    // "SearchInputField" and "ClearInput" as paths below it, "m_MusicItem" as the address
    // of the entry template.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct MusicSearchPanelLayout;
    void ResolvePaths();
    void FirstStart();

    std::string m_ScrollerPath, m_InputPath, m_ClearPath, m_MusicItemAddress;
    engine::UiEvent<const std::string&>::ListenerId m_InputListener = 0;
    engine::UiEvent<>::ListenerId m_ClearListener = 0;
    bool m_Resolved = false;
    bool m_Started = false;
    bool m_Listening = false;
    // Heard from the first start until destruction, shown or not: the results point into
    // the catalogue.
    bool m_FollowsCatalogue = false;
    void OnMusicListChanged();
};

}  // namespace CarGame
