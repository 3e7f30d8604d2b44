// The work of one frame on the shipped data, without a screen, drawn by the frame step's own
// composition: fill, map, red against the computer with a lying bomb and a blast, the computer
// opponent deciding (its search and result.dat) in every frame, the control panel, the result text and
// the status line. Also the whole frame step with its flip, and, once, the time from the start of the
// program's entry to its first frame on the screen.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ShippedGame.h"
#include "config/GameConfig.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "play/Game.h"
#include "play/ResultTexts.h"
#include "base/Log.h"
#include "shell/WinMain.h"

// The frame step's own composition, which Game keeps to itself.
struct FrameBench {
    static void Compose(Game& game, uint32_t start) { game.ComposeFrame(start); }
};

namespace {

platform::ScriptedClock g_clock;
platform::ScriptedKeyboard g_keyboard;

Bomb BombAt(const Player& player, int32_t row, int32_t column, uint32_t age)
{
    Bomb bomb;
    bomb.nRow = row;
    bomb.nColumn = column;
    bomb.nPowerX = 2;
    bomb.nPowerY = 2;
    bomb.dwLayTick = g_clock.now - age;
    bomb.dwChangeInterval = player.m_BombList.m_dwChangeInterval;
    return bomb;
}

// Red against the computer on the first shipped map, each player with a bomb that lies and one that
// blasts; a decided result.
void SetUpBusyField(Game& game)
{
    game.m_GameMap.LoadMap(GetAppFolder() + "/map/classic.map");
    game.m_bTwoPlayer = 0;
    game.m_nGameStatus = Playing;
    for (Player& player : game.m_vtPlayer) {
        BombList& bombs = player.m_BombList;
        bombs.m_vtBomb.clear();
        bombs.m_vtDestroy.clear();
        const uint32_t blasting = bombs.m_dwBombInterval + bombs.m_dwPowerInterval / 2;
        bombs.m_vtBomb.push_back(BombAt(player, player.m_nRow, 1, 10));
        bombs.m_vtBomb.push_back(BombAt(player, player.m_nRow, 0, blasting));
    }
    game.m_ComputerOpponent.m_nRow = 6;
    game.m_ComputerOpponent.m_nColumn = 7;
    game.m_ComputerOpponent.m_dwLastStep = g_clock.now - 2 * static_cast<uint32_t>(game.m_ComputerOpponent.m_nStepInterval);
    game.m_bResultDecided = true;
    game.m_strResult = kRedWinsText;
}

// Times `work` on the busy field, set up anew before each run.
template <class Work>
void TimeOnBusyField(benchmark::State& state, Work work)
{
    if (!StartShippedGame("kabloom-bench-frame", g_clock, g_keyboard)) {
        state.SkipWithError("the game did not start on the shipped data");
        StopShippedGame();
        return;
    }
    Game& game = TheGame();
    for (auto _ : state) {
        state.PauseTiming();
        SetUpBusyField(game);
        state.ResumeTiming();
        work(game);
    }
    StopShippedGame();
}

void BM_FrameWork(benchmark::State& state)
{
    TimeOnBusyField(state, [](Game& game) { FrameBench::Compose(game, g_clock.now); });
}
BENCHMARK(BM_FrameWork)->Unit(benchmark::kMicrosecond);

// The whole frame step, flip included; the frame wait's 30 ms pass in scripted time.
void BM_GameFrame(benchmark::State& state)
{
    TimeOnBusyField(state, [](Game& game) { game.Game_Frame(); });
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// From the start of the entry to the end of its first frame, measured once on the wall clock.
void ReportStartUp()
{
    platform::UseProgramPath(CopyShippedData("kabloom-bench-frame") + "/kabloom");
    g_clock.now = 100000;
    g_keyboard.ReleaseAll();
    const auto start = std::chrono::steady_clock::now();
    double firstFrame = -1;
    g_clock.onIdle = [&] {
        if (firstFrame < 0) {
            firstFrame = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            g_keyboard.Press(platform::VK_ESCAPE);
        }
    };
    platform::UseScriptedClock(&g_clock);
    platform::UseScriptedKeyboard(&g_keyboard);
    WinMain();
    platform::UseScriptedKeyboard(nullptr);
    platform::UseScriptedClock(nullptr);
    g_clock.onIdle = nullptr;
    RenewGame();
    RenewConfig();
    std::printf("start-up to the end of the first frame: %.1f ms\n", firstFrame);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    ReportStartUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the benchmark process: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
