#pragma once
// The build's settings asset, the resource "BuildSetting": the market the build is made for
// and the package identifiers of each market. The market decides the language forced at every
// start, the level folder, the advert units and the localized pictures. A --market given on
// the command line (a developer trying another market's build) overrides the asset's.

#include <string>

namespace App {

class BuildSetting {
public:
    enum class EMarket { None = 0, Korea = 1, Global = 2, Japan = 3 };

    EMarket marketOfAsset = EMarket::None;
    std::string package_kr;
    std::string package_jp;
    std::string package_gl;

    // Read on first access and kept while the engine runs; a missing or unreadable asset is logged
    // once and reads as market None.
    static const BuildSetting& singleton();
    static EMarket market();
};

} // namespace App
