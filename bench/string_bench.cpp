// TString against std::string: copying, appending and replacing.
#include <benchmark/benchmark.h>

#include <string>

#include "core/String.h"

namespace {

// Its 70 characters exceed the inline buffer of the common std::string implementations, so a copy
// there allocates.
const char kPath[] =
    "C:\\Program Files\\Ludobox\\content\\Puzzle\\Some title of a game\\zylmedia\\";

// A text of `count` segments separated by slashes, like a web address.
std::string SlashText(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "segment/";
    return text;
}

void BM_TStringCopy(benchmark::State& state) {
    const TString source(kPath);
    for (auto _ : state) {
        // Made and destroyed inside the loop, so the time covers both the copy and its release.
        TString copy(source);
        benchmark::DoNotOptimize(copy.CStr());
    }
}

void BM_StdStringCopy(benchmark::State& state) {
    const std::string source(kPath);
    for (auto _ : state) {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_TStringAppendChar(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Starts empty in each iteration with nothing reserved, so the cost of growing the buffer
        // is part of the result.
        TString text;
        for (int i = 0; i < count; ++i)
            text += 'x';
        benchmark::DoNotOptimize(text.CStr());
    }
    // Counts characters, not strings, so the rates for different lengths can be compared.
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_StdStringAppendChar(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += 'x';
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The common shape: folder + name + separator.
void BM_TStringBuildPath(benchmark::State& state) {
    const TString folder(kPath);
    const TString name("metadata.txt");
    for (auto _ : state) {
        // The sum makes a new string of 70 + 12 characters, and the separator then appends one
        // more, which may force another growth.
        TString path = folder + name;
        path += '\\';
        benchmark::DoNotOptimize(path.CStr());
    }
}

void BM_StdStringBuildPath(benchmark::State& state) {
    const std::string folder(kPath);
    const std::string name("metadata.txt");
    for (auto _ : state) {
        std::string path = folder + name;
        path += '\\';
        benchmark::DoNotOptimize(path.data());
    }
}

void BM_TStringReplaceAll(benchmark::State& state) {
    const TString source(SlashText(static_cast<int>(state.range(0))).c_str());
    const TString what("/");
    const TString with("\\\\");
    for (auto _ : state) {
        // The replacement changes the text in place, so each iteration needs a fresh copy; that
        // copy is timed too.
        TString text(source);
        text.ReplaceAll(what, with);
        benchmark::DoNotOptimize(text.CStr());
    }
    // One item is one slash replaced, as the text holds one per segment.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdStringReplaceAll(benchmark::State& state) {
    const std::string source = SlashText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text(source);
        // Resumes after the two backslashes just inserted. The first slash, at 7, becomes 7 and 8,
        // the search goes on from 9 and finds the next at 16; after the last one it starts at the
        // text's end and yields npos.
        for (std::size_t at = text.find('/'); at != std::string::npos; at = text.find('/', at + 2))
            text.replace(at, 1, "\\\\");
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_TStringCopy);
BENCHMARK(BM_StdStringCopy);
BENCHMARK(BM_TStringAppendChar)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_StdStringAppendChar)->Arg(16)->Arg(256)->Arg(4096);
BENCHMARK(BM_TStringBuildPath);
BENCHMARK(BM_StdStringBuildPath);
BENCHMARK(BM_TStringReplaceAll)->Arg(8)->Arg(128);
BENCHMARK(BM_StdStringReplaceAll)->Arg(8)->Arg(128);

}  // namespace
