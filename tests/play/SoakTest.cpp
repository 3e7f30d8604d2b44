#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "support/GameFixture.h"

namespace {

using namespace platform;
using testsupport::MapCell;

// Frames played by one run; KABLOOM_SOAK_FRAMES sets another count (the long soak plays 100000).
int SoakFrames()
{
    const char* text = std::getenv("KABLOOM_SOAK_FRAMES");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 1500;
}

// The random keys of one run; KABLOOM_SOAK_SEED gives a run keys of its own.
uint32_t SoakSeed()
{
    const char* text = std::getenv("KABLOOM_SOAK_SEED");
    return 20261218u + (text != nullptr ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : 0u);
}

// Walls on every other square of every other row, blocks around them, and an item of each kind.
std::string SoakMap()
{
    std::vector<MapCell> cells;
    for (int32_t row = 1; row < 13; row += 2) {
        for (int32_t column = 1; column < 15; column += 2)
            cells.push_back({ row, column, 1 });
    }
    for (int32_t row = 0; row < 13; row += 2) {
        for (int32_t column = 3; column < 12; column += 3)
            cells.push_back({ row, column, 2 });
    }
    cells.push_back({ 12, 2, 101 });
    cells.push_back({ 0, 2, 102 });
    return testsupport::MapWith(cells);
}

struct KeyChance {
    int key;
    int pressPerMille;    // chance per frame that a released key is pressed
    int releasePerMille;  // chance per frame that a held key is released
};

const KeyChance kKeys[] = {
    { VK_UP, 60, 120 },     { VK_DOWN, 60, 120 },   { VK_LEFT, 60, 120 }, { VK_RIGHT, 60, 120 },
    { VK_E, 60, 120 },      { VK_D, 60, 120 },      { VK_S, 60, 120 },    { VK_F, 60, 120 },
    { VK_SPACE, 30, 300 },  { VK_RCONTROL, 30, 300 }, { VK_F2, 20, 500 },  { VK_F3, 10, 500 },
    { VK_F1, 3, 900 },      { VK_F4, 3, 900 },
};

class Soak : public testsupport::GameFixture {
protected:
    void PressAtRandom()
    {
        for (const KeyChance& chance : kKeys) {
            const bool held = keyboard.held.count(chance.key) != 0;
            const int draw = static_cast<int>(random() % 1000);
            if (!held && draw < chance.pressPerMille)
                keyboard.Press(chance.key);
            else if (held && draw < chance.releasePerMille)
                keyboard.Release(chance.key);
        }
    }

    void ExpectSound() const
    {
        const Game& game = G();
        const GameMap& map = game.m_GameMap;
        ASSERT_TRUE(game.m_nGameStatus == Ready || game.m_nGameStatus == Playing || game.m_nGameStatus == Paused ||
                    game.m_nGameStatus == Over);
        ASSERT_EQ(game.m_bResultDecided, game.m_nGameStatus == Over);
        for (const Player& player : game.m_vtPlayer) {
            ASSERT_TRUE(player.m_nRow >= 0 && player.m_nRow < map.m_nRows);
            ASSERT_TRUE(player.m_nColumn >= 0 && player.m_nColumn < map.m_nColumns);
            ASSERT_LE(player.m_BombList.m_vtBomb.size(), player.m_BombList.m_nMaxBombs);
        }
        const ComputerOpponent& opponent = game.m_ComputerOpponent;
        ASSERT_TRUE(opponent.m_nRow >= 0 && opponent.m_nRow < map.m_nRows);
        ASSERT_TRUE(opponent.m_nColumn >= 0 && opponent.m_nColumn < map.m_nColumns);
        for (const auto& row : map.m_ppGrid) {
            for (int32_t index : row)
                ASSERT_TRUE(index == 0 || index == 1 || index == 2 || index == 101 || index == 102) << index;
        }
    }

    // The lines the function keys held in the coming frame must log: the mode key first, then the
    // status key, behind the 500 ms gate.
    std::vector<std::string> KeyLinesOfNextFrame() const
    {
        const Game& game = G();
        if (clock.now - game.m_dwLastKeyTick <= 500)
            return {};
        const auto held = [this](int key) { return keyboard.held.count(key) != 0; };
        const int32_t status = held(VK_F4) ? Ready : game.m_nGameStatus;
        if (status == Ready && held(VK_F2))
            return { "Game Start" };
        if (status == Playing && held(VK_F3))
            return { "Game Pause" };
        if (status == Paused && held(VK_F3))
            return { "Game Play" };
        return {};
    }

    std::mt19937 random{ SoakSeed() };
};

TEST_F(Soak, PlaysManyFramesOfRandomKeysInEveryModeSoundly)
{
    testsupport::Timings timings;
    timings.stepInterval = 120;
    timings.bombInterval = 700;
    timings.bombChangeInterval = 150;
    timings.bombPowerInterval = 150;
    StartGame(timings, SoakMap());
    folder.ClearLog();

    const int frames = SoakFrames();
    std::vector<std::string> expectedLog;
    std::set<int32_t> statuses;
    int modes[2] = { 0, 0 };
    int results = 0;
    int restarts = 0;
    bool bombLaid = false;
    bool itemTaken = false;
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        PressAtRandom();
        const bool decidedBefore = G().m_bResultDecided;
        const int32_t statusBefore = G().m_nGameStatus;
        for (const std::string& line : KeyLinesOfNextFrame())
            expectedLog.push_back(line);
        ASSERT_TRUE(G().Game_Frame()) << "frame " << frame;
        const int32_t after = G().m_nGameStatus;
        results += G().m_bResultDecided && !decidedBefore ? 1 : 0;
        statuses.insert(after);
        restarts += after == Ready && statusBefore != Ready ? 1 : 0;
        for (const Player& player : G().m_vtPlayer) {
            bombLaid = bombLaid || !player.m_BombList.m_vtBomb.empty();
            itemTaken = itemTaken || player.m_BombList.m_nMaxBombs > 1 || player.m_BombList.m_nPowerX > 1;
        }
        ++modes[G().m_bTwoPlayer];
        ExpectSound();
        if (HasFatalFailure())
            return;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %d frames in %.1f s (%.2f ms a frame), %d results, %d restarts\n", frames, seconds,
                seconds * 1000 / frames, results, restarts);

    EXPECT_EQ(folder.LogMessages(), expectedLog);
    EXPECT_EQ(statuses.size(), 4u);
    EXPECT_GT(modes[0], 0);
    EXPECT_GT(modes[1], 0);
    EXPECT_GT(results, 0);
    EXPECT_GT(restarts, 0);
    EXPECT_TRUE(bombLaid);
    EXPECT_TRUE(itemTaken);
}

}  // namespace
