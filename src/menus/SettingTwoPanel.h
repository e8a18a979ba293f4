// The about sub-page of the settings: the app's version (twenty taps on it open the debug
// panel), the privacy-policy and terms-of-use documents, and the way back.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/UiLayoutLoader.h"

namespace engine {
class Scene;
class Text;
struct PointerEventData;
}  // namespace engine

namespace CarGame {

class UIButton;

class SettingTwoPanel : public engine::Component {
public:
    UIButton* TermsOfServiceBtn = nullptr;
    UIButton* PolicyBtn = nullptr;
    // The version line; counts taps.
    UIButton* VersionBtn = nullptr;
    UIButton* BackBtn = nullptr;
    // The app's version, written at the sub-page's first start.
    engine::Text* serlisetext = nullptr;
    // Taps on the version line that open the debug panel.
    int m_ClickNum = 20;
    // Taps counted so far; kept while the page is away, so a tester may pause between taps.
    int m_ClickVersionBtnNum = 0;

    // Activates or deactivates the sub-page.
    void OnShowPanel(bool isShow);

    void OnTermsOfServiceBtn(engine::PointerEventData& data);
    void OnPolicyBtn(engine::PointerEventData& data);
    void OnVersionBtn(engine::PointerEventData& data);
    // Asks the settings page for the first sub-page.
    void OnBackBtn(engine::PointerEventData& data);

    // The address of a document shipped with the game, given relative to the share folder
    // (the folder that holds the packaged assets folder): a file address, or empty (with a
    // log line) when the scene has no assets or the document is not there.
    static std::string DocumentAddress(engine::Scene& scene, std::string_view relativePath);
    // Opens that document through the scene's address opener; false when it could not.
    static bool OpenDocument(engine::Scene& scene, std::string_view relativePath);

    // Reads the sub-page from a layout ("SettingTwoPanel"): references by their paths
    // below it, and "m_ClickNum".
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    void Start() override;
    // Buttons are wired only while the sub-page is active.
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Paths {
        std::string terms, policy, version, back, versionText;
    };
    void ResolvePaths();
    void Wire(bool on);

    Paths m_Paths;
    bool m_Wired = false;
};

}  // namespace CarGame
