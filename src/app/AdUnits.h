#pragma once
// The advert unit ids of the systems table, by use and by the market a build is made for.

#include <string>

#include "app/BuildSetting.h"

namespace App {

class AdUnits {
public:
    enum class Use { Banner, StageClear, Reward };

    // Korea reads the plain keys, Japan the keys ending "_JP", every other market "_GL".
    static std::string Get(Use use, BuildSetting::EMarket market);
};

} // namespace App
