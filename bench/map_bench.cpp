// TMap against std::map<std::string, void*>: filling, lookups and a full walk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/Map.h"
#include "core/String.h"

namespace {

// Keys shaped like the map's real keys (names and addresses), in random order.
std::vector<std::string> MakeKeys(int count) {
    // The fixed seed gives every run of one build the same keys, so timings of separate runs can
    // be compared.
    std::mt19937 random(12345);
    std::vector<std::string> keys;
    keys.reserve(count);
    char text[48];
    // The index keeps the keys distinct even when two random numbers agree. At the largest
    // registered count, 1000000, a key has at most 29 characters plus the terminator, which fits
    // the buffer.
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "media/%08x/file%d.dat", static_cast<unsigned>(random()),
                      i);
        keys.push_back(text);
    }
    std::shuffle(keys.begin(), keys.end(), random);
    return keys;
}

// Builds the keys for a count once, so both kinds of map are measured on the same list. The filled
// maps hold pointers to these strings, so the cache is static; adding another count moves no list
// already in a std::map, and earlier references stay valid.
const std::vector<std::string>& KeysFor(int count) {
    static std::map<int, std::vector<std::string>> cache;
    auto found = cache.find(count);
    if (found == cache.end())
        found = cache.emplace(count, MakeKeys(count)).first;
    return found->second;
}

// The value stored is the address of the key string, so no value needs an allocation. The cast
// only drops const to fit void*; nothing here writes through it.
void FillTMap(TMap& map, const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        map.Set(key.c_str(), const_cast<std::string*>(&key));
}

void FillStdMap(std::map<std::string, void*>& map, const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        map[key] = const_cast<std::string*>(&key);
}

void BM_TMapSet(benchmark::State& state) {
    const std::vector<std::string>& keys = KeysFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Made on the heap so that its destruction falls in the paused part; a local would be
        // destroyed on the clock.
        TMap* map = new TMap;
        FillTMap(*map, keys);
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdMapSet(benchmark::State& state) {
    const std::vector<std::string>& keys = KeysFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto* map = new std::map<std::string, void*>;
        FillStdMap(*map, keys);
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TMapGet(benchmark::State& state) {
    const std::vector<std::string>& keys = KeysFor(static_cast<int>(state.range(0)));
    TMap map;
    FillTMap(map, keys);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Get(keys[next].c_str()));
        // One lookup per iteration, wrapping at the end: with 1000 keys, the 1001st lookup asks
        // for the first key again.
        if (++next == keys.size())
            next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StdMapGet(benchmark::State& state) {
    const std::vector<std::string>& keys = KeysFor(static_cast<int>(state.range(0)));
    std::map<std::string, void*> map;
    FillStdMap(map, keys);
    std::size_t next = 0;
    for (auto _ : state) {
        // Every key asked for was inserted, so find never yields end() here and needs no check.
        benchmark::DoNotOptimize(map.find(keys[next])->second);
        if (++next == keys.size())
            next = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TMapWalk(benchmark::State& state) {
    const std::vector<std::string>& keys = KeysFor(static_cast<int>(state.range(0)));
    TMap map;
    FillTMap(map, keys);
    TString key;
    void* value = nullptr;
    for (auto _ : state) {
        // Starts each iteration's walk anew; Next then fills key and value until it returns false.
        map.First();
        while (map.Next(key, value))
            benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdMapWalk(benchmark::State& state) {
    const std::vector<std::string>& keys = KeysFor(static_cast<int>(state.range(0)));
    std::map<std::string, void*> map;
    FillStdMap(map, keys);
    std::string key;  // the walk hands out a copy of each key, as TMap's does
    void* value = nullptr;
    for (auto _ : state) {
        for (const auto& entry : map) {
            key.assign(entry.first);
            value = entry.second;
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Begins without an arrow because each registration below supplies it.
#define MAP_SIZES Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)

BENCHMARK(BM_TMapSet)->MAP_SIZES;
BENCHMARK(BM_StdMapSet)->MAP_SIZES;
BENCHMARK(BM_TMapGet)->MAP_SIZES;
BENCHMARK(BM_StdMapGet)->MAP_SIZES;
BENCHMARK(BM_TMapWalk)->MAP_SIZES;
BENCHMARK(BM_StdMapWalk)->MAP_SIZES;

}  // namespace
