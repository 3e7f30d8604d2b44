#include "play/Random.h"

#include <cstddef>

// Seeding fills the words from a multiplicative generator (16807 modulo 2^31 - 1, computed without
// overflow) and throws the first 310 numbers away; each number then adds the word three places back
// to the current one and hands out its upper 31 bits. The 310 thrown away are ten rounds of the
// words, each as Next() takes them, front three places ahead of the rear; front and rear end where
// they began.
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
    constexpr std::size_t kCount = kWords;
    constexpr std::size_t kAhead = kSeparation;
    constexpr std::size_t kWrap = kCount - kAhead;
    const auto add = [](int32_t& to, int32_t from) {
        to = static_cast<int32_t>(static_cast<uint32_t>(to) + static_cast<uint32_t>(from));
    };
    for (int round = 0; round < 10; ++round) {
        for (std::size_t rear = 0; rear < kWrap; ++rear)
            add(m_words[rear + kAhead], m_words[rear]);
        for (std::size_t rear = kWrap; rear < kCount; ++rear)
            add(m_words[rear - kWrap], m_words[rear]);
    }
    m_front = kSeparation;
    m_rear = 0;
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
