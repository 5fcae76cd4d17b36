// The cost of the encrypted save against its two unavoidable parts.
//
//   BM_Save                    one EncryptedJsonSaver::Save of a store with 50 completed levels
//                              (key derivation, JSON, AES, durable write)
//   BM_Load                    one Load of that file (read, key derivation, AES, JSON)
//   BM_KeyDerivation           PBKDF2-HMAC-SHA1, 1000 iterations, alone
//   BM_DurableWrite            DurableFile::Write of the same number of bytes, alone
//   BM_KeyDerivationAndDurableWrite   the two together: the floor of a save
//
// Goal: BM_Save <= 1.1 x BM_KeyDerivationAndDurableWrite (the saver adds little of its own).
// The durable write's fsyncs dominate and depend on the disk; compare runs on one machine.
#include "core/data/EncryptedJsonSaver.h"
#include "core/data/SaveSettings.h"
#include "platform/crypto/Crypto.h"
#include "platform/services/Application.h"
#include "platform/services/DurableFile.h"
#include "tests/core/data/SaveTestRecord.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

const std::string k_DeviceId = "bench-device-0123456789abcdef";

std::filesystem::path BenchFolder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/brimwald-bench-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) std::abort();
        ::setenv("BRIMWALD_DEVICE_ID", k_DeviceId.c_str(), 1);
        engine::Application::SetDataFolder(pattern);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

const SaveTest::Store& Store50() {
    static const SaveTest::Store store = SaveTest::StoreWithLevels(50);
    return store;
}

std::size_t SaveFileSize() {
    BenchFolder();
    Core::Data::EncryptedJsonSaver<SaveTest::Store> saver("save-size");
    return saver.SaveToBytes(Store50()).size();
}

void BM_Save(benchmark::State& state) {
    BenchFolder();
    Core::Data::EncryptedJsonSaver<SaveTest::Store> saver("save");
    for (auto _ : state) saver.Save(Store50());
    state.counters["bytes"] = static_cast<double>(SaveFileSize());
}

void BM_Load(benchmark::State& state) {
    BenchFolder();
    Core::Data::EncryptedJsonSaver<SaveTest::Store> saver("save");
    saver.Save(Store50());
    for (auto _ : state) {
        SaveTest::Store loaded;
        if (!saver.Load(loaded)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
}

void BM_KeyDerivation(benchmark::State& state) {
    const Core::Data::SaveSettings& settings = Core::Data::SaveSettings::Current();
    for (auto _ : state) benchmark::DoNotOptimize(Core::Data::DeriveSaveKey(k_DeviceId, settings));
}

void BM_DurableWrite(benchmark::State& state) {
    const engine::crypto::Bytes bytes = engine::crypto::RandomBytes(SaveFileSize());
    const auto path = BenchFolder() / "durable";
    for (auto _ : state) engine::DurableFile::Write(path, bytes, 0600);
}

void BM_KeyDerivationAndDurableWrite(benchmark::State& state) {
    const Core::Data::SaveSettings& settings = Core::Data::SaveSettings::Current();
    const engine::crypto::Bytes bytes = engine::crypto::RandomBytes(SaveFileSize());
    const auto path = BenchFolder() / "durable";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Core::Data::DeriveSaveKey(k_DeviceId, settings));
        engine::DurableFile::Write(path, bytes, 0600);
    }
}

}  // namespace

BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyDerivationAndDurableWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableWrite)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
