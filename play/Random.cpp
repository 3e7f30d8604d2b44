#include "play/Random.h"

#include <cstddef>

// Seeding fills the words from a multiplicative generator (16807 modulo 2^31 - 1, computed without
// overflow) and throws the first 310 numbers away; each number then adds the word three places back
// to the current one and hands out its upper 31 bits.
void Random::Seed(uint32_t seed)
{
    if (seed == 0)
        seed = 1;
    int32_t word = static_cast<int32_t>(seed);
    m_words[0] = word;
    for (int i = 1; i < kWords; ++i) {
        const int64_t high = word / 127773;
        const int64_t low = word % 127773;
        int64_t next = 16807 * low - 2836 * high;
        word = static_cast<int32_t>(next);
        if (word < 0)
            word += kMax;
        m_words[static_cast<std::size_t>(i)] = word;
    }
    m_front = kSeparation;
    m_rear = 0;
    for (int i = 0; i < kWords * 10; ++i)
        Next();
}

int32_t Random::Next()
{
    int32_t& front = m_words[static_cast<std::size_t>(m_front)];
    const uint32_t sum = static_cast<uint32_t>(front) + static_cast<uint32_t>(m_words[static_cast<std::size_t>(m_rear)]);
    front = static_cast<int32_t>(sum);
    if (++m_front == kWords) {
        m_front = 0;
        ++m_rear;
    } else if (++m_rear == kWords) {
        m_rear = 0;
    }
    return static_cast<int32_t>(sum >> 1);
}
