#pragma once

#include <array>
#include <cstddef>

// What the people at the game want in one frame, whatever keyboard, pad or recording it came from.

// The three places a human can take: red and green when two share the keyboard, and red against the
// computer. Each has its own keys (the settings file may bind others).
enum class Seat { TwoPlayersRed, TwoPlayersGreen, AgainstComputerRed };
constexpr int kSeatCount = 3;

struct SeatIntents {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool bomb = false;

    bool operator==(const SeatIntents&) const = default;
};

struct Intents {
    std::array<SeatIntents, kSeatCount> seats{};
    bool start = false;       // F2
    bool pause = false;       // F3: pause, and resume
    bool newMap = false;      // F1
    bool switchMode = false;  // F4
    bool mute = false;        // M
    bool quit = false;        // Escape

    SeatIntents& Of(Seat seat) { return seats[static_cast<size_t>(seat)]; }
    const SeatIntents& Of(Seat seat) const { return seats[static_cast<size_t>(seat)]; }

    bool operator==(const Intents&) const = default;
};
