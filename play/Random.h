#pragma once

#include <array>
#include <cstdint>

// The C library's generator of this platform (glibc's rand and srand: the additive feedback generator
// of 31 words), owned by the game so that a copy of the game carries it. The same seed gives the same
// numbers as srand and rand would.
class Random {
public:
    static constexpr int32_t kMax = 2147483647;
    static constexpr int kWords = 31;

    Random() { Seed(1); }

    void Seed(uint32_t seed);
    // The next number, 0 to kMax.
    int32_t Next();

    // The whole state, for hashing it.
    const std::array<int32_t, kWords>& Words() const { return m_words; }
    int32_t Front() const { return m_front; }
    int32_t Rear() const { return m_rear; }

    bool operator==(const Random&) const = default;

private:
    static constexpr int kSeparation = 3;

    std::array<int32_t, kWords> m_words{};
    int32_t m_front = kSeparation;
    int32_t m_rear = 0;
};
