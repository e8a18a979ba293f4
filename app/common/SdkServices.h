// The desktop stand-ins for the device SDK, registered with a host's bridge as the game
// runs them: the content folder of the command line, rewarded adverts that play their
// stand-in unless --no-rewards (banners and the other adverts show nothing), analytics in
// the data folder, and the device tools opening addresses with the host's opener.
#pragma once

#include <memory>
#include <string>

#include "common/CommandLine.h"
#include "common/Paths.h"
#include "sdk/AdService.h"
#include "sdk/AnalyticsService.h"
#include "sdk/ContentService.h"
#include "sdk/DeviceTools.h"

namespace app {

// The advert service's set-up for the game on the desktop.
inline sdk::AdServiceConfig DesktopAdConfig(const Options& opt) {
    sdk::AdServiceConfig config;
    config.ready = !opt.noRewards;
    config.rewardedOnly = true;
    return config;
}

struct SdkServices {
    std::shared_ptr<sdk::ContentService> content;
    std::shared_ptr<sdk::AdService> ads;
    std::shared_ptr<sdk::AnalyticsService> analytics;
    std::shared_ptr<sdk::DeviceTools> tools;

    template <class Host>
    SdkServices(Host& host, const Options& opt) {
        const std::string contentDir = opt.contentDir.empty() ? DefaultContentDir() : opt.contentDir;
        content = sdk::ContentService::Register(host.GetBridge(), host.GetMessages(), {contentDir});
        ads = sdk::AdService::Register(host.GetBridge(), host.GetMessages(), host.GetMainLoop(),
                                       DesktopAdConfig(opt));
        if (host.GetDataFolder() != nullptr)
            analytics = sdk::AnalyticsService::Register(host.GetBridge(), *host.GetDataFolder());
        tools = sdk::DeviceTools::Register(host.GetBridge(), &host.GetUrlOpener());
    }
};

}  // namespace app
