// The build's settings asset: the market it names, a command line that overrides it, and an
// asset that is missing or damaged.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "app/BuildSetting.h"
#include "platform/BuildSettings.h"

using App::BuildSetting;

namespace {

class BuildSettingTest : public DataTest {
protected:
    void TearDown() override {
        Platform::BuildSettings::SetMarket("");
        DataTest::TearDown();
    }
};

TEST_F(BuildSettingTest, TheAssetNamesTheMarketUnlessTheCommandLineChoseOne) {
    UseResources({{"BuildSetting.json", R"({"market": 3, "package_jp": "jp.pkg"})"}});
    EXPECT_EQ(BuildSetting::market(), BuildSetting::EMarket::Japan);
    EXPECT_EQ(BuildSetting::singleton().package_jp, "jp.pkg");
    Platform::BuildSettings::SetMarket("global");
    EXPECT_EQ(BuildSetting::market(), BuildSetting::EMarket::Global);
}

TEST_F(BuildSettingTest, AMissingOrDamagedAssetIsMarketNone) {
    for (const char* text : {"", "[1, 2]", R"({"market": 9})", R"({"market": "korea"})"}) {
        UseResources({{"BuildSetting.json", text}});
        EXPECT_EQ(BuildSetting::market(), BuildSetting::EMarket::None) << text;
    }
    EXPECT_EQ(LogsWith("[BuildSetting] the resource BuildSetting is missing").size(), 2u);
}

} // namespace
