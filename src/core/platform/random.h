#pragma once
// Randomness reaches the core only through this interface (seeded in tests).
#include <cstdint>
#include <random>

namespace veltara {

class Random {
public:
    virtual ~Random() = default;
    // A uniformly drawn integer in [0, n); 0 when n <= 0.
    virtual int below(int n) = 0;
};

// A seeded Mersenne twister; the real program seeds it from the clock.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(uint64_t seed) : engine_(seed) {}
    int below(int n) override {
        if (n <= 0) return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(engine_);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace veltara
