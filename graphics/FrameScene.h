#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/Config.h"
#include "graphics/Guide.h"
#include "map/Field.h"
#include "platform/Window.h"
#include "play/Events.h"

// What a frame shows, in the terms it is drawn from: the field, each character and bomb in the
// order they are drawn, the result and the status line. Two equal scenes are two equal pictures.
struct FrameScene {
    struct Sprite {
        EventKind kind = EventKind::CharacterShown;  // or BombShown
        int32_t picture = 0;  // a character's side, a bomb's BombPicture
        Facing facing = Facing::Down;
        Facing lastFacing = Facing::Down;
        Square square{};

        bool operator==(const Sprite&) const = default;
    };

    bool drawn = false;  // false: nothing is known of the picture
    Field field;
    std::vector<Sprite> sprites;
    Result result = Result::None;
    std::optional<MatchView> match;  // in a match: the score and the winner; the round time is apart
    int32_t secondsLeft = -1;        // the round time shown beside the status line; -1 none
    std::string status;
    PanelKeys keys;    // the panel's keys as the settings file binds them
    GuideScene guide;  // drawn over the rest; off unless the player turned it on

    // What the step's outcome shows; the status line is not known yet.
    static FrameScene Of(const Outcome& outcome);
    // The same picture but for the status line.
    bool SameButStatus(const FrameScene& other) const
    {
        return drawn && other.drawn && field == other.field && sprites == other.sprites && result == other.result &&
               match == other.match && keys == other.keys && guide == other.guide;
    }
    bool operator==(const FrameScene&) const = default;
};

// The screen cut into squares of 40 by 40 pixels, as the field is: a set of them is the part of a
// frame to draw again.
class ScreenTiles {
public:
    static constexpr int32_t kSize = 40;
    static constexpr int32_t kColumns = 20;  // 800 pixels
    static constexpr int32_t kRows = 15;     // 600 pixels

    void Add(const platform::Rect& rect);
    void AddAll() { m_tiles.set(); }
    void Add(const ScreenTiles& other) { m_tiles |= other.m_tiles; }
    void Remove(const ScreenTiles& other) { m_tiles &= ~other.m_tiles; }
    bool Empty() const { return m_tiles.none(); }
    bool Meets(const ScreenTiles& other) const { return (m_tiles & other.m_tiles).any(); }
    ScreenTiles Common(const ScreenTiles& other) const;
    // The tiles as rectangles that do not overlap: the runs of each row of tiles.
    std::vector<platform::Rect> Rects() const;

private:
    std::bitset<kColumns * kRows> m_tiles;
};

// The tiles where two scenes may differ, from what changed between them: a square of the field (the
// pictures of its old and new kind, which may reach beyond it), a character or a bomb, the result, the
// score of a match, what the guide covers in either.
// The status line's band is left to the caller.
ScreenTiles TilesBetween(const FrameScene& from, const FrameScene& to, const Config& config,
                         const std::vector<platform::Rect>& pictureSizes);

// The band of the status line, and of the result.
platform::Rect StatusBand();
platform::Rect ResultBand();
// The control panel at the right, where the score of a match is drawn.
platform::Rect PanelBand();
