#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "config/GameConfig.h"
#include "play/Game.h"
#include "play/ResultTexts.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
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
            G().Game_Frame();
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
        ASSERT_EQ(G().m_nGameStatus, Playing);
    }
};

TEST_F(FrameTest, FreshGameIsReadyInTwoPlayerModeWithPlayersOnTheirStartSquares)
{
    const ::Game& game = G();
    EXPECT_EQ(game.m_nGameStatus, Ready);
    EXPECT_EQ(game.m_bTwoPlayer, 1);
    ASSERT_EQ(game.m_vtPlayer.size(), 2u);
    const Player& red = game.m_vtPlayer[0];
    const Player& green = game.m_vtPlayer[1];
    EXPECT_EQ(red.m_nSide, 0);
    EXPECT_EQ(red.m_bMainPlayer, 1);
    EXPECT_EQ(red.m_nRow, 12);
    EXPECT_EQ(green.m_nSide, 1);
    EXPECT_EQ(green.m_bMainPlayer, 0);
    EXPECT_EQ(green.m_nRow, 0);
    EXPECT_EQ(red.m_BombList.m_pPlayer, &red);
    EXPECT_EQ(green.m_BombList.m_pPlayer, &green);
    EXPECT_EQ(game.m_ComputerOpponent.m_nSide, 1);
    EXPECT_EQ(game.m_ComputerOpponent.m_nRow, 0);
    EXPECT_EQ(game.m_ComputerOpponent.m_nStepInterval, 170);
    for (const Player& player : game.m_vtPlayer) {
        EXPECT_EQ(player.m_nStepInterval, 170u);
        EXPECT_EQ(player.m_BombList.m_dwBombInterval, 2200u);
        EXPECT_EQ(player.m_BombList.m_dwChangeInterval, 180u);
        EXPECT_EQ(player.m_BombList.m_dwPowerInterval, 450u);
    }
}

