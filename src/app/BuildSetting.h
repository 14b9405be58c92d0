#pragma once
// The market a build is made for, as the frontend's command line chose it. It decides the
// language forced at every start, and in later screens the level folder and advert units.

namespace App {

class BuildSetting {
public:
    enum class EMarket { None = 0, Korea = 1, Global = 2, Japan = 3 };

    static EMarket market();
};

} // namespace App
