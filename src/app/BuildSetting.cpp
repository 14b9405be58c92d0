#include "app/BuildSetting.h"

#include "platform/BuildSettings.h"

namespace App {

BuildSetting::EMarket BuildSetting::market() {
    const auto& name = Platform::BuildSettings::Market();
    if (name == "korea") return EMarket::Korea;
    if (name == "global") return EMarket::Global;
    if (name == "japan") return EMarket::Japan;
    return EMarket::None;
}

} // namespace App
