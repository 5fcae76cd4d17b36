/*
 * Checks a coin balance together with the event it raises when it changes. Each balance is paired
 * with a counter subscribed to that event, so a test can tell a silent call from one that
 * notifies. Limits of int appear throughout, since the balance must stop there and not wrap.
 */
#include "core/economy/Currency.h"

#include <gtest/gtest.h>

#include <limits>

using Core::Economy::Currency;

namespace {

// The subscription holds a pointer to this object, so it has to stay where it was built; a copy
// would go on counting into the original.
struct Counted {
    explicit Counted(int start) : currency(start) {
        currency.currencyChanged.Subscribe([this] { ++raised; });
    }
    Currency currency;
    int raised = 0;
};

}  // namespace

TEST(CurrencyTest, PurchaseOfTheWholeBalanceThenNothingLeft) {
    Counted c(100);
    EXPECT_EQ(c.currency.currentCurrency(), 100);
    EXPECT_TRUE(c.currency.TryPurchase(100));
    EXPECT_EQ(c.currency.currentCurrency(), 0);
    EXPECT_EQ(c.raised, 1);
    EXPECT_FALSE(c.currency.TryPurchase(1));
    EXPECT_EQ(c.currency.currentCurrency(), 0);
    EXPECT_EQ(c.raised, 1);
    // A free purchase always succeeds and is silent.
    EXPECT_TRUE(c.currency.TryPurchase(0));
    EXPECT_EQ(c.raised, 1);
}

TEST(CurrencyTest, FreePurchaseSucceedsSilentlyOnAnyBalance) {
    // A plain comparison of cost and balance would refuse 0 at a balance of -1, so a free purchase
    // has to be let through whatever the balance is.
    for (int start : {0, 40, -1, -500, std::numeric_limits<int>::min()}) {
        Counted c(start);
        EXPECT_TRUE(c.currency.TryPurchase(0)) << "balance " << start;
        EXPECT_EQ(c.currency.currentCurrency(), start);
        EXPECT_EQ(c.raised, 0) << "balance " << start;
    }
}

TEST(CurrencyTest, ChangesAndWhatTheyRaise) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int start;
        int change;
        int balance;
        int raised;
    } cases[] = {
        {100, 0, 100, 0},       // AddCurrency(0) raises nothing
        {100, -150, -50, 1},    // the balance may go negative
        {100, 25, 125, 1},
        {kMax - 1, 10, kMax, 1},  // saturates instead of wrapping
        {kMin + 1, -10, kMin, 1},
    };
    for (const Case& k : cases) {
        // AddCurrency and ChangeCurrency must behave alike, so each gets its own balance and
        // counter.
        Counted add(k.start), change(k.start);
        add.currency.AddCurrency(k.change);
        change.currency.ChangeCurrency(k.change);
        for (const Counted* c : {&add, &change}) {
            EXPECT_EQ(c->currency.currentCurrency(), k.balance) << k.start << " + " << k.change;
            EXPECT_EQ(c->raised, k.raised) << k.start << " + " << k.change;
        }
    }
}

TEST(CurrencyTest, CanAffordComparesWithTheBalance) {
    Currency c(50);
    EXPECT_TRUE(c.CanAfford(50));
    EXPECT_FALSE(c.CanAfford(51));
    EXPECT_TRUE(c.CanAfford(-5));
    // A negative cost is a refund and cannot overflow.
    EXPECT_TRUE(c.TryPurchase(std::numeric_limits<int>::min()));
    // 50 plus 2147483648 is more than an int can hold, so the refund stops at 2147483647.
    EXPECT_EQ(c.currentCurrency(), std::numeric_limits<int>::max());
}
