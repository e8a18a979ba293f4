/*
 * Runs the about sub-page: it shows the app version, opens the shipped documents, counts taps on
 * the version line and leads back to the first sub-page. A document tap takes the current scene,
 * turns the relative path into a file address once the file is known to exist, and passes it to
 * the scene's UrlOpener. Failures on the way are logged and end the tap without opening anything.
 * Buttons are resolved from layout paths and listen only while the component is enabled.
 */
#include "menus/SettingTwoPanel.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/host/UrlOpener.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "foundation/PathConfig.h"
#include "foundation/Tools.h"
#include "menus/DebugPanel.h"
#include "menus/SettingPanel.h"
#include "platform/VelbriskToolsManager.h"
#include "ui/framework/UIEvent.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

namespace {
namespace fs = std::filesystem;
using Click = UIEvent::Callback;
constexpr auto kClick = engine::EventTriggerType::PointerClick;

// Null buttons are skipped, so a layout may leave some out. The callback passed for removal is a
// new binding of the same object and method, not the instance that was added.
void SetClick(engine::Component* button, const Click& callback, bool add) {
    if (button == nullptr) return;
    if (add)
        UIEvent::AddListener(button->GetGameObject(), kClick, callback);
    else
        UIEvent::RemoveListener(button->GetGameObject(), kClick, callback);
}

// A local path as a file address: characters outside the unreserved set and '/' are
// percent-encoded, so spaces and non-ASCII names survive the browser.
std::string FileAddress(const fs::path& path) {
    std::string out = "file://";
    // The bytes are read as unsigned so that one above 127 prints as two hex digits instead of a
    // sign-extended number. A space becomes %20, and a UTF-8 é, two bytes long, becomes %C3%A9.
    for (unsigned char c : path.generic_string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

void OpenFromPage(std::string_view relativePath) {
    // The scene is fetched at each tap, so no scene pointer is kept between taps.
    engine::Scene* scene = GameScene::Get();
    if (scene == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "Settings: no scene to open " + std::string(relativePath));
        return;
    }
    SettingTwoPanel::OpenDocument(*scene, relativePath);
}
}  // namespace

void SettingTwoPanel::Awake() {
    ResolvePaths();
}

void SettingTwoPanel::Start() {
    // The text must be resolved before the version is written; if the layout gives none, the
    // version is not shown.
    ResolvePaths();
    if (serlisetext != nullptr) serlisetext->text = VelbriskToolsManager::GetAppVersion();
}

void SettingTwoPanel::OnEnable() {
    // Wire passes over buttons that are still null and does not retry them while enabled, so the
    // lookup comes first.
    ResolvePaths();
    Wire(true);
}

void SettingTwoPanel::OnDisable() {
    Wire(false);
}

void SettingTwoPanel::OnShowPanel(bool isShow) {
    GetGameObject().SetActive(isShow);
}

void SettingTwoPanel::OnTermsOfServiceBtn(engine::PointerEventData&) {
    OpenFromPage(PathConfig::Termsofuse);
}

void SettingTwoPanel::OnPolicyBtn(engine::PointerEventData&) {
    OpenFromPage(PathConfig::Privacy);
}

void SettingTwoPanel::OnVersionBtn(engine::PointerEventData&) {
    ++m_ClickVersionBtnNum;
    // With the default of 20, taps 1 to 19 return here and the 20th goes on. The count is reset
    // before the panel is opened, so the next opening takes another full 20 taps.
    if (m_ClickVersionBtnNum < m_ClickNum) return;
    m_ClickVersionBtnNum = 0;
    if (UIManager* ui = UIManager::Instance()) ui->OpenPanel<DebugPanel>();
}

void SettingTwoPanel::OnBackBtn(engine::PointerEventData&) {
    // SettingPanel answers this in OnPanelMgr by hiding this sub-page and showing the first.
    EventManager::OnOpenSettingPanelSwitchNotify.BroadCastEvent(SettingPanel::kFirstPage);
}

std::string SettingTwoPanel::DocumentAddress(engine::Scene& scene, std::string_view relativePath) {
    const auto* assets = scene.GetService<engine::AssetLoader>();
    if (assets == nullptr || assets->GetAssetsFolder().empty()) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "Settings: no packaged assets, so " + std::string(relativePath) + " cannot be found");
        // An empty result is the failure signal that OpenDocument tests for.
        return {};
    }
    // The trailing separator has to go, or parent_path below would yield the assets folder itself
    // instead of the folder above it. For example, "/opt/share/assets/" is cut to
    // "/opt/share/assets", whose parent is "/opt/share"; with "docs/a.html" the document is then
    // "/opt/share/docs/a.html".
    fs::path assetsFolder = fs::path(assets->GetAssetsFolder()).lexically_normal();
    // "share/assets/" normalises to "share/assets/" with an empty last element.
    if (!assetsFolder.has_filename()) assetsFolder = assetsFolder.parent_path();
    std::error_code error;
    // This overload reports failure through error instead of throwing.
    const fs::path shareFolder = fs::absolute(assetsFolder, error).parent_path();
    const fs::path document = (shareFolder / fs::path(relativePath)).lexically_normal();
    // The order matters: is_regular_file overwrites error, so the result of absolute has to be
    // tested first. A folder at that path is refused like a missing file.
    if (error || !fs::is_regular_file(document, error)) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "Settings: the document " + document.string() + " is missing; nothing is opened");
        return {};
    }
    return FileAddress(document);
}

