// The catalogue's argument types, and a panel's registrations on it.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "foundation/EventManager.h"
#include "foundation/UIFEventAutoRelease.h"

namespace CarGame {
namespace {

// Checks at compile time that the catalogue's events carry exact argument types, and at run time
// that a panel's handler is no longer called once its registrations are released. kIs compares the
// whole event type with FEvent of the listed arguments, so a changed signature stops the build
// instead of failing a test. The run-time test hands each Subscribe result to AutoRelease,
// broadcasts, then calls Disabled and broadcasts again.
template <class Event, class... Args>
constexpr bool kIs = std::is_same_v<Event, FEvent<Args...>>;

using EM = EventManager;
static_assert(kIs<decltype(EM::OnLoadProgressNotify), float>);
static_assert(kIs<decltype(EM::OnLoadingFinishNotify)>);
static_assert(kIs<decltype(EM::OnSetCameraFollow), engine::Transform*>);
static_assert(kIs<decltype(EM::OnPropCollisionNotify), PropEntity*, float>);
// The match is exact, const and reference included: FEvent<std::string> would not pass here.
static_assert(kIs<decltype(EM::OnCntTimeNotity), const std::string&>);
static_assert(kIs<decltype(EM::OnClickHomeTitleNotify), GlobalEnum::MusicTitleType>);
static_assert(kIs<decltype(EM::OnStorePreviewCarColorNotify), CarColorTable*>);
static_assert(kIs<decltype(EM::OnSwitchPlayingPanelState), GlobalEnum::PlayingPanelState>);
static_assert(kIs<decltype(EM::OnBoomFxNotify), engine::Vector3>);
static_assert(kIs<decltype(EM::OnCarWheelsNotify), bool>);

struct CountdownItem {
    std::string shown;
    // Starts at None, so a later CloseToSettlement can only have come from the broadcast.
    GlobalEnum::PlayingPanelState state = GlobalEnum::PlayingPanelState::None;
    void OnTimeNotity(const std::string& text) { shown = text; }
    void OnPanelState(GlobalEnum::PlayingPanelState s) { state = s; }
};

struct PanelCtrl : UIFEventAutoRelease {};

TEST(EventManager, PanelRegistersOnTheCatalogueAndReleasesOnClose) {
    // The handlers are bound to item's address, so item has to outlive the registrations.
    CountdownItem item;
    PanelCtrl ctrl;
    // The event is a static shared by the whole program, so the test compares with the count it
    // found and does not assume zero.
    const std::size_t before = EM::OnCntTimeNotity.HandlerCount();
    ctrl.AutoRelease(
        EM::OnCntTimeNotity.Subscribe(Action<const std::string&>::Bind(&item, &CountdownItem::OnTimeNotity)));
    ctrl.AutoRelease(EM::OnSwitchPlayingPanelState.Subscribe(
        Action<GlobalEnum::PlayingPanelState>::Bind(&item, &CountdownItem::OnPanelState)));

    EM::OnCntTimeNotity.BroadCastEvent("07:05:09");
    EM::OnSwitchPlayingPanelState.BroadCastEvent(GlobalEnum::PlayingPanelState::CloseToSettlement);
    EXPECT_EQ(item.shown, "07:05:09");
    EXPECT_EQ(item.state, GlobalEnum::PlayingPanelState::CloseToSettlement);

    ctrl.Disabled();
    // The text differs from the first one, so a handler that was still registered would overwrite
    // shown.
    EM::OnCntTimeNotity.BroadCastEvent("00:00:00");
    EXPECT_EQ(item.shown, "07:05:09");
    EXPECT_EQ(EM::OnCntTimeNotity.HandlerCount(), before);
}

}  // namespace
}  // namespace CarGame
