#pragma once

#include <cstdint>

namespace sampledb {

// xoshiro256** seeded through splitmix64: the same seed gives the same numbers with every
// compiler and library (the standard distributions do not promise that).
class Random {
public:
    explicit Random(std::uint64_t seed) {
        for (std::uint64_t& s : state_) {
            seed += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            s = z ^ (z >> 31);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

    // 0 <= value < n (n > 0); the bias of the remainder is far below what sample data notices.
    long long below(long long n) {
        return static_cast<long long>(next() % static_cast<std::uint64_t>(n));
    }
    long long between(long long from, long long to) { return from + below(to - from + 1); }
    bool percent(int p) { return below(100) < p; }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4];
};

} // namespace sampledb
