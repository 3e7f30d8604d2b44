#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "map/MapFolder.h"
#include "play/GameState.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "base/Log.h"
#include "shell/Input.h"
#include "support/Bmp.h"
#include "support/GameData.h"
#include "support/GameFixture.h"

namespace {

using platform::VK_ESCAPE;
using platform::VK_F1;
using platform::VK_F2;
using platform::VK_F3;
using platform::VK_F4;
using Lines = std::vector<std::string>;

constexpr uint32_t kStartTick = 100000;
constexpr int kFramesPastTheGate = 17;
// Timings unlike the records' construction values, so that a new game shows it read them.
const testsupport::Timings kTimings { 170, 2200, 180, 450 };  // 17 frames of 30 ms: 510 ms, just over the 500 ms gate

// A game that has started on the test data in a headless window, with the clock and the keyboard in the
// test's hands. Every frame lasts exactly 30 ms of scripted time.
class FrameTest : public testsupport::GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ASSERT_EQ(clock.now, kStartTick);
        StartGame(kTimings);
        folder.ClearLog();
    }

    // Runs frames and returns the log lines they wrote.
    Lines LogOf(int frames)
    {
        folder.ClearLog();
        for (int i = 0; i < frames; ++i)
            RunFrame();
        return folder.Exists("gamelog.txt") ? folder.LogMessages() : Lines {};
    }
    Lines LogOfFrame() { return LogOf(1); }

    // Holds the key alone for the frames given, then lets it go.
    Lines Hold(int key, int frames)
    {
        keyboard.ReleaseAll();
        keyboard.Press(key);
        Lines lines = LogOf(frames);
        keyboard.Release(key);
        return lines;
    }

    void StartWithF2()
    {
        ASSERT_EQ(Hold(VK_F2, 1), Lines { "Game Start" });
        ASSERT_EQ(State().status, Status::Playing);
    }
};

TEST_F(FrameTest, FreshGameIsReadyInTwoPlayerModeWithPlayersOnTheirStartSquares)
{
    const GameState& game = State();
    EXPECT_EQ(game.status, Status::Ready);
    EXPECT_EQ(game.mode, Mode::TwoPlayers);
    const Player& red = game.players[0];
    const Player& green = game.players[1];
    EXPECT_EQ(red.side, 0);
    EXPECT_TRUE(red.first);
    EXPECT_EQ(red.square, (Square{ 12, 0 }));
    EXPECT_EQ(green.side, 1);
    EXPECT_FALSE(green.first);
    EXPECT_EQ(green.square, (Square{ 0, 0 }));
    EXPECT_EQ(game.chaser.side, 1);
    EXPECT_EQ(game.chaser.square, (Square{ 0, 0 }));
    EXPECT_EQ(game.chaser.stepInterval, 170u);
    for (const Player& player : game.players) {
        EXPECT_EQ(player.stepInterval, 170u);
        EXPECT_EQ(player.bombs.fuse, 2200u);
        EXPECT_EQ(player.bombs.flicker, 180u);
        EXPECT_EQ(player.bombs.blast, 450u);
    }
}

