#pragma once
// What a shop purchase pays from: the saved coin balance (the level-progress game manager implements it).
namespace Core::Economy {

class CoinWallet {
public:
    virtual ~CoinWallet() = default;
    virtual int Balance() const = 0;
    // The balance the save held when this run started: what settles a purchase that a crash interrupted.
    virtual int BalanceAtStart() const = 0;
    // Takes price from the balance and saves at once. When the save fails, the balance is as it was and
    // Core::Data::SaveError is thrown.
    virtual void Pay(int price) = 0;
};

}  // namespace Core::Economy
