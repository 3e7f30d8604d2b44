/*
 * Plays the whole game with keys pressed and released at random and checks it after each frame. A
 * round draws the keys, notes the state, runs one frame, and then compares the change of status
 * with the keys held and the new log lines. After that it checks the ranges and counts inside the
 * state. The place reached in the log and the tick of the last accepted key carry over from frame
 * to frame, so the checks have to run once a frame and in order. At the end the run must have met
 * all four statuses, both modes, bombs, items, results and restarts.
 */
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
    // A text that is not a number gives 0, and so falls back to 1500 like an unset variable or a
    // negative count.
    const char* text = std::getenv("KABLOOM_SOAK_FRAMES");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 1500;
}

// The random keys of one run; KABLOOM_SOAK_SEED gives a run keys of its own.
uint32_t SoakSeed()
{
    const char* text = std::getenv("KABLOOM_SOAK_SEED");
    // The number is added to a fixed base, so the same setting draws the same keys again. Unset, 0
    // and a text without digits all give the base itself.
    return 20261218u + (text != nullptr ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : 0u);
}

// Walls on every other square of every other row, blocks around them, and an item of each kind.
std::string SoakMap()
{
    // Walls (1) take odd rows and blocks (2) even ones, so they never share a square: 6 rows of 7
    // make 42 walls, 7 rows of 3 make 21 blocks. The two items lie in column 2 of the last and the
    // first row, clear of both.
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

// The chances set how long a key stays down. At 60 and 120 a movement key is pressed after some 17
// frames and held for about 8. F1 and F4 come about once in 333 frames, so that games have time to
// develop between restarts.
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
            const bool held = keyboard.heldKeys.count(DefaultKeyOf(chance.key)) != 0;
            // One number is drawn for each key whether or not it leads to anything, so a frame
            // always uses 14 numbers and the draws do not depend on what is held.
            const int draw = static_cast<int>(random() % 1000);
            if (!held && draw < chance.pressPerMille)
                keyboard.Press(chance.key);
            else if (held && draw < chance.releasePerMille)
                keyboard.Release(chance.key);
        }
    }

    // ASSERT leaves only this function, so the caller has to ask HasFatalFailure afterwards. The
    // same goes for ExpectLegalFrame.
    void ExpectSound() const
    {
        const GameState& game = session->State();
        ASSERT_TRUE(game.status == Status::Ready || game.status == Status::Playing || game.status == Status::Paused ||
                    game.status == Status::Over);
        // This holds in both directions: a decided result without the status Over is as wrong as
        // Over without a result.
        ASSERT_EQ(game.resultDecided, game.status == Status::Over);
        for (const Player& player : game.players) {
            ASSERT_TRUE(player.square.row >= 0 && player.square.row < Field::kRows);
            ASSERT_TRUE(player.square.column >= 0 && player.square.column < Field::kColumns);
            ASSERT_LE(player.bombs.bombs.size(), player.bombs.maxBombs);
        }
        const Chaser& opponent = game.chaser;
        ASSERT_TRUE(opponent.square.row >= 0 && opponent.square.row < Field::kRows);
        ASSERT_TRUE(opponent.square.column >= 0 && opponent.square.column < Field::kColumns);
        for (int32_t index : game.field.cells)
            ASSERT_TRUE(index == 0 || index == 1 || index == 2 || index == 101 || index == 102) << index;
    }

    bool Held(int key) const { return keyboard.heldKeys.count(DefaultKeyOf(key)) != 0; }

    // The log lines written since the last call, without their time stamps.
    std::vector<std::string> NewLogLines()
    {
        // Binary mode keeps "\r\n" as two characters, so the text's size is the number of bytes to
        // skip next time, and the search for line ends below finds them.
        std::ifstream in(folder.PathOf("gamelog.txt"), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_logRead));
        const std::string text{ std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        m_logRead += text.size();
        std::vector<std::string> lines;
        // The first 22 characters of a line are its time stamp. A line of 32 characters leaves the
        // 10 of "Game Start".
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start + 22, end - start - 22));
        return lines;
    }

    struct Before {
        Status status;
        Mode mode;
        uint32_t frameStart;
    };

    // To be taken before RunFrame, while the clock still shows the tick at which the frame begins.
    Before Snapshot() { return { State().status, State().mode, clock.now }; }

    // What one frame may do to the status and the log: a status key acts only while held, only from
    // the status it belongs to and by logging its line; keys are accepted more than 500 ms apart unless
    // F1 started a new game in between; a new game comes only from F1 or F4, a result only from a hit.
    void ExpectLegalFrame(const Before& before, const std::vector<std::string>& lines)
    {
        const GameState& game = State();
        const Status after = game.status;
        const bool toggled = game.mode != before.mode;
        const bool renewedByF1 = Held(VK_F1) && game.lastKeyTick == 0;
        const bool renewed = toggled || renewedByF1;
        ASSERT_LE(lines.size(), 1u);
        ASSERT_TRUE(!toggled || Held(VK_F4));
        const std::string line = lines.empty() ? "" : lines[0];
        // Without a log line the target is the status reached, so the check of the target asks
        // nothing of such a frame.
        Status keyTarget = after;
        if (line == "Game Start") {
            // A mode switch earlier in the same frame makes the game ready again, so the start may
            // then follow from any status.
            ASSERT_TRUE(Held(VK_F2) && (before.status == Status::Ready || toggled));
            keyTarget = Status::Playing;
        } else if (line == "Game Pause") {
            ASSERT_TRUE(Held(VK_F3) && before.status == Status::Playing);
            keyTarget = Status::Paused;
        } else if (line == "Game Play") {
            ASSERT_TRUE(Held(VK_F3) && before.status == Status::Paused);
            keyTarget = Status::Playing;
        } else {
            ASSERT_EQ(line, "");
        }
        if (!line.empty() || toggled) {
            // The unsigned difference stays right when the clock wraps. A key taken at 10000 rules
            // out another at 10400, and also one at exactly 10500.
            ASSERT_GT(before.frameStart - m_lastAccepted, 500u) << line;
            m_lastAccepted = before.frameStart;
        }
        // This has to follow the assignment above: F1 sets the game's own key tick back to 0,
        // whatever key was accepted before it in the frame.
        if (renewedByF1)
            m_lastAccepted = 0;
        if (!line.empty() && !renewedByF1) {
            // A hit in the same frame may end the game right after the key took effect, so Over is
            // allowed beside the key's own target.
            ASSERT_TRUE(after == keyTarget || after == Status::Over) << line << ": " << static_cast<int>(after);
        }
        if (after != before.status) {
            const bool byKey = !line.empty() && after == keyTarget;
            const bool byNewGame = renewed && after == Status::Ready;
            ASSERT_TRUE(byKey || byNewGame || after == Status::Over)
                << static_cast<int>(before.status) << " to " << static_cast<int>(after);
        }
        if (after == Status::Over) {
            const bool bHit = game.mode == Mode::TwoPlayers ? game.players[1].hit : game.chaser.hit;
            ASSERT_TRUE(game.players[0].hit || bHit);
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
    // The log is emptied after the start because reading begins at offset 0. Lines written by the
    // start would otherwise count as those of the first frame.
    folder.ClearLog();

    const int frames = SoakFrames();
    std::set<Status> statuses;
    int modes[2] = { 0, 0 };
    int results = 0;
    int restarts = 0;
    bool bombLaid = false;
    bool itemTaken = false;
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        PressAtRandom();
        // These are read before the frame runs, so that results and restarts are counted when they
        // come about and not again in each frame that they last.
        const bool decidedBefore = State().resultDecided;
        const Status statusBefore = State().status;
        const Before before = Snapshot();
        ASSERT_TRUE(RunFrame()) << "frame " << frame;
        ExpectLegalFrame(before, NewLogLines());
        if (HasFatalFailure())
            return;
        const Status after = State().status;
        results += State().resultDecided && !decidedBefore ? 1 : 0;
        statuses.insert(after);
        restarts += after == Status::Ready && statusBefore != Status::Ready ? 1 : 0;
        for (const Player& player : State().players) {
            bombLaid = bombLaid || !player.bombs.bombs.empty();
            itemTaken = itemTaken || player.bombs.maxBombs > 1 || player.bombs.reachHorizontal > 1;
        }
        ++modes[State().mode == Mode::TwoPlayers ? 1 : 0];
        ExpectSound();
        if (HasFatalFailure())
            return;
    }
    // The time includes the drawing of keys and the checks, not just the game's frames.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soak: %d frames in %.1f s (%.2f ms a frame), %d results, %d restarts\n", frames, seconds,
                seconds * 1000 / frames, results, restarts);

    // These depend on the run being long enough: a small frame count or another seed may fail here
    // without any frame having been wrong.
    EXPECT_EQ(statuses.size(), 4u);
    EXPECT_GT(modes[0], 0);
    EXPECT_GT(modes[1], 0);
    EXPECT_GT(results, 0);
    EXPECT_GT(restarts, 0);
    EXPECT_TRUE(bombLaid);
    EXPECT_TRUE(itemTaken);
}

}  // namespace