TEST_F(FrameTest, F2StartsOnlyFromReady)
{
    StartWithF2();
    EXPECT_EQ(Hold(VK_F2, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(G().m_nGameStatus, Playing);

    EXPECT_EQ(Hold(VK_F3, 1), Lines { "Game Pause" });
    EXPECT_EQ(Hold(VK_F2, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(G().m_nGameStatus, Paused);

    G().m_vtPlayer[1].m_bHit = 1;
    LogOfFrame();
    ASSERT_EQ(G().m_nGameStatus, Over);
    EXPECT_EQ(Hold(VK_F2, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(Hold(VK_F3, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(G().m_nGameStatus, Over);
}

TEST_F(FrameTest, F3DoesNothingInReady)
{
    EXPECT_EQ(Hold(VK_F3, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(G().m_nGameStatus, Ready);
    EXPECT_EQ(G().m_dwPauseTick, 0u);
}

TEST_F(FrameTest, HeldF3TogglesPauseOnceEveryGateInterval)
{
    StartWithF2();
    keyboard.Press(VK_F3);
    // The gate opens 510 ms after the accepted F2, and again 510 ms after each accepted F3.
    EXPECT_EQ(LogOf(kFramesPastTheGate - 1), Lines {});
    EXPECT_EQ(G().m_nGameStatus, Playing);
    const uint32_t pauseFrameStart = clock.now;
    EXPECT_EQ(LogOfFrame(), Lines { "Game Pause" });
    EXPECT_EQ(G().m_nGameStatus, Paused);
    EXPECT_EQ(G().m_dwPauseTick, pauseFrameStart);

    EXPECT_EQ(LogOf(kFramesPastTheGate - 1), Lines {});
    EXPECT_EQ(G().m_nGameStatus, Paused);
    EXPECT_EQ(G().m_dwPauseTick, pauseFrameStart);  // the pause tick stands while paused
    EXPECT_EQ(LogOfFrame(), Lines { "Game Play" });
    EXPECT_EQ(G().m_nGameStatus, Playing);

    keyboard.ReleaseAll();
    LogOfFrame();
    EXPECT_EQ(G().m_dwPauseTick, 0u);
}

TEST_F(FrameTest, F4TogglesTheModeAndF2InTheSameFrameStartsTheNewGame)
{
    StartWithF2();
    LogOf(kFramesPastTheGate);
    const uint32_t frameStart = clock.now;
    keyboard.Press(VK_F4);
    keyboard.Press(VK_F2);
    EXPECT_EQ(LogOfFrame(), Lines { "Game Start" });
    EXPECT_EQ(G().m_bTwoPlayer, 0);
    EXPECT_EQ(G().m_nGameStatus, Playing);
    EXPECT_EQ(G().m_dwLastKeyTick, frameStart);

    // Still held: nothing more until the gate opens again, then the mode flips back to a Ready game.
    EXPECT_EQ(LogOf(kFramesPastTheGate - 1), Lines {});
    EXPECT_EQ(G().m_bTwoPlayer, 0);
    keyboard.Release(VK_F2);
    EXPECT_EQ(LogOfFrame(), Lines {});
    EXPECT_EQ(G().m_bTwoPlayer, 1);
    EXPECT_EQ(G().m_nGameStatus, Ready);
}

TEST_F(FrameTest, SuccessfulF1StartsANewGameAndOpensTheGateForTheNextFrame)
{
    StartWithF2();
    EXPECT_EQ(Hold(VK_F3, kFramesPastTheGate), Lines { "Game Pause" });
    G().m_vtPlayer[0].m_nColumn = 5;
    LogOf(kFramesPastTheGate);

    EXPECT_EQ(Hold(VK_F1, 1), Lines {});
    EXPECT_EQ(G().m_nGameStatus, Ready);
    EXPECT_EQ(G().m_dwLastKeyTick, 0u);
    EXPECT_EQ(G().m_vtPlayer[0].m_nColumn, 0);
    EXPECT_EQ(Hold(VK_F2, 1), Lines { "Game Start" });
}

TEST_F(FrameTest, HeldF1KeepsStartingNewGamesEveryFrame)
{
    StartWithF2();
    LogOf(kFramesPastTheGate);
    keyboard.Press(VK_F1);
    for (int frame = 0; frame < 3; ++frame) {
        G().m_vtPlayer[1].m_nColumn = 7;
        LogOfFrame();
        EXPECT_EQ(G().m_vtPlayer[1].m_nColumn, 0) << frame;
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
    EXPECT_FALSE(G().Game_Frame());
    EXPECT_EQ(folder.LogMessages(), (Lines { "GetMapFileList error", "GameStatus ReInit error" }));
    EXPECT_EQ(G().m_nGameStatus, Playing);
    EXPECT_EQ(G().m_dwLastKeyTick, frameStart);
    EXPECT_EQ(clock.now, frameStart);  // no drawing, no wait
}

TEST_F(FrameTest, EscapeAsksTheWindowToCloseOnceThenEveryFrameEndsAtOnce)
{
    keyboard.Press(VK_ESCAPE);
    folder.ClearLog();
    EXPECT_FALSE(G().Game_Frame());
    EXPECT_EQ(folder.LogMessages(), Lines { "Game: Escape is press" });
    EXPECT_TRUE(G().m_bClosing);

    platform::Message message;
    ASSERT_TRUE(platform::PeekMessage(message));
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(message.message, platform::WM_CLOSE);
    EXPECT_FALSE(platform::PeekMessage(message));

    keyboard.ReleaseAll();
    EXPECT_EQ(LogOf(3), (Lines { "WindowClose", "WindowClose", "WindowClose" }));
    EXPECT_FALSE(platform::PeekMessage(message));
}

TEST_F(FrameTest, EscapeDuringTheFrameWaitEndsTheWait)
{
    int idles = 0;
    clock.onIdle = [&] {
        if (++idles == 5)
            keyboard.Press(VK_ESCAPE);
    };
    const uint32_t frameStart = clock.now;
    EXPECT_EQ(LogOfFrame(), Lines { "Waiting: Escape is press" });
    EXPECT_TRUE(G().m_bClosing);
    EXPECT_EQ(clock.now - frameStart, 5u);
    platform::Message message;
    ASSERT_TRUE(platform::PeekMessage(message));
    EXPECT_EQ(message.message, platform::WM_CLOSE);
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
        clock.now = c.startTick + c.alreadySpent;
        G().m_dwFrameStartTick = c.startTick;
        // Each wait asks to sleep the rest of the frame (the scripted clock moves 1 ms per wait).
        std::vector<uint32_t> asked;
        clock.onIdle = [&] { asked.push_back(clock.lastIdleLimit); };
        G().WaitFrameEnd(30);
        std::vector<uint32_t> expected;
        for (uint32_t left = c.expectedWait; left > 0; --left)
            expected.push_back(left);
        EXPECT_EQ(asked, expected) << c.startTick << "+" << c.alreadySpent;
    }

    clock.onIdle = nullptr;
    clock.now = kStartTick;
    EXPECT_TRUE(G().Game_Frame());
    EXPECT_EQ(clock.now, kStartTick + 30);
}

TEST_F(FrameTest, OnTheRealClockAFrameStepLastsAtLeastThirtyMilliseconds)
{
    // Ticks are whole milliseconds, so 30 ticks may pass in a little over 29 ms of real time.
    platform::UseScriptedClock(nullptr);
    for (int frame = 0; frame < 12; ++frame) {
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(G().Game_Frame());
        const auto lasted = std::chrono::steady_clock::now() - started;
        EXPECT_GT(lasted, std::chrono::milliseconds(29)) << "frame " << frame;
    }
}

TEST_F(FrameTest, FrameShowsTheBackgroundColour)
{
    EXPECT_TRUE(G().Game_Frame());
    const platform::Picture& shown = G().m_screen->Front();
    EXPECT_EQ(shown.PixelAt(0, 0), 0x00005DADu);
    EXPECT_EQ(shown.PixelAt(20, 580), 0x00005DADu);
}

TEST_F(FrameTest, FrameWithoutDisplayWritesInitIsNotOk)
{
    G().DDraw_Free();
    EXPECT_EQ(LogOf(2), (Lines { "Init is not ok", "Init is not ok" }));

    RenewGame();
    EXPECT_EQ(LogOfFrame(), Lines { "Init is not ok" });
}

struct ResultCase {
    const char* name;
    int32_t twoPlayer;
    bool redHit;
    bool greenHit;
    bool opponentHit;
    const char* expected;  // nullptr: nothing decided
};

void PrintTo(const ResultCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResultTest : public FrameTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(ResultTest, HitFlagsDecideTheResult)
{
    const ResultCase& c = GetParam();
    if (c.twoPlayer == 0)
        keyboard.Press(VK_F4);
    keyboard.Press(VK_F2);
    LogOfFrame();
    keyboard.ReleaseAll();
    ASSERT_EQ(G().m_bTwoPlayer, c.twoPlayer);
    ASSERT_EQ(G().m_nGameStatus, Playing);
    G().m_vtPlayer[0].m_bHit = c.redHit;
    G().m_vtPlayer[1].m_bHit = c.greenHit;
    G().m_ComputerOpponent.m_bHit = c.opponentHit;
    LogOfFrame();
    if (c.expected == nullptr) {
        EXPECT_FALSE(G().m_bResultDecided);
        EXPECT_EQ(G().m_nGameStatus, Playing);
        EXPECT_EQ(G().m_strResult, "");
    } else {
        EXPECT_TRUE(G().m_bResultDecided);
        EXPECT_EQ(G().m_nGameStatus, Over);
        EXPECT_EQ(G().m_strResult, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Contestants, ResultTest,
    testing::Values(
        ResultCase { "TwoHumansGreenHit", 1, false, true, false, kRedWinsText },
        ResultCase { "TwoHumansRedHit", 1, true, false, false, kBlueWinsText },
        ResultCase { "TwoHumansBothHit", 1, true, true, false, kDrawText },
        ResultCase { "TwoHumansOpponentFlagIgnored", 1, false, false, true, nullptr },
        ResultCase { "AgainstComputerOpponentHit", 0, false, false, true, kRedWinsText },
        ResultCase { "AgainstComputerRedHit", 0, true, false, false, kBlueWinsText },
        ResultCase { "AgainstComputerBothHit", 0, true, false, true, kDrawText },
        ResultCase { "AgainstComputerSecondRecordIgnored", 0, false, true, false, nullptr }),
    [](const testing::TestParamInfo<ResultCase>& param) { return std::string(param.param.name); });

TEST_F(FrameTest, DecidedResultStandsAndKeepsTheGameOverUntilANewGame)
{
    StartWithF2();
    G().m_vtPlayer[1].m_bHit = 1;
    LogOfFrame();
    ASSERT_EQ(G().m_strResult, kRedWinsText);

    G().m_vtPlayer[0].m_bHit = 1;
    G().m_nGameStatus = Playing;
    LogOfFrame();
    EXPECT_EQ(G().m_strResult, kRedWinsText);
    EXPECT_EQ(G().m_nGameStatus, Over);

    LogOf(kFramesPastTheGate);
    Hold(VK_F1, 1);
    EXPECT_EQ(G().m_nGameStatus, Ready);
    EXPECT_FALSE(G().m_bResultDecided);
    EXPECT_EQ(G().m_strResult, "");
    LogOfFrame();
    EXPECT_EQ(G().m_nGameStatus, Ready);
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

    // Starts a new game from a played one and tells whether it came up Ready.
    bool NewGame()
    {
        G().m_nGameStatus = Playing;
        G().m_vtPlayer[0].m_nColumn = 3;
        folder.ClearLog();
        const bool started = G().GameStatus_Init();
        EXPECT_EQ(started, G().m_nGameStatus == Ready);
        EXPECT_EQ(started, G().m_vtPlayer[0].m_nColumn == 0) << "players reset only with a new game";
        return started;
    }

    Lines LogLines() const { return folder.Exists("gamelog.txt") ? folder.LogMessages() : Lines {}; }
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

    std::vector<std::string> names;
    EXPECT_TRUE(G().GetMapFileList(folder.PathOf("map"), names));
    EXPECT_EQ(names, Lines { "only.map" });
}

TEST_F(MapFolderTest, EveryFileOfTheFolderIsListed)
{
    folder.Write("map/a.map", testsupport::OpenFieldMap());
    folder.Write("map/b", testsupport::OpenFieldMap());
    folder.Write("map/c.txt", testsupport::OpenFieldMap());
    std::vector<std::string> names { "kept" };
    EXPECT_TRUE(G().GetMapFileList(folder.PathOf("map"), names));
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (Lines { "kept", "a.map", "b", "c.txt" }));

    names.clear();
    EXPECT_TRUE(G().GetMapFileList(folder.PathOf("nowhere"), names));
    EXPECT_TRUE(names.empty());
}

}  // namespace

namespace {

using testsupport::MapWith;
namespace colours = testsupport::colours;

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
    folder.Write("Image/redDown1.bmp", BlackCornered(40, 80, colours::RedPicture(Down1)));
    folder.Write("Image/panel.bmp", BlackCornered(160, 600, colours::Panel));
    StartGameWithConfig(testsupport::TestConfigXml(), "", false);
    StartPlaying();
    Red().m_nRow = 6;
    Red().m_nColumn = 7;
    keyboard.Press(platform::VK_RCONTROL);
    for (const char* frame : { "laying frame (Start)", "next frame (Act)" }) {
        SCOPED_TRACE(frame);
        Frame();
        keyboard.ReleaseAll();
        ASSERT_EQ(Red().m_BombList.m_vtBomb.size(), 1u);
        EXPECT_EQ(ShownPixel(280, 280), colours::Background) << "the wall over its square's background";
        EXPECT_EQ(ShownPixel(320, 280), colours::RedPicture(Down1)) << "the bomb over the red figure";
        EXPECT_EQ(ShownPixel(320, 240), colours::Background) << "the red figure over the square above it";
        EXPECT_EQ(ShownPixel(645, 0), 0u) << "the panel, unkeyed";
        EXPECT_EQ(ShownPixel(655, 10), colours::Panel);
    }
}

}  // namespace
