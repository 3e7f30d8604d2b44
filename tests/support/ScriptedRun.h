#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "play/GameState.h"
#include "play/Recording.h"

// A run of the rules alone, with nothing real behind it: rules written here, two maps in memory, a
// clock that moves only when told, and keys from a seeded script. Used by the recording tests and the
// replay benchmark.

namespace testsupport {

inline CellRule Cell(int32_t index, bool passable, bool destructible, bool eatable, Item item = Item::None)
{
    CellRule cell;
    cell.index = index;
    cell.passable = passable;
    cell.destructible = destructible;
    cell.eatable = eatable;
    cell.item = item;
    return cell;
}

// The rules of the shipped configuration: grass, wall, crate and the two items.
inline PlayRules ScriptedRules()
{
    PlayRules rules;
    rules.timings.step = Timing{ 170 };
    rules.timings.bombFuse = Timing{ 2200 };
    rules.timings.bombFlicker = Timing{ 180 };
    rules.timings.blast = Timing{ 450 };
    rules.cells.cells = {
        Cell(0, true, false, true),
        Cell(1, false, false, false),
        Cell(2, false, true, false),
        Cell(101, true, false, true, Item::MoreBombs),
        Cell(102, true, false, true, Item::BiggerBlast),
    };
    rules.cells.eatableCount = 3;
    return rules;
}

// A map text: walls on the odd squares, `fill` on the rest but for the corners and their neighbours,
// and an item now and then.
inline std::string ScriptedMap(int32_t fill)
{
    std::string text = "0\n";
    for (int32_t row = 0; row < Field::kRows; ++row) {
        for (int32_t column = 0; column < Field::kColumns; ++column) {
            const bool nearCorner = (row < 2 || row > Field::kRows - 3) && (column < 2 || column > Field::kColumns - 3);
            int32_t cell = fill;
            if (row % 2 == 1 && column % 2 == 1)
                cell = 1;
            else if (nearCorner)
                cell = 0;
            else if ((row * 7 + column * 3) % 11 == 0)
                cell = 101 + (row + column) % 2;
            if (column > 0)
                text += '-';
            text += std::to_string(cell);
        }
        text += '\n';
    }
    return text;
}

// Each read moves it `readStep` ms on: 1 like a clock that moves while a frame is worked out, 0 like
// one that does not.
class ScriptedClock final : public Clock {
public:
    explicit ScriptedClock(uint32_t start, uint32_t readStep = 1) : m_time(start), m_readStep(readStep) {}
    uint32_t Read() override
    {
        const uint32_t time = m_time;
        m_time += m_readStep;
        return time;
    }
    void Advance(uint32_t milliseconds) { m_time += milliseconds; }

private:
    uint32_t m_time;
    uint32_t m_readStep;
};

class ScriptedShelf final : public MapShelf {
public:
    std::map<std::string, std::string> maps;
    bool listFails = false;

    std::optional<std::vector<std::string>> List() override
    {
        if (listFails)
            return std::nullopt;
        std::vector<std::string> names;
        for (const auto& entry : maps)
            names.push_back(entry.first);
        return names;
    }
    std::optional<std::string> Read(const std::string& name) override
    {
        const auto found = maps.find(name);
        if (found == maps.end())
            return std::nullopt;
        return found->second;
    }
};

inline ScriptedShelf TwoMaps()
{
    ScriptedShelf shelf;
    shelf.maps["crates.map"] = ScriptedMap(2);
    shelf.maps["open.map"] = ScriptedMap(0);
    return shelf;
}

// Keys of a busy game: each seat walks one way for a while, lays bombs often; F2 starts each game,
// F3 pauses and resumes it, F1 draws a new map and F4 switches the mode now and then.
class BusyScript {
public:
    explicit BusyScript(uint32_t seed) : m_seed(seed | 1) {}

    Intents Next(size_t frame)
    {
        Intents intents;
        const size_t inGame = frame % 400;
        intents.newMap = inGame == 10;
        intents.start = inGame == 40;
        intents.pause = inGame == 200 || inGame == 230;
        intents.switchMode = frame % 3000 == 1500;
        for (size_t seat = 0; seat < m_hold.size(); ++seat) {
            if (m_hold[seat] == 0) {
                m_direction[seat] = Draw(5);
                m_hold[seat] = 5 + Draw(20);
            }
            --m_hold[seat];
            SeatIntents& keys = intents.seats[seat];
            keys.up = m_direction[seat] == 0;
            keys.down = m_direction[seat] == 1;
            keys.left = m_direction[seat] == 2;
            keys.right = m_direction[seat] == 3;
            keys.bomb = Draw(15) == 0;
        }
        return intents;
    }

private:
    uint32_t Draw(uint32_t range)
    {
        m_seed ^= m_seed << 13;
        m_seed ^= m_seed >> 17;
        m_seed ^= m_seed << 5;
        return m_seed % range;
    }

    uint32_t m_seed;
    std::array<uint32_t, kSeatCount> m_direction{};
    std::array<uint32_t, kSeatCount> m_hold{};
};

// Records a run: the first game on crates.map, then `frames` frames 20 ms apart with keys from the
// script, on a clock that moves `readStep` ms at each read. The file's bytes.
inline std::string RecordBusyRun(size_t frames, uint32_t seed, uint32_t readStep = 1)
{
    ScriptedClock clock(100000, readStep);
    ScriptedShelf shelf = TwoMaps();
    GameState state(ScriptedRules());
    state.nextMap = "crates.map";
    Recorder recorder(state, clock, shelf);

    recorder.BeginNewGame();
    std::vector<Event> events;
    state.NewGame(recorder.FrameClock(), recorder.FrameShelf(), events);
    recorder.EndFrame(state);

    BusyScript script(seed);
    for (size_t frame = 0; frame < frames; ++frame) {
        clock.Advance(20);
        const Intents intents = script.Next(frame);
        const uint32_t now = clock.Read();
        recorder.BeginFrame(intents, now);
        state.Step(intents, now, recorder.FrameClock(), recorder.FrameShelf());
        recorder.EndFrame(state);
    }
    return recorder.Finish();
}

}  // namespace testsupport
