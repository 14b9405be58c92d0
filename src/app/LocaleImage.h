#pragma once
// Pictures with words drawn into them, in the build's market's version: each target image gets
// the Korean, the Japanese or the English picture (Global and None) of its slot. The interface
// language plays no part: the pictures belong to the market the build is made for.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Image.h"

namespace App {

class LocaleImage : public Platform::Behaviour {
public:
    std::vector<Platform::Image*> targets;
    std::vector<std::string> m_ko; // sprite resource paths, one per target
    std::vector<std::string> m_en;
    std::vector<std::string> m_ja;

    static LocaleImage* _singletone; // the last one enabled

    static void Refresh();

    void OnEnable() override;
    void OnDestroy() override;
    static void Reflect();

private:
    void Apply();
};

} // namespace App