bool SettingTwoPanel::OpenDocument(engine::Scene& scene, std::string_view relativePath) {
    const std::string address = DocumentAddress(scene, relativePath);
    // DocumentAddress has already logged the reason, so nothing is added here.
    if (address.empty()) return false;
    auto* opener = scene.GetService<engine::UrlOpener>();
    if (opener == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "Settings: nothing in this run opens " + address);
        return false;
    }
    // The opener's own result is passed on; OpenFromPage ignores it.
    return opener->OpenUrl(address);
}

// Attaches (on) or detaches every button's click listener, once each way.
void SettingTwoPanel::Wire(bool on) {
    // Keeps a repeated enable from adding listeners twice; doubled on the version line, they would
    // count each tap as two.
    if (m_Wired == on) return;
    m_Wired = on;
    SetClick(TermsOfServiceBtn, Click::Bind(this, &SettingTwoPanel::OnTermsOfServiceBtn), on);
    SetClick(PolicyBtn, Click::Bind(this, &SettingTwoPanel::OnPolicyBtn), on);
    SetClick(VersionBtn, Click::Bind(this, &SettingTwoPanel::OnVersionBtn), on);
    SetClick(BackBtn, Click::Bind(this, &SettingTwoPanel::OnBackBtn), on);
}

void SettingTwoPanel::ResolvePaths() {
    engine::GameObject& self = GetGameObject();
    UIPath::Resolve<UIButton>(self, m_Paths.terms, TermsOfServiceBtn);
    UIPath::Resolve<UIButton>(self, m_Paths.policy, PolicyBtn);
    UIPath::Resolve<UIButton>(self, m_Paths.version, VersionBtn);
    UIPath::Resolve<UIButton>(self, m_Paths.back, BackBtn);
    // Unlike the others this is a Text, not a button, so Wire leaves it alone.
    UIPath::Resolve<engine::Text>(self, m_Paths.versionText, serlisetext);
}

engine::UiLayoutLoader::ComponentReader SettingTwoPanel::LayoutReader() {
    UIWidgetLayout<SettingTwoPanel> layout;
    auto path = [&](const char* key, std::string Paths::*member) {
        // Only the member pointer is captured, by value, because the setter is called after this
        // function has returned.
        layout.Path(key, [member](SettingTwoPanel& p, std::string v) { p.m_Paths.*member = std::move(v); });
    };
    path("TermsOfServiceBtn", &Paths::terms);
    path("PolicyBtn", &Paths::policy);
    path("VersionBtn", &Paths::version);
    path("BackBtn", &Paths::back);
    path("serlisetext", &Paths::versionText);
    // The count is held at 1 or more: a layout value of 0 or -5 becomes 1, which opens the debug
    // panel at every tap.
    layout.Int("m_ClickNum", [](SettingTwoPanel& p, int n) { p.m_ClickNum = n < 1 ? 1 : n; });
    return layout.Reader();
}

}  // namespace CarGame
