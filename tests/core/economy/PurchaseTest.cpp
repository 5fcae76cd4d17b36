// Settling the pending-purchase record a crash left behind: an unreadable record is dropped with an error and
// changes nothing.
#include "core/economy/Purchase.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/services/Preferences.h"

using engine::Preferences;

namespace {

// A readable record of a purchase whose coins were never taken (the balance is not 100): settling it puts the
// old price back.
std::string UnpaidRecord(const std::string& extra) {
    return R"({"balanceAfter": 100, "changes": [{"key": "HealthPrice0", "before": {"type": "int", "value": 250},)"
           R"( "after": {"type": "int", "value": 500}}])" + extra + "}";
}

TEST(PurchaseTest, AnUnreadablePendingRecordIsDroppedWithoutChangingAnything) {
    struct Case {
        const char* what;
        std::string record;
        const char* error;
    };
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        {"nested far deeper than any record", UnpaidRecord(R"(, "note": )" + deep), "nesting deeper than"},
        {"a key given twice", UnpaidRecord(R"(, "balanceAfter": 900)"), "duplicate key"},
        {"cut short", UnpaidRecord("").substr(0, 40), "parse error"},
    };
    for (const Case& c : cases) {
        Preferences::UseMemory();
        Preferences::SetInt("HealthPrice0", 500);
        Preferences::SetString("PendingPurchase", c.record);
        engine::LogCapture log;
        Core::Economy::Purchase::ResolvePending(1000);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Dropping an unreadable pending-purchase record")) << c.what;
        EXPECT_TRUE(log.Contains(c.error)) << c.what;
        EXPECT_EQ(Preferences::GetInt("HealthPrice0"), 500) << c.what;
        EXPECT_FALSE(Preferences::HasKey("PendingPurchase")) << c.what;
    }
    // The same record, readable, is settled.
    Preferences::UseMemory();
    Preferences::SetInt("HealthPrice0", 500);
    Preferences::SetString("PendingPurchase", UnpaidRecord(""));
    Core::Economy::Purchase::ResolvePending(1000);
    EXPECT_EQ(Preferences::GetInt("HealthPrice0"), 250);
    Preferences::UseMemory();
}

}  // namespace
