#pragma once
// The generic half of the level-progress manager: one persistent instance that owns the saved data store
// (coin balance, volumes) and writes every change to the encrypted save file before it returns.
//
// Lifecycle:
// - OnCreate: the PersistentSingleton hook (a second copy destroys its own object), then, for the surviving
//   instance only, LoadData(). A duplicate neither loads nor saves nor touches the mixer.
// - OnStart (the first scene only, as the manager persists): SetVolumes(stored volumes, save = false).
// LoadData:
// - no save file: a fresh default store (volumes 1, currency 100), saved at once;
// - an unreadable file (damaged, cut short, other device, not a store): logs "Failed to load data, resetting",
//   keeps the file under its own time-stamped name (core/data/KeptSaves.h; never overwritten) and says where in
//   the log, starts a fresh default store and saves it.
// - no readable key settings (a broken installation), or a data folder that cannot be used: logs an error and
//   plays on a fresh store in memory; the save file is left as it is and every save fails.
// - then settles a shop purchase that a crash interrupted (Core::Economy::Purchase::ResolvePending).
// Saving is synchronous. A failing save is logged as an error every time, shows the player the notice
// k_NotSavingNotice (cleared by the next save that works), and throws Core::Data::SaveError to the operation that
// saved; the previous file stays intact (the saver writes durably). Main thread only.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "core/data/EncryptedJsonSaver.h"
#include "core/data/IDataSaver.h"
#include "core/economy/CoinWallet.h"
#include "core/economy/Purchase.h"
#include "core/utilities/PersistentSingleton.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/packages/creature/TextEvent.h"
#include "platform/services/PlayerNotice.h"


namespace Core::Game {

namespace detail {
// Moves an unreadable save aside under a kept name (core/data/KeptSaves.h) and logs where it went and how many
// are kept; false (logged) when it could not be moved.
bool KeepUnreadableSave(const std::string& path, const std::string& reason);
// A volume the save can hold: finite values as given, +infinity 1, -infinity 0, NaN `previous`.
float StorableVolume(float volume, float previous);
// Logs a failed save, shows the player the not-saving notice and throws SaveError.
[[noreturn]] void ReportFailedSave(const std::string& reason);
}  // namespace detail

inline constexpr const char* k_NotSavingNotice = "Progress is not being saved";

template <typename TManager, typename TDataStore>
class GameManagerBase : public Core::Utilities::PersistentSingleton<TManager>, public Core::Economy::CoinWallet {
public:
    static constexpr const char* k_SavedGameFile = "save";

    engine::AudioMixer* gameMixer = nullptr;  // may be empty: volumes are then neither applied nor saved
    // Names of the mixer's exposed volume parameters (decibels); a channel whose name is empty is skipped.
    std::string masterVolumeParameter;
    std::string sfxVolumeParameter;
    std::string musicVolumeParameter;
    // Hears the new balance as decimal text after every change; may be empty.
    creature::TextEvent* CurrencyChanged = nullptr;

    void OnCreate() override {
        Core::Utilities::PersistentSingleton<TManager>::OnCreate();
        if (!IsTheInstance()) return;
        LoadData();
    }

    virtual int GetCurrency() const { return m_DataStore.currency; }

    // CoinWallet: what shop purchases pay from (Core::Economy::Purchase).
    int Balance() const override { return m_DataStore.currency; }
    int BalanceAtStart() const override { return m_BalanceAtStart; }
    void Pay(int price) override {
        const int before = m_DataStore.currency;
        m_DataStore.currency = engine::Mathf::SaturatingAdd(before, -static_cast<std::int64_t>(price));
        try {
            SaveData();
        } catch (...) {
            m_DataStore.currency = before;
            throw;
        }
        RaiseCurrencyChanged();
    }

    // Adds currency (negative amounts pay), saves, then raises CurrencyChanged with the new balance.
    // The balance saturates at the limits of int instead of wrapping.
    virtual void AddCurrency(int currency) {
        m_DataStore.currency = engine::Mathf::SaturatingAdd(m_DataStore.currency, currency);
        SaveData();
        RaiseCurrencyChanged();
    }

    // Subtracts without checking that the balance suffices (callers check first); saves; raises CurrencyChanged.
    virtual void SubtractCurrency(int currency) {
        m_DataStore.currency = engine::Mathf::SaturatingAdd(m_DataStore.currency, -static_cast<std::int64_t>(currency));
        SaveData();
        RaiseCurrencyChanged();
    }

    virtual void GetVolumes(float& master, float& sfx, float& music) const {
        master = m_DataStore.masterVolume;
        sfx = m_DataStore.sfxVolume;
        music = m_DataStore.musicVolume;
    }

