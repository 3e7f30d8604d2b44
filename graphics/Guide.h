#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Display.h"
#include "play/Events.h"
#include "play/GameState.h"

class Texts;

// What the guide shows over a frame, for a player new to the game: in Ready a prompt naming the mode,
// the opponent and the key that starts; a banner while paused; a mark while muted; the mode for a
// moment after it was switched; the result large over the field; each player's bombs and reach in
// the panel, a flash where an item was just picked up, a character just caught drawn ringed where it
// stood. Off, it shows nothing and the frame is the game's own.
struct GuideScene {
    struct Bag {
        uint32_t bombs = 0;
        int32_t reach = 0;

        bool operator==(const Bag&) const = default;
    };
    // A match's standing, when one is played: red's and green's wins and the round's time so far.
    struct Match {
        int32_t redWins = 0;
        int32_t greenWins = 0;
        uint32_t roundSeconds = 0;
        int32_t wins = 0;  // the round wins the match is played to: the marks at the bars' right ends

        bool operator==(const Match&) const = default;
    };

    bool on = false;
    Status status = Status::Ready;
    Mode mode = Mode::TwoPlayers;
    std::string opponent;    // GBK msgid: who plays against red in the one-player mode
    std::string startKey;    // GBK: the key that starts
    std::string startPad;    // GBK: the pad button that starts, when a pad drives a seat
    bool muted = false;
    bool modeNote = false;   // the mode was switched a moment ago
    Result result = Result::None;
    std::array<Bag, 2> bags{};  // red, green
    std::vector<Square> flashes;  // where an item was picked up a moment ago
    std::optional<Match> match;

    // A character a blast caught a moment ago, as it was last shown, on the square it was caught on.
    struct Caught {
        int32_t side = 0;
        Square square{};
        Facing facing = Facing::Down;
        Facing lastFacing = Facing::Down;

        bool operator==(const Caught&) const = default;
    };
    std::vector<Caught> caught;  // drawn by the painter with the character's picture, ringed here

    bool operator==(const GuideScene&) const = default;
};

// The names of the keys the settings file binds in place of the panel's printed ones, for the three
// seats (red and green of two players, red against the computer) and their actions (up, down, left,
// right, bomb); an empty name keeps the printed key. Against the computer only the bomb has a cap
// of its own: red's arrows are those of two players.
struct PanelKeys {
    static constexpr size_t kSeats = 3;
    static constexpr size_t kActions = 5;
    std::array<std::array<std::string, kActions>, kSeats> names;  // strings start empty

    bool operator==(const PanelKeys&) const = default;
};

// Where the panel's caps of the keys named lie on the screen.
std::vector<platform::Rect> PanelKeyRects(const PanelKeys& keys);
// Draws those caps with their names over the panel.
void DrawPanelKeys(const PanelKeys& keys, Display& display);

// The guide on, as the state shows it (its status, mode, opponent, result, match and the players'
// bombs); the game starts with F2 until the caller says otherwise.
GuideScene GuideOf(const GameState& state, bool muted);

// Where the guide draws over the screen; nothing when it is off.
std::vector<platform::Rect> GuideRects(const GuideScene& guide);

// Draws the guide over what the frame drew, each text in the language of the texts.
void DrawGuide(const GuideScene& guide, const Texts& texts, Display& display);
