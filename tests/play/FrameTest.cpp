#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/TempAppFolder.h"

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

int64_t IgnoreMessages(platform::Window*, uint32_t, uint64_t, int64_t)
{
    return 0;
}

// A game that has started on the test data in a headless window, with the clock and the keyboard in the
// test's hands. Every frame lasts exactly 30 ms of scripted time.
class FrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::WriteGameData(m_folder, kTimings);
        ASSERT_TRUE(platform::Startup());
        m_window = platform::CreateGameWindow("Kabloom", 0, 0, 800, 600, &IgnoreMessages, nullptr);
        ASSERT_NE(m_window, nullptr);
        m_clock.now = kStartTick;
        platform::UseScriptedClock(&m_clock);
        platform::UseScriptedKeyboard(&m_keys);
        RenewConfig();
        ASSERT_TRUE(TheConfig().Init());
        RenewGame();
        Game().m_hWnd = m_window;
        ASSERT_TRUE(Game().Game_Init()) << Log();
        m_folder.ClearLog();
    }

    void TearDown() override
    {
        Game().DDraw_Free();
        RenewGame();
        RenewConfig();
        platform::UseScriptedKeyboard(nullptr);
        platform::UseScriptedClock(nullptr);
        platform::DestroyWindow(m_window);
        platform::Shutdown();
    }

    static ::Game& Game() { return TheGame(); }

    // Runs frames and returns the log lines they wrote.
    Lines Frames(int count)
    {
        m_folder.ClearLog();
        for (int i = 0; i < count; ++i)
            Game().Game_Frame();
        return m_folder.Exists("gamelog.txt") ? m_folder.LogMessages() : Lines {};
    }
    Lines Frame() { return Frames(1); }

    // Holds the key alone for the frames given, then lets it go.
    Lines Hold(int key, int frames)
    {
        m_keys.ReleaseAll();
        m_keys.Press(key);
        Lines lines = Frames(frames);
        m_keys.Release(key);
        return lines;
    }

    void StartPlaying()
    {
        ASSERT_EQ(Hold(VK_F2, 1), Lines { "Game Start" });
        ASSERT_EQ(Game().m_nGameStatus, Playing);
    }

    std::string Log() const { return m_folder.Exists("gamelog.txt") ? m_folder.Log() : std::string(); }

    testsupport::TempAppFolder m_folder;
    platform::Window* m_window = nullptr;
    platform::ScriptedClock m_clock;
    platform::ScriptedKeyboard m_keys;
};