    // Without a mixer nothing happens. Otherwise each named channel is set to LogarithmicDbTransform of its
    // value clamped to 0..1; with save, the three values are stored as given (not clamped) and saved, except
    // that a value the save cannot hold (infinite, NaN) is stored clamped (NaN: the stored value stays).
    virtual void SetVolumes(float master, float sfx, float music, bool save) {
        if (!gameMixer) return;
        ApplyVolume(masterVolumeParameter, master);
        ApplyVolume(sfxVolumeParameter, sfx);
        ApplyVolume(musicVolumeParameter, music);
        if (!save) return;
        m_DataStore.masterVolume = detail::StorableVolume(master, m_DataStore.masterVolume);
        m_DataStore.sfxVolume = detail::StorableVolume(sfx, m_DataStore.sfxVolume);
        m_DataStore.musicVolume = detail::StorableVolume(music, m_DataStore.musicVolume);
        SaveData();
    }

    void OnStart() override {
        if (!IsTheInstance()) return;
        SetVolumes(m_DataStore.masterVolume, m_DataStore.sfxVolume, m_DataStore.musicVolume, false);
    }

    // The live store (read-only; change it through the operations above so that every change is saved).
    const TDataStore& dataStore() const { return m_DataStore; }

protected:
    GameManagerBase() = default;

    // When save is true, sets the balance and saves; when false, changes nothing.
    virtual void SetCurrency(int currency, bool save) {
        if (!save) return;
        m_DataStore.currency = currency;
        SaveData();
    }

    virtual void SaveData() {
        if (!m_DataSaver) detail::ReportFailedSave(m_CannotSave);
        try {
            m_DataSaver->Save(m_DataStore);
        } catch (const Core::Data::SaveError& e) {
            detail::ReportFailedSave(e.what());
        }
        engine::PlayerNotice::Clear(k_NotSavingNotice);
    }

    void LoadData() {
        m_DataStore = TDataStore{};
        std::unique_ptr<Core::Data::EncryptedJsonSaver<TDataStore>> saver;
        try {
            saver = std::make_unique<Core::Data::EncryptedJsonSaver<TDataStore>>(k_SavedGameFile);
            // Without the key settings no save can be read or written: that says nothing about the file,
            // so it is neither moved aside nor replaced (every later save fails and says so).
            Core::Data::SaveSettings::Current();
        } catch (const Core::Data::SaveError& e) {
            // No saver: every later save fails, loudly, rather than pretending to work.
            m_CannotSave = e.what();
            engine::Log::Error(engine::Str("[GAME] The save cannot be read or written: ", e.what()));
            engine::PlayerNotice::Show(k_NotSavingNotice);
            m_BalanceAtStart = m_DataStore.currency;
            return;
        }
        const std::string path = saver->Filename();
        if (Core::Data::IsNonRegularFile(path)) {
            // A FIFO or a folder named "save": reported and left alone; this run cannot save.
            m_CannotSave = path + " is not a regular file; it is left alone";
            engine::Log::Error(engine::Str("[GAME] The save cannot be read or written: ", m_CannotSave));
            engine::PlayerNotice::Show(k_NotSavingNotice);
            m_BalanceAtStart = m_DataStore.currency;
            return;
        }
        m_DataSaver = std::move(saver);
        bool loaded = false;
        try {
            loaded = m_DataSaver->Load(m_DataStore);
            if (!loaded) m_DataStore = TDataStore{};
        } catch (const Core::Data::SaveError& e) {
            engine::Log::Warning("Failed to load data, resetting");
            m_DataStore = TDataStore{};
            if (!detail::KeepUnreadableSave(path, e.what())) {
                // Saving now would overwrite the only copy of that save: play on without saving.
                m_DataSaver.reset();
                m_CannotSave = "the unreadable save " + path + " could not be set aside";
                engine::PlayerNotice::Show(k_NotSavingNotice);
                m_BalanceAtStart = m_DataStore.currency;
                return;
            }
        }
        m_BalanceAtStart = m_DataStore.currency;
        Core::Economy::Purchase::ResolvePending(m_BalanceAtStart);
        if (!loaded) SaveData();
    }

    // ln(1 + 89 v) / ln 90 * 80 - 80: volume 0 is -80 dB, 1 is 0 dB, 0.5 about -12.1 dB.
    static float LogarithmicDbTransform(float volume) {
        return static_cast<float>(std::log(1.0 + 89.0 * volume) / 4.4998097 * 80.0 - 80.0);
    }

    std::unique_ptr<Core::Data::IDataSaver<TDataStore>> m_DataSaver;
    TDataStore m_DataStore;
    int m_BalanceAtStart = 0;
    std::string m_CannotSave;  // why there is no saver

private:
    bool IsTheInstance() const { return TManager::instance() == static_cast<const TManager*>(this); }

    void ApplyVolume(const std::string& parameter, float volume) {
        if (parameter.empty()) return;
        if (!gameMixer->SetFloat(parameter, LogarithmicDbTransform(engine::Mathf::Clamp01(volume))))
            engine::Log::Warning(engine::Str("[GAME] The mixer ", gameMixer->name(), " has no parameter ", parameter));
    }

    void RaiseCurrencyChanged() {
        if (CurrencyChanged) CurrencyChanged->Raise(std::to_string(m_DataStore.currency));
    }
};

}  // namespace Core::Game
