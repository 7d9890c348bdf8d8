// ZQ_GetPY over 1 MB of GBK text, against a bare loop that walks the same bytes and looks each character
// up in a table, in turns with it. Target: the initials within a ratio of that loop set from what they
// cost here, with room for a busy machine but not for a slower conversion; the speeds are shown in MB/s.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pinyinlib/kestrum.h"
#include "platform/testkit/bench_report.h"

namespace {

constexpr int turns = 15;
constexpr std::size_t text_size = std::size_t(1) << 20;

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

// A letter for every two-byte code: what a conversion can't do with less.
const std::array<char, 65536>& letters() {
    static const std::array<char, 65536> table = [] {
        std::array<char, 65536> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<char>('a' + i % 26);
        return t;
    }();
    return table;
}

std::string bare_initials(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const auto& table = letters();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0x81 && i + 1 < text.size()) {
            out += table[std::size_t(lead) << 8 | static_cast<unsigned char>(text[i + 1])];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Where the results go, so that no work is left out.
volatile std::size_t made = 0;

double mb_per_s(double ms) {
    return ms > 0 ? double(text_size) / (1 << 20) / (ms / 1000) : 0;
}

}  // namespace

int main() {
    const std::string text = gbk_text(text_size);
    const against_bare initials = time_against_bare(
        turns, [&] { made = std::string(ZQ_GetPY(text.c_str(), 0)).size(); },
        [&] { made = bare_initials(text).size(); });
    const series spell = time_ms(turns, [&] { made = std::string(ZQ_GetPY(text.c_str(), 1)).size(); });
    std::printf("ZQ_GetPY over 1 MB of GBK text, %d turns\n", turns);
    report_ratio("initials / bare table loop", initials, 2.5);
    std::printf("    initials %.0f MB/s, bare loop %.0f MB/s, whole spelling %.0f MB/s (medians)\n",
                mb_per_s(initials.work.median()), mb_per_s(initials.bare.median()), mb_per_s(spell.median()));
    return any_missed() ? 1 : 0;
}
