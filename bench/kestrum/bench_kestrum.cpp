// ZQ_GetPY over 1 MB of GBK text; the initials should run at 100 MB/s or more.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "pinyinlib/kestrum.h"

namespace {

// Mostly GB2312 characters, with the ASCII words, digits and blanks of ordinary text.
std::string gbk_text(std::size_t size) {
    std::string text;
    text.reserve(size + 2);
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    while (text.size() < size) {
        if (next() % 10 == 0) {
            text += static_cast<char>("abcXYZ019 ,."[next() % 12]);
        } else {
            text += static_cast<char>(0xB0 + next() % 0x48);
            text += static_cast<char>(0xA1 + next() % 0x5E);
        }
    }
    text.resize(size);
    return text;
}

void convert(benchmark::State& state, int flag) {
    const std::string text = gbk_text(1 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(ZQ_GetPY(text.c_str(), flag));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}

void BM_GetPYInitials(benchmark::State& state) {
    convert(state, 0);
}
void BM_GetPYSpell(benchmark::State& state) {
    convert(state, 1);
}

BENCHMARK(BM_GetPYInitials)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetPYSpell)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
