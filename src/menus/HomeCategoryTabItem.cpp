/*
 * Draws one category tab and passes its taps on. The layout reader stores paths, ResolvePaths
 * turns them into pointers in Awake and OnEnable, and OnInit gives the tab its category. A tap
 * only tells HomePanelDataMgr; the look follows from OnClickHomeTitleNotify, whose category each
 * listening tab compares with its own m_Type. OnEnable and OnDisable add and remove the event
 * handler and the click listener.
 */
#include "menus/HomeCategoryTabItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "menus/HomePanelDataMgr.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

namespace {
using Type = GlobalEnum::MusicTitleType;
}  // namespace

std::string_view HomeCategoryTabItem::TypeName(Type type) {
    switch (type) {
        case Type::All:
            return "All";
        case Type::New:
            return "New";
        case Type::Hard:
            return "Hard";
        case Type::Expert:
            return "Expert";
        case Type::Favorite:
            return "Favorite";
        case Type::MyMusic:
            return "My music";
    }
    // Reached only by a value outside the enumerators above.
    return "All";
}

std::string HomeCategoryTabItem::ButtonName(Type type) {
    std::string name = "Tab";
    // "My music" becomes "TabMyMusic": the flag starts true, is spent by the first letter and set
    // again by a space, which itself is dropped.
    bool upper = true;
    for (char c : TypeName(type)) {
        if (c == ' ') {
            upper = true;
            continue;
        }
        name += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        upper = false;
    }
    return name;
}

void HomeCategoryTabItem::ResolvePaths() {
    UIPath::Resolve(GetGameObject(), m_BtnPath, m_Btn);
    UIPath::Resolve(GetGameObject(), m_TypeTextPath, m_TypeText);
    UIPath::Resolve(GetGameObject(), m_SelectedImagePath, m_SelectedImage);
}

void HomeCategoryTabItem::Awake() { ResolvePaths(); }

void HomeCategoryTabItem::OnEnable() {
    ResolvePaths();
    if (!m_Listening) {
        m_Listening = true;
        EventManager::OnClickHomeTitleNotify.AddEventHandler(
            Action<Type>::Bind(this, &HomeCategoryTabItem::OnChangeState));
    }
    // m_WiredBtn is both the mark that a listener is in place and the button holding it, so
    // enabling twice adds one listener and OnDisable removes it from the right button.
    if (m_Btn != nullptr && m_WiredBtn == nullptr) {
        m_WiredBtn = m_Btn;
        m_ClickListener = m_Btn->onClick.AddListener([this] { OnChangeMusicList(); });
    }
}

void HomeCategoryTabItem::OnDisable() {
    if (m_Listening) {
        m_Listening = false;
        EventManager::OnClickHomeTitleNotify.RemoveEventHandler(
            Action<Type>::Bind(this, &HomeCategoryTabItem::OnChangeState));
    }
    if (m_WiredBtn != nullptr) {
        m_WiredBtn->onClick.RemoveListener(m_ClickListener);
        m_WiredBtn = nullptr;
    }
}

void HomeCategoryTabItem::OnInit(Type type) {
    // Set before OnChangeState below, which compares against it.
    m_Type = type;
    // The list's recycling key stays the template's name: with the tab's name there, no
    // recycled tab would ever be taken again and each reload would make five more.
    if (m_TypeText != nullptr) m_TypeText->text = std::string(TypeName(type));
    // Each tab's button is named after its category without spaces ("TabExpert",
    // "TabMyMusic"), so a script can press it.
    if (m_Btn != nullptr) m_Btn->GetGameObject().SetName(ButtonName(type));
    // The event tells only of later changes, so a new or recycled tab asks for the current choice;
    // a recycled one may still wear the look of its former category.
    OnChangeState(HomePanelDataMgr::Instance()->MusicTitleType());
}

void HomeCategoryTabItem::OnChangeMusicList() { HomePanelDataMgr::Instance()->OnChangeMusicTitleType(m_Type); }

void HomeCategoryTabItem::OnChangeState(Type type) {
    // The tab losing the choice resets itself here, with no tab knowing the others.
    if (type == m_Type)
        SelectedState();
    else
        NormalState();
}

void HomeCategoryTabItem::SelectedState() {
    if (m_TypeText != nullptr) {
        m_TypeText->color = m_SelectedTypeTextColor;
        m_TypeText->fontSize = kSelectedFontSize;
    }
    if (m_SelectedImage != nullptr) m_SelectedImage->color = engine::Color{1, 1, 1, 1};
}

// Sets everything SelectedState sets, so neither look leaves a trace of the other.
void HomeCategoryTabItem::NormalState() {
    if (m_TypeText != nullptr) {
        m_TypeText->color = m_NormalTypeTextColor;
        m_TypeText->fontSize = kNormalFontSize;
    }
    // Fully transparent, while the image's object stays active.
    if (m_SelectedImage != nullptr) m_SelectedImage->color = engine::Color{0, 0, 0, 0};
}

engine::UiLayoutLoader::ComponentReader HomeCategoryTabItem::LayoutReader() {
    UIWidgetLayout<HomeCategoryTabItem> layout;
    // The setters keep only the path text; the lookup waits for ResolvePaths.
    layout.Path("m_Btn", [](HomeCategoryTabItem& c, std::string p) { c.m_BtnPath = std::move(p); });
    layout.Path("m_TypeText", [](HomeCategoryTabItem& c, std::string p) { c.m_TypeTextPath = std::move(p); });
    layout.Path("m_SelectedImage",
                [](HomeCategoryTabItem& c, std::string p) { c.m_SelectedImagePath = std::move(p); });
    layout.Colour("m_SelectedTypeTextColor",
                  [](HomeCategoryTabItem& c, engine::Color v) { c.m_SelectedTypeTextColor = v; });
    layout.Colour("m_NormalTypeTextColor", [](HomeCategoryTabItem& c, engine::Color v) { c.m_NormalTypeTextColor = v; });
    return layout.Reader();
}

}  // namespace CarGame
