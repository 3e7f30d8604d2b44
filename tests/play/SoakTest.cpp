#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

    bool Held(int key) const { return keyboard.held.count(key) != 0; }

    // The log lines written since the last call, without their time stamps.
    std::vector<std::string> NewLogLines()
    {
        std::ifstream in(folder.PathOf("gamelog.txt"), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_logRead));
        const std::string text{ std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        m_logRead += text.size();
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start + 22, end - start - 22));
        return lines;
    }

    struct Before {
        int32_t status;
        int32_t twoPlayer;
        uint32_t frameStart;
    };

    Before Snapshot() const { return { G().m_nGameStatus, G().m_bTwoPlayer, clock.now }; }

    // What one frame may do to the status and the log: a status key acts only while held, only from
    // the status it belongs to and by logging its line; keys are accepted more than 500 ms apart unless
    // F1 started a new game in between; a new game comes only from F1 or F4, a result only from a hit.
    void ExpectLegalFrame(const Before& before, const std::vector<std::string>& lines)
    {
        const Game& game = G();
        const int32_t after = game.m_nGameStatus;
        const bool toggled = game.m_bTwoPlayer != before.twoPlayer;
        const bool renewedByF1 = Held(VK_F1) && game.m_dwLastKeyTick == 0;
        const bool renewed = toggled || renewedByF1;
        ASSERT_LE(lines.size(), 1u);
        ASSERT_TRUE(!toggled || Held(VK_F4));
        const std::string line = lines.empty() ? "" : lines[0];
        int32_t keyTarget = after;
        if (line == "Game Start") {
            ASSERT_TRUE(Held(VK_F2) && (before.status == Ready || toggled));
            keyTarget = Playing;
        } else if (line == "Game Pause") {
            ASSERT_TRUE(Held(VK_F3) && before.status == Playing);
            keyTarget = Paused;
        } else if (line == "Game Play") {
            ASSERT_TRUE(Held(VK_F3) && before.status == Paused);
            keyTarget = Playing;
        } else {
            ASSERT_EQ(line, "");
        }
        if (!line.empty() || toggled) {
            ASSERT_GT(before.frameStart - m_lastAccepted, 500u) << line;
            m_lastAccepted = before.frameStart;
        }
        if (renewedByF1)
            m_lastAccepted = 0;
        if (!line.empty() && !renewedByF1) {
            ASSERT_TRUE(after == keyTarget || after == Over) << line << ": " << after;
        }
        if (after != before.status) {
            const bool byKey = !line.empty() && after == keyTarget;
            const bool byNewGame = renewed && after == Ready;
            ASSERT_TRUE(byKey || byNewGame || after == Over) << before.status << " to " << after;
        }
        if (after == Over) {
            const bool bHit = game.m_bTwoPlayer == 1 ? game.m_vtPlayer[1].m_bHit : game.m_ComputerOpponent.m_bHit;
            ASSERT_TRUE(game.m_vtPlayer[0].m_bHit || bHit);
        }
    }

    size_t m_logRead = 0;
    uint32_t m_lastAccepted = 0;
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
        const Before before = Snapshot();
        ASSERT_TRUE(G().Game_Frame()) << "frame " << frame;
        ExpectLegalFrame(before, NewLogLines());
        if (HasFatalFailure())
            return;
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

    EXPECT_EQ(statuses.size(), 4u);
    EXPECT_GT(modes[0], 0);
    EXPECT_GT(modes[1], 0);
    EXPECT_GT(results, 0);
    EXPECT_GT(restarts, 0);
    EXPECT_TRUE(bombLaid);
    EXPECT_TRUE(itemTaken);
}

}  // namespace