TEST_F(FrameTest, F2StartsOnlyFromReady)
{
    StartWithF2();
    EXPECT_EQ(Hold(VK_F2, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(State().status, Status::Playing);

    EXPECT_EQ(Hold(VK_F3, 1), Lines { "Game Pause" });
    EXPECT_EQ(Hold(VK_F2, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(State().status, Status::Paused);

    Green().hit = true;
    LogOfFrame();
    ASSERT_EQ(State().status, Status::Over);
    EXPECT_EQ(Hold(VK_F2, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(Hold(VK_F3, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(State().status, Status::Over);
}

TEST_F(FrameTest, F3DoesNothingInReady)
{
    EXPECT_EQ(Hold(VK_F3, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(State().status, Status::Ready);
    EXPECT_EQ(State().pauseTick, 0u);
}

TEST_F(FrameTest, HeldF3TogglesPauseOnceEveryGateInterval)
{
    StartWithF2();
    keyboard.Press(VK_F3);
    // The gate opens 510 ms after the accepted F2, and again 510 ms after each accepted F3.
    EXPECT_EQ(LogOf(kFramesPastTheGate - 1), Lines {});
    EXPECT_EQ(State().status, Status::Playing);
    const uint32_t pauseFrameStart = clock.now;
    EXPECT_EQ(LogOfFrame(), Lines { "Game Pause" });
    EXPECT_EQ(State().status, Status::Paused);
    EXPECT_EQ(State().pauseTick, pauseFrameStart);

    EXPECT_EQ(LogOf(kFramesPastTheGate - 1), Lines {});
    EXPECT_EQ(State().status, Status::Paused);
    EXPECT_EQ(State().pauseTick, pauseFrameStart);  // the pause tick stands while paused
    EXPECT_EQ(LogOfFrame(), Lines { "Game Play" });
    EXPECT_EQ(State().status, Status::Playing);

    keyboard.ReleaseAll();
    LogOfFrame();
    EXPECT_EQ(State().pauseTick, 0u);
}

TEST_F(FrameTest, F4TogglesTheModeAndF2InTheSameFrameStartsTheNewGame)
{
    StartWithF2();
    LogOf(kFramesPastTheGate);
    const uint32_t frameStart = clock.now;
    keyboard.Press(VK_F4);
    keyboard.Press(VK_F2);
    EXPECT_EQ(LogOfFrame(), Lines { "Game Start" });
    EXPECT_EQ(State().mode, Mode::AgainstComputer);
    EXPECT_EQ(State().status, Status::Playing);
    EXPECT_EQ(State().lastKeyTick, frameStart);

    // Still held: nothing more until the gate opens again, then the mode flips back to a Ready game.
    EXPECT_EQ(LogOf(kFramesPastTheGate - 1), Lines {});
    EXPECT_EQ(State().mode, Mode::AgainstComputer);
    keyboard.Release(VK_F2);
    EXPECT_EQ(LogOfFrame(), Lines {});
    EXPECT_EQ(State().mode, Mode::TwoPlayers);
    EXPECT_EQ(State().status, Status::Ready);
}

TEST_F(FrameTest, SuccessfulF1StartsANewGameAndOpensTheGateForTheNextFrame)
{
    StartWithF2();
    EXPECT_EQ(Hold(VK_F3, kFramesPastTheGate), Lines { "Game Pause" });
    Red().square.column = 5;
    LogOf(kFramesPastTheGate);

    EXPECT_EQ(Hold(VK_F1, 1), Lines {});
    EXPECT_EQ(State().status, Status::Ready);
    EXPECT_EQ(State().lastKeyTick, 0u);
    EXPECT_EQ(Red().square.column, 0);
    EXPECT_EQ(Hold(VK_F2, 1), Lines { "Game Start" });
}

TEST_F(FrameTest, HeldF1KeepsStartingNewGamesEveryFrame)
{
    StartWithF2();
    LogOf(kFramesPastTheGate);
    keyboard.Press(VK_F1);
    for (int frame = 0; frame < 3; ++frame) {
        Green().square.column = 7;
        LogOfFrame();
        EXPECT_EQ(Green().square.column, 0) << frame;
    }
}

TEST_F(FrameTest, FailedF1EndsTheFrameAndKeepsTheGame)
{
    StartWithF2();
    LogOf(kFramesPastTheGate);
    folder.MakeFolder("map/sub");
    const uint32_t frameStart = clock.now;
    keyboard.Press(VK_F1);
    folder.ClearLog();
    EXPECT_FALSE(RunFrame());
    EXPECT_EQ(folder.LogMessages(), (Lines { "GetMapFileList error", "GameStatus ReInit error" }));
    EXPECT_EQ(State().status, Status::Playing);
    EXPECT_EQ(State().lastKeyTick, frameStart);
    EXPECT_EQ(clock.now, frameStart);  // no drawing, no wait
}

TEST_F(FrameTest, EscapeClosesTheGameOnceThenEveryFrameEndsAtOnce)
{
    keyboard.Press(VK_ESCAPE);
    folder.ClearLog();
    EXPECT_FALSE(RunFrame());
    EXPECT_EQ(folder.LogMessages(), Lines { "Game: Escape is press" });
    EXPECT_TRUE(S().IsClosing());

    keyboard.ReleaseAll();
    EXPECT_EQ(LogOf(3), (Lines { "WindowClose", "WindowClose", "WindowClose" }));
    EXPECT_TRUE(S().IsClosing());
}

// The wait only ends early on Escape, silently: Escape is taken in one place, by the next frame.
TEST_F(FrameTest, EscapeDuringTheFrameWaitEndsTheWaitAndTheNextFrameTakesIt)
{
    int idles = 0;
    clock.onIdle = [&] {
        if (++idles == 5)
            keyboard.Press(VK_ESCAPE);
    };
    const uint32_t frameStart = clock.now;
    folder.ClearLog();
    EXPECT_TRUE(RunFrame());
    EXPECT_FALSE(folder.Exists("gamelog.txt"));
    EXPECT_FALSE(S().IsClosing());
    EXPECT_EQ(clock.now - frameStart, 5u);

    clock.onIdle = nullptr;
    EXPECT_EQ(LogOfFrame(), Lines { "Game: Escape is press" });
    EXPECT_TRUE(S().IsClosing());
    EXPECT_EQ(clock.now - frameStart, 5u);
}

TEST_F(FrameTest, FrameIsPaddedToThirtyMillisecondsAndNeverShortened)
{
    const struct {
        uint32_t startTick;
        uint32_t alreadySpent;
        uint32_t expectedWait;
    } cases[] = {
        { kStartTick, 0, 30 },
        { kStartTick, 12, 18 },
        { kStartTick, 29, 1 },
        { kStartTick, 30, 0 },
        { kStartTick, 45, 0 },
        { 0xFFFFFFF0u, 4, 26 },  // the tick count wraps during the wait
    };
    for (const auto& c : cases) {
        const Intents intents = input->Read(platform::FrameEvents {}, State());
        // The frame's first reading of the clock is its start; by the next, `alreadySpent` has passed.
        clock.now = c.startTick;
        int reads = 0;
        clock.onRead = [&] {
            if (++reads == 2)
                clock.now = c.startTick + c.alreadySpent;
        };
        // Each wait asks to sleep the rest of the frame (the scripted clock moves 1 ms per wait).
        std::vector<uint32_t> asked;
        clock.onIdle = [&] { asked.push_back(clock.lastIdleLimit); };
        EXPECT_TRUE(S().Frame(intents));
        clock.onRead = nullptr;
        std::vector<uint32_t> expected;
        for (uint32_t left = c.expectedWait; left > 0; --left)
            expected.push_back(left);
        EXPECT_EQ(asked, expected) << c.startTick << "+" << c.alreadySpent;
    }

    clock.onIdle = nullptr;
    clock.now = kStartTick;
    EXPECT_TRUE(RunFrame());
    EXPECT_EQ(clock.now, kStartTick + 30);
}

// While the frames to come would change nothing with the keys as they are, the loop waits after the
// frame for the frame tick at which the rules may change, for at most 240 ms (the last frame tick of a
// quarter second); input coming before it has the frame of the next frame tick take it. A function key
// held, a bomb flickering in a pause, the guide's passing note or a line the frame logs keep the frames
// at their pace.
TEST_F(FrameTest, TheLoopWaitsForTheFrameTickAtWhichTheRulesMayChange)
{
    std::vector<uint32_t> asked;
    // Each wait sleeps the time asked, unless input comes `inputAfter` ms into the first.
    const auto waitAfterFrame = [&](uint32_t inputAfter = 0) {
        RunFrame();
        asked.clear();
        clock.onIdle = [&] {
            asked.push_back(clock.lastIdleLimit);
            const uint32_t slept = inputAfter != 0 && asked.size() == 1 ? inputAfter : clock.lastIdleLimit;
            clock.now += slept - clock.idleStep;
        };
        S().WaitWhileQuiet();
        clock.onIdle = nullptr;
        return asked;
    };
    using Waits = std::vector<uint32_t>;
    EXPECT_EQ(waitAfterFrame(), Waits{ 210 }) << "Ready";
    EXPECT_EQ(waitAfterFrame(47), (Waits{ 210, 13 })) << "Ready, a key 47 ms into the wait: the frame at 90 ms";
    keyboard.Press(platform::VK_LEFT);
    EXPECT_EQ(waitAfterFrame(), Waits{ 210 }) << "Ready with a move held: nothing moves";
    keyboard.ReleaseAll();
    keyboard.Press(VK_F3);
    EXPECT_EQ(waitAfterFrame(), Waits{}) << "a function key held";
    keyboard.ReleaseAll();

    StartWithF2();
    EXPECT_EQ(waitAfterFrame(), Waits{ 210 }) << "in play, nobody moving";
    keyboard.Press(platform::VK_LEFT);
    RunFrame();  // red steps
    const uint32_t stepped = Red().lastStep;
    const uint32_t nextStep = stepped + static_cast<uint32_t>(kTimings.stepInterval);  // 170 ms on: the frame at 180 ms
    EXPECT_EQ(waitAfterFrame(), Waits{ 180 - 60 }) << "red walking, one frame after its step";
    EXPECT_GE(clock.now, nextStep);
    RunFrame();
    EXPECT_NE(Red().lastStep, stepped) << "the next step in the frame waited for";
    keyboard.ReleaseAll();

    PassKeyGate();
    keyboard.Press(VK_F3);
    RunFrame();
    keyboard.ReleaseAll();
    ASSERT_EQ(State().status, Status::Paused);
    EXPECT_EQ(waitAfterFrame(), Waits{ 210 }) << "paused";
    Red().bombs.bombs.push_back(Bomb{ .square = Red().square, .laidAt = State().pauseTick - 100 });
    EXPECT_EQ(waitAfterFrame(), Waits{}) << "paused with a bomb lying";
    Red().bombs.bombs.clear();

    S().ShowGuide();
    PassKeyGate();
    keyboard.Press(VK_F4);
    RunFrame();
    keyboard.ReleaseAll();
    const uint32_t switched = clock.now - 30;
    ASSERT_EQ(State().status, Status::Ready);
    EXPECT_EQ(waitAfterFrame(), Waits{}) << "the guide names the mode just switched";
    while (clock.now - switched < 1500)
        RunFrame();
    EXPECT_EQ(waitAfterFrame(), Waits{ 210 }) << "the guide's note gone";
}

TEST_F(FrameTest, AFrameThatLogsALineWaitsNoLonger)
{
    StartGame(kTimings, testsupport::MapWith({ { 3, 3, 77 } }));  // a cell the catalogue does not know, written at each frame
    RunFrame();
    std::vector<uint32_t> asked;
    clock.onIdle = [&] { asked.push_back(clock.lastIdleLimit); };
    S().WaitWhileQuiet();
    EXPECT_EQ(asked, std::vector<uint32_t>{});
    clock.onIdle = nullptr;
}

TEST_F(FrameTest, OnTheRealClockAFrameStepLastsAtLeastThirtyMilliseconds)
{
    // Ticks are whole milliseconds, so 30 ticks may pass in a little over 29 ms of real time.
    platform::UseScriptedClock(nullptr);
    for (int frame = 0; frame < 12; ++frame) {
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(RunFrame());
        const auto lasted = std::chrono::steady_clock::now() - started;
        EXPECT_GT(lasted, std::chrono::milliseconds(29)) << "frame " << frame;
    }
}

TEST_F(FrameTest, FrameShowsTheBackgroundColour)
{
    EXPECT_TRUE(RunFrame());
    EXPECT_EQ(ShownPixel(0, 0), 0x00005DADu);
    EXPECT_EQ(ShownPixel(20, 580), 0x00005DADu);
}

TEST_F(FrameTest, FrameWithoutDisplayWritesInitIsNotOk)
{
    S().Free();
    EXPECT_EQ(LogOf(2), (Lines { "Init is not ok", "Init is not ok" }));

    // A session whose display was never set up.
    session.reset();
    session.emplace(window, 800, 600, LoadConfig(folder.Path()), std::string {});
    EXPECT_EQ(LogOfFrame(), Lines { "Init is not ok" });
}

struct ResultCase {
    const char* name;
    Mode mode;
    bool redHit;
    bool greenHit;
    bool opponentHit;
    Result expected;  // None: nothing decided
};

void PrintTo(const ResultCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultTest : public FrameTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(ResultTest, HitFlagsDecideTheResult)
{
    const ResultCase& c = GetParam();
    if (c.mode == Mode::AgainstComputer)
        keyboard.Press(VK_F4);
    keyboard.Press(VK_F2);
    LogOfFrame();
    keyboard.ReleaseAll();
    ASSERT_EQ(State().mode, c.mode);
    ASSERT_EQ(State().status, Status::Playing);
    Red().hit = c.redHit;
    Green().hit = c.greenHit;
    Opponent().hit = c.opponentHit;
    LogOfFrame();
    if (c.expected == Result::None) {
        EXPECT_FALSE(State().resultDecided);
        EXPECT_EQ(State().status, Status::Playing);
        EXPECT_EQ(State().result, Result::None);
    } else {
        EXPECT_TRUE(State().resultDecided);
        EXPECT_EQ(State().status, Status::Over);
        EXPECT_EQ(State().result, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Contestants, ResultTest,
    testing::Values(
        ResultCase { "TwoHumansGreenHit", Mode::TwoPlayers, false, true, false, Result::RedWins },
        ResultCase { "TwoHumansRedHit", Mode::TwoPlayers, true, false, false, Result::BlueWins },
        ResultCase { "TwoHumansBothHit", Mode::TwoPlayers, true, true, false, Result::Draw },
        ResultCase { "TwoHumansOpponentFlagIgnored", Mode::TwoPlayers, false, false, true, Result::None },
        ResultCase { "AgainstComputerOpponentHit", Mode::AgainstComputer, false, false, true, Result::RedWins },
        ResultCase { "AgainstComputerRedHit", Mode::AgainstComputer, true, false, false, Result::BlueWins },
        ResultCase { "AgainstComputerBothHit", Mode::AgainstComputer, true, false, true, Result::Draw },
        ResultCase { "AgainstComputerSecondRecordIgnored", Mode::AgainstComputer, false, true, false, Result::None }),
    [](const testing::TestParamInfo<ResultCase>& param) { return std::string(param.param.name); });

TEST_F(FrameTest, DecidedResultStandsAndKeepsTheGameOverUntilANewGame)
{
    StartWithF2();
    Green().hit = true;
    LogOfFrame();
    ASSERT_EQ(State().result, Result::RedWins);

    Red().hit = true;
    State().status = Status::Playing;
    LogOfFrame();
    EXPECT_EQ(State().result, Result::RedWins);
    EXPECT_EQ(State().status, Status::Over);

    LogOf(kFramesPastTheGate);
    Hold(VK_F1, 1);
    EXPECT_EQ(State().status, Status::Ready);
    EXPECT_FALSE(State().resultDecided);
    EXPECT_EQ(State().result, Result::None);
    LogOfFrame();
    EXPECT_EQ(State().status, Status::Ready);
}

// New games on the map folder as it stands.
class MapFolderTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        folder.ClearLog();
        std::filesystem::remove_all(folder.PathOf("map"));
    }

    class TickClock : public Clock {
    public:
        uint32_t Read() override { return platform::GetTickCount(); }
    };

    // Starts a new game from a played one on the game's map folder and tells whether it came up Ready;
    // keeps the log lines of what it did.
    bool NewGame()
    {
        State().status = Status::Playing;
        Red().square.column = 3;
        TickClock tick;
        std::vector<Event> events;
        const bool started = State().NewGame(tick, shelf, events);
        lines.clear();
        for (const Event& event : events) {
            if (const std::optional<std::string> line = LogLineOf(event))
                lines.push_back(*line);
        }
        EXPECT_EQ(started, State().status == Status::Ready);
        EXPECT_EQ(started, Red().square.column == 0) << "players reset only with a new game";
        return started;
    }

    Lines LogLines() const { return lines; }

    MapFolder shelf { GetAppFolder() + "/map" };
    Lines lines;
};

TEST_F(MapFolderTest, FolderWithoutAMapFileStartsNoGame)
{
    EXPECT_FALSE(NewGame());
    EXPECT_EQ(LogLines(), Lines { "Map folder has no map file" });

    folder.Write("map/.hidden", testsupport::OpenFieldMap());
    folder.MakeFolder("map/.git");
    EXPECT_FALSE(NewGame());
    EXPECT_EQ(LogLines(), Lines { "Map folder has no map file" });
}

TEST_F(MapFolderTest, SubFolderMakesTheListFail)
{
    folder.Write("map/a.map", testsupport::OpenFieldMap());
    folder.MakeFolder("map/more");
    EXPECT_FALSE(NewGame());
    EXPECT_EQ(LogLines(), Lines { "GetMapFileList error" });
}

TEST_F(MapFolderTest, DotEntriesAreSkippedAndTheOneFileIsPlayed)
{
    folder.Write("map/.hidden", "not a map");
    folder.MakeFolder("map/.git");
    folder.Write("map/only.map", testsupport::OpenFieldMap());
    EXPECT_TRUE(NewGame());
    EXPECT_EQ(LogLines(), Lines {});

    EXPECT_EQ(shelf.List(), Lines { "only.map" });
}

TEST_F(MapFolderTest, EveryFileOfTheFolderIsListed)
{
    folder.Write("map/a.map", testsupport::OpenFieldMap());
    folder.Write("map/b", testsupport::OpenFieldMap());
    folder.Write("map/c.txt", testsupport::OpenFieldMap());
    std::optional<Lines> names = shelf.List();
    ASSERT_TRUE(names.has_value());
    std::sort(names->begin(), names->end());
    EXPECT_EQ(names, (Lines { "a.map", "b", "c.txt" }));

    EXPECT_EQ(MapFolder(folder.PathOf("nowhere")).List(), Lines {});
}

}  // namespace

namespace {

using testsupport::MapWith;
namespace colours = testsupport::colours;

constexpr int kDown1 = 2;  // the walking pictures: Up1 Up2 Down1 ...

// Pictures with a black corner, 10 by 10 pixels at the top left: where a copy is keyed, what lies
// below shows through the corner.
std::string BlackCornered(int32_t width, int32_t height, uint32_t colour)
{
    return testsupport::MakeBmp24(width, height,
                                  [colour](int32_t x, int32_t y) { return x < 10 && y < 10 ? 0u : colour; });
}

class ColourKeys : public testsupport::GameFixture {};

TEST_F(ColourKeys, MapBombAndCharacterCopiesAreKeyedAndThePanelCopyIsNot)
{
    testsupport::WriteGameData(folder, {}, MapWith({ { 6, 6, 1 } }));
    folder.Write("Image/wall.bmp", BlackCornered(40, 40, colours::Wall));
    folder.Write("Image/bomb_start.bmp", BlackCornered(40, 80, colours::BombStart));
    folder.Write("Image/bomb_act.bmp", BlackCornered(40, 80, colours::BombAct));
    folder.Write("Image/redDown1.bmp", BlackCornered(40, 80, colours::RedPicture(kDown1)));
    folder.Write("Image/panel.bmp", BlackCornered(160, 600, colours::Panel));
    StartGameWithConfig(testsupport::TestConfigXml(), "", false);
    StartPlaying();
    Red().square = Square{ 6, 7 };
    keyboard.Press(platform::VK_RCONTROL);
    for (const char* frame : { "laying frame (Start)", "next frame (Act)" }) {
        SCOPED_TRACE(frame);
        Frame();
        keyboard.ReleaseAll();
        ASSERT_EQ(Red().bombs.bombs.size(), 1u);
        EXPECT_EQ(ShownPixel(280, 280), colours::Background) << "the wall over its square's background";
        EXPECT_EQ(ShownPixel(320, 280), colours::RedPicture(kDown1)) << "the bomb over the red figure";
        EXPECT_EQ(ShownPixel(320, 240), colours::Background) << "the red figure over the square above it";
        EXPECT_EQ(ShownPixel(645, 0), 0u) << "the panel, unkeyed";
        EXPECT_EQ(ShownPixel(655, 10), colours::Panel);
    }
}

}  // namespace

namespace {

// The computer's maze goes to result.dat at each of its decisions, and only then.
TEST_F(FrameTest, EachDecisionOfTheComputerRewritesResultDat)
{
    SwitchToOneHuman();
    Frames(3);
    EXPECT_FALSE(folder.Exists("result.dat")) << "no decision outside a played game";
    StartPlaying();
    const std::string maze = folder.Read("result.dat");
    ASSERT_EQ(maze.size(), 208u);
    for (size_t row = 0; row < 13; ++row)
        EXPECT_EQ(maze[row * 16 + 15], '\r') << row;
    EXPECT_NE(maze.find('+'), std::string::npos);
    std::filesystem::remove(folder.PathOf("result.dat"));
    Frame();
    EXPECT_FALSE(folder.Exists("result.dat")) << "the next decision comes two steps later";
}

// A named pipe as result.dat is left alone: the frame neither waits for a reader nor writes to one.
TEST_F(FrameTest, ResultDatThatIsANamedPipeNeverHoldsTheGameUp)
{
    ASSERT_EQ(mkfifo(folder.PathOf("result.dat").c_str(), 0644), 0);
    SwitchToOneHuman();
    StartPlaying();
    Frames(40);
    EXPECT_TRUE(std::filesystem::is_fifo(folder.PathOf("result.dat")));
}

}  // namespace
