/*
 * Builds the home screen's three pages and hands the song list's title object to the category
 * tabs. The layout reader fills the buttons, the tabs and three holders, and OnBound needs those
 * holders in place because each page is instantiated under its own. A page that cannot be made
 * leaves its pointer null while the others are still tried, so users of the page pointers must
 * allow for null.
 */
#include "menus/HomePanelCtrl.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Tools.h"
#include "menus/HomeCategoryTabsCtrl.h"
#include "menus/MusicListPanel.h"
#include "menus/SettingPanel.h"
#include "menus/StorePanel.h"
#include "ui/framework/UICtrlLayout.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
// Makes the page's template under its holder and returns the page component on its root.
template <class Page>
Page* MakePage(engine::RectTransform* holderRect, const char* address) {
    engine::GameObject* holder = holderRect != nullptr ? &holderRect->GetGameObject() : nullptr;
    if (holder == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, std::string("HomePanel: no holder for ") + address);
        return nullptr;
    }
    engine::Scene& scene = holder->GetScene();
    auto* assets = scene.GetService<engine::AssetLoader>();
    if (assets == nullptr) return nullptr;
    // The result is used on the next line, so the page exists by the time OnBound returns instead
    // of arriving later.
    engine::AssetResult r = assets->WaitForCompletion(address, engine::AssetKind::Template);
    std::shared_ptr<const engine::Prefab> prefab = r.GetTemplate();
    if (!prefab) {
        Tools::Debug(GlobalEnum::DebugColor::Red, std::string("HomePanel: page ") + address + " not loaded: " + r.error);
        return nullptr;
    }
    // An instance whose root lacks the page component stays under the holder; only the returned
    // pointer is null.
    engine::GameObject* root = scene.Instantiate(*prefab, &holder->GetTransform());
    Page* page = root != nullptr ? root->GetComponent<Page>() : nullptr;
    if (page == nullptr)
        Tools::Debug(GlobalEnum::DebugColor::Red, std::string("HomePanel: page ") + address + " has no page component on its root");
    return page;
}
}  // namespace

void HomePanelCtrl::OnBound() {
    // Inside the class the member MusicListPanel hides the type of the same name, so the template
    // argument needs the word "class". The null check keeps a page that is already set from being
    // made twice.
    if (MusicListPanel == nullptr) MusicListPanel = MakePage<class MusicListPanel>(m_MusicListHolder, kMusicListPage);
    if (StorePanel == nullptr) StorePanel = MakePage<class StorePanel>(m_StoreHolder, kStorePage);
    if (SettingPanel == nullptr) SettingPanel = MakePage<class SettingPanel>(m_SettingHolder, kSettingPage);
    // This follows the page creation because the title object lives inside the song list page.
    if (CategoryTabs != nullptr && MusicListPanel != nullptr && MusicListPanel->TitleRect != nullptr)
        CategoryTabs->ShowWith(&MusicListPanel->TitleRect->GetGameObject());
}

engine::UiLayoutLoader::ComponentReader HomePanelCtrl::LayoutReader() {
    using C = HomePanelCtrl;
    UICtrlLayout<C> layout;
    layout.Reference("StoreBtn", &C::StoreBtn)
        .Reference("MusicListBtn", &C::MusicListBtn)
        .Reference("SettingBtn", &C::SettingBtn)
        .Reference("BackTopBtn", &C::BackTopBtn)
        .Reference("CategoryTabs", &C::CategoryTabs);
    // These layout keys carry the page names but fill the private holders; the public page
    // pointers are set in OnBound.
    layout.Reference("MusicListPanel", &C::m_MusicListHolder)
        .Reference("StorePanel", &C::m_StoreHolder)
        .Reference("SettingPanel", &C::m_SettingHolder);
    return layout.Reader();
}

}  // namespace CarGame