TEST_F(FrameTest, FreshGameIsReadyInTwoPlayerModeWithPlayersOnTheirStartSquares)
{
    const ::Game& game = Game();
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
    StartPlaying();
    EXPECT_EQ(Hold(VK_F2, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(Game().m_nGameStatus, Playing);

    EXPECT_EQ(Hold(VK_F3, 1), Lines { "Game Pause" });
    EXPECT_EQ(Hold(VK_F2, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(Game().m_nGameStatus, Paused);

    Game().m_vtPlayer[1].m_bHit = 1;
    Frame();
    ASSERT_EQ(Game().m_nGameStatus, Over);
    EXPECT_EQ(Hold(VK_F2, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(Hold(VK_F3, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(Game().m_nGameStatus, Over);
}

TEST_F(FrameTest, F3DoesNothingInReady)
{
    EXPECT_EQ(Hold(VK_F3, 3 * kFramesPastTheGate), Lines {});
    EXPECT_EQ(Game().m_nGameStatus, Ready);
    EXPECT_EQ(Game().m_dwPauseTick, 0u);
}

TEST_F(FrameTest, HeldF3TogglesPauseOnceEveryGateInterval)
{
    StartPlaying();
    m_keys.Press(VK_F3);
    // The gate opens 510 ms after the accepted F2, and again 510 ms after each accepted F3.
    EXPECT_EQ(Frames(kFramesPastTheGate - 1), Lines {});
    EXPECT_EQ(Game().m_nGameStatus, Playing);
    const uint32_t pauseFrameStart = m_clock.now;
    EXPECT_EQ(Frame(), Lines { "Game Pause" });
    EXPECT_EQ(Game().m_nGameStatus, Paused);
    EXPECT_EQ(Game().m_dwPauseTick, pauseFrameStart);

    EXPECT_EQ(Frames(kFramesPastTheGate - 1), Lines {});
    EXPECT_EQ(Game().m_nGameStatus, Paused);
    EXPECT_EQ(Game().m_dwPauseTick, pauseFrameStart);  // the pause tick stands while paused
    EXPECT_EQ(Frame(), Lines { "Game Play" });
    EXPECT_EQ(Game().m_nGameStatus, Playing);

    m_keys.ReleaseAll();
    Frame();
    EXPECT_EQ(Game().m_dwPauseTick, 0u);
}

TEST_F(FrameTest, F4TogglesTheModeAndF2InTheSameFrameStartsTheNewGame)
{
    StartPlaying();
    Frames(kFramesPastTheGate);
    const uint32_t frameStart = m_clock.now;
    m_keys.Press(VK_F4);
    m_keys.Press(VK_F2);
    EXPECT_EQ(Frame(), Lines { "Game Start" });
    EXPECT_EQ(Game().m_bTwoPlayer, 0);
    EXPECT_EQ(Game().m_nGameStatus, Playing);
    EXPECT_EQ(Game().m_dwLastKeyTick, frameStart);

    // Still held: nothing more until the gate opens again, then the mode flips back to a Ready game.
    EXPECT_EQ(Frames(kFramesPastTheGate - 1), Lines {});
    EXPECT_EQ(Game().m_bTwoPlayer, 0);
    m_keys.Release(VK_F2);
    EXPECT_EQ(Frame(), Lines {});
    EXPECT_EQ(Game().m_bTwoPlayer, 1);
    EXPECT_EQ(Game().m_nGameStatus, Ready);
}

TEST_F(FrameTest, SuccessfulF1StartsANewGameAndOpensTheGateForTheNextFrame)
{
    StartPlaying();
    EXPECT_EQ(Hold(VK_F3, kFramesPastTheGate), Lines { "Game Pause" });
    Game().m_vtPlayer[0].m_nColumn = 5;
    Frames(kFramesPastTheGate);

    EXPECT_EQ(Hold(VK_F1, 1), Lines {});
    EXPECT_EQ(Game().m_nGameStatus, Ready);
    EXPECT_EQ(Game().m_dwLastKeyTick, 0u);
    EXPECT_EQ(Game().m_vtPlayer[0].m_nColumn, 0);
    EXPECT_EQ(Hold(VK_F2, 1), Lines { "Game Start" });
}

TEST_F(FrameTest, HeldF1KeepsStartingNewGamesEveryFrame)
{
    StartPlaying();
    Frames(kFramesPastTheGate);
    m_keys.Press(VK_F1);
    for (int frame = 0; frame < 3; ++frame) {
        Game().m_vtPlayer[1].m_nColumn = 7;
        Frame();
        EXPECT_EQ(Game().m_vtPlayer[1].m_nColumn, 0) << frame;
    }
}

TEST_F(FrameTest, FailedF1EndsTheFrameAndKeepsTheGame)
{
    StartPlaying();
    Frames(kFramesPastTheGate);
    m_folder.MakeFolder("map/sub");
    const uint32_t frameStart = m_clock.now;
    m_keys.Press(VK_F1);
    m_folder.ClearLog();
    EXPECT_FALSE(Game().Game_Frame());
    EXPECT_EQ(m_folder.LogMessages(), (Lines { "GetMapFileList error", "GameStatus ReInit error" }));
    EXPECT_EQ(Game().m_nGameStatus, Playing);
    EXPECT_EQ(Game().m_dwLastKeyTick, frameStart);
    EXPECT_EQ(m_clock.now, frameStart);  // no drawing, no wait
}

TEST_F(FrameTest, EscapeAsksTheWindowToCloseOnceThenEveryFrameEndsAtOnce)
{
    m_keys.Press(VK_ESCAPE);
    m_folder.ClearLog();
    EXPECT_FALSE(Game().Game_Frame());
    EXPECT_EQ(m_folder.LogMessages(), Lines { "Game: Escape is press" });
    EXPECT_TRUE(Game().m_bClosing);

    platform::Message message;
    ASSERT_TRUE(platform::PeekMessage(message));
    EXPECT_EQ(message.window, m_window);
    EXPECT_EQ(message.message, platform::WM_CLOSE);
    EXPECT_FALSE(platform::PeekMessage(message));

    m_keys.ReleaseAll();
    EXPECT_EQ(Frames(3), (Lines { "WindowClose", "WindowClose", "WindowClose" }));
    EXPECT_FALSE(platform::PeekMessage(message));
}

TEST_F(FrameTest, EscapeDuringTheFrameWaitEndsTheWait)
{
    int idles = 0;
    m_clock.onIdle = [&] {
        if (++idles == 5)
            m_keys.Press(VK_ESCAPE);
    };
    const uint32_t frameStart = m_clock.now;
    EXPECT_EQ(Frame(), Lines { "Waiting: Escape is press" });
    EXPECT_TRUE(Game().m_bClosing);
    EXPECT_EQ(m_clock.now - frameStart, 5u);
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
        m_clock.now = c.startTick + c.alreadySpent;
        Game().m_dwFrameStartTick = c.startTick;
        // Each wait asks to sleep the rest of the frame (the scripted clock moves 1 ms per wait).
        std::vector<uint32_t> asked;
        m_clock.onIdle = [&] { asked.push_back(m_clock.lastIdleLimit); };
        Game().WaitFrameEnd(30);
        std::vector<uint32_t> expected;
        for (uint32_t left = c.expectedWait; left > 0; --left)
            expected.push_back(left);
        EXPECT_EQ(asked, expected) << c.startTick << "+" << c.alreadySpent;
    }

    m_clock.onIdle = nullptr;
    m_clock.now = kStartTick;
    EXPECT_TRUE(Game().Game_Frame());
    EXPECT_EQ(m_clock.now, kStartTick + 30);
}

TEST_F(FrameTest, FrameShowsTheBackgroundColour)
{
    EXPECT_TRUE(Game().Game_Frame());
    const platform::Surface& shown = *Game().m_lpddsprimary.Get();
    EXPECT_EQ(shown.PixelAt(0, 0), 0x00005DADu);
    EXPECT_EQ(shown.PixelAt(20, 580), 0x00005DADu);
}

TEST_F(FrameTest, FrameWithoutDisplayWritesInitIsNotOk)
{
    Game().DDraw_Free();
    EXPECT_EQ(Frames(2), (Lines { "Init is not ok", "Init is not ok" }));

    RenewGame();
    EXPECT_EQ(Frame(), Lines { "Init is not ok" });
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
        m_keys.Press(VK_F4);
    m_keys.Press(VK_F2);
    Frame();
    m_keys.ReleaseAll();
    ASSERT_EQ(Game().m_bTwoPlayer, c.twoPlayer);
    ASSERT_EQ(Game().m_nGameStatus, Playing);
    Game().m_vtPlayer[0].m_bHit = c.redHit;
    Game().m_vtPlayer[1].m_bHit = c.greenHit;
    Game().m_ComputerOpponent.m_bHit = c.opponentHit;
    Frame();
    if (c.expected == nullptr) {
        EXPECT_FALSE(Game().m_bResultDecided);
        EXPECT_EQ(Game().m_nGameStatus, Playing);
        EXPECT_EQ(Game().m_strResult, "");
    } else {
        EXPECT_TRUE(Game().m_bResultDecided);
        EXPECT_EQ(Game().m_nGameStatus, Over);
        EXPECT_EQ(Game().m_strResult, c.expected);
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
    StartPlaying();
    Game().m_vtPlayer[1].m_bHit = 1;
    Frame();
    ASSERT_EQ(Game().m_strResult, kRedWinsText);

    Game().m_vtPlayer[0].m_bHit = 1;
    Game().m_nGameStatus = Playing;
    Frame();
    EXPECT_EQ(Game().m_strResult, kRedWinsText);
    EXPECT_EQ(Game().m_nGameStatus, Over);

    Frames(kFramesPastTheGate);
    Hold(VK_F1, 1);
    EXPECT_EQ(Game().m_nGameStatus, Ready);
    EXPECT_FALSE(Game().m_bResultDecided);
    EXPECT_EQ(Game().m_strResult, "");
    Frame();
    EXPECT_EQ(Game().m_nGameStatus, Ready);
}

// New games on the map folder as it stands.
class MapFolderTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_folder.ClearLog();
        std::filesystem::remove_all(m_folder.PathOf("map"));
    }

    // Starts a new game from a played one and tells whether it came up Ready.
    bool NewGame()
    {
        Game().m_nGameStatus = Playing;
        Game().m_vtPlayer[0].m_nColumn = 3;
        m_folder.ClearLog();
        const bool started = Game().GameStatus_Init();
        EXPECT_EQ(started, Game().m_nGameStatus == Ready);
        EXPECT_EQ(started, Game().m_vtPlayer[0].m_nColumn == 0) << "players reset only with a new game";
        return started;
    }

    Lines LogLines() const { return m_folder.Exists("gamelog.txt") ? m_folder.LogMessages() : Lines {}; }
};

TEST_F(MapFolderTest, FolderWithoutAMapFileStartsNoGame)
{
    EXPECT_FALSE(NewGame());
    EXPECT_EQ(LogLines(), Lines { "Map folder has no map file" });

    m_folder.Write("map/.hidden", testsupport::OpenFieldMap());
    m_folder.MakeFolder("map/.git");
    EXPECT_FALSE(NewGame());
    EXPECT_EQ(LogLines(), Lines { "Map folder has no map file" });
}

TEST_F(MapFolderTest, SubFolderMakesTheListFail)
{
    m_folder.Write("map/a.map", testsupport::OpenFieldMap());
    m_folder.MakeFolder("map/more");
    EXPECT_FALSE(NewGame());
    EXPECT_EQ(LogLines(), Lines { "GetMapFileList error" });
}

TEST_F(MapFolderTest, DotEntriesAreSkippedAndTheOneFileIsPlayed)
{
    m_folder.Write("map/.hidden", "not a map");
    m_folder.MakeFolder("map/.git");
    m_folder.Write("map/only.map", testsupport::OpenFieldMap());
    EXPECT_TRUE(NewGame());
    EXPECT_EQ(LogLines(), Lines {});

    std::vector<std::string> names;
    EXPECT_TRUE(Game().GetMapFileList(m_folder.PathOf("map"), names));
    EXPECT_EQ(names, Lines { "only.map" });
}

TEST_F(MapFolderTest, EveryFileOfTheFolderIsListed)
{
    m_folder.Write("map/a.map", testsupport::OpenFieldMap());
    m_folder.Write("map/b", testsupport::OpenFieldMap());
    m_folder.Write("map/c.txt", testsupport::OpenFieldMap());
    std::vector<std::string> names { "kept" };
    EXPECT_TRUE(Game().GetMapFileList(m_folder.PathOf("map"), names));
    std::sort(names.begin() + 1, names.end());
    EXPECT_EQ(names, (Lines { "kept", "a.map", "b", "c.txt" }));

    names.clear();
    EXPECT_TRUE(Game().GetMapFileList(m_folder.PathOf("nowhere"), names));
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
