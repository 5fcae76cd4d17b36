// A health upgrade bought in the shipped Shop by a click is still the dragon's in the next run of Level1 on the
// same data folder: the whole road through the command line, the save and the preference store.
#include <gtest/gtest.h>

#include "app/Commands.h"
#include "platform/engine/Engine.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/Preferences.h"
#include "services/ServicesTestSupport.h"

namespace {

std::string RunAndPrint(const std::vector<std::string>& args) {
    engine::Log::SetPrinting(false);
    testing::internal::CaptureStdout();
    const int code = app::RunCommand(app::ParseCommandLine(args));
    std::string out = testing::internal::GetCapturedStdout();
    engine::Log::SetPrinting(true);
    EXPECT_EQ(code, 0) << out;
    return out;
}

TEST(ShopRestartTest, AHealthUpgradeBoughtInTheShopIsTheDragonsInTheNextRun) {
    testsupport::TempFolder folder;
    testsupport::ScopedEnv device("BRIMWALD_DEVICE_ID", "shop-restart-test");
    const std::string data = folder.Path().string();
    const std::string script =
        (std::filesystem::path(BRIMWALD_DATA_DIR) / "scripts" / "shop_health_upgrade.jsonl").string();
    EXPECT_EQ(RunAndPrint({"run", "Level1", "--frames", "2", "--data-dir", data, "--print", "#dragon0/Health.maxHealth"}),
              "#dragon0/Health.maxHealth = 100\n");
    RunAndPrint({"run", "Shop", "--frames", "20", "--data-dir", data, "--input", script});
    EXPECT_EQ(RunAndPrint({"run", "Level1", "--frames", "2", "--data-dir", data, "--print", "#dragon0/Health.maxHealth"}),
              "#dragon0/Health.maxHealth = 110\n");
    engine::Preferences::UseMemory();
    engine::DataFolderLock::ReleaseAll();
}

}  // namespace
