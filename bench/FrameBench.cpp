// The work of one frame on the shipped data, without a screen, drawn by the frame step's own
// composition: fill, map, red against the computer with a lying bomb and a blast, the computer
// opponent deciding (its search and result.dat) in every frame, the control panel, the result text and
// the status line. Also the whole frame step with its present, and, once, the time from the start of the
// program's entry to its first frame on the screen.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ShippedGame.h"
#include "base/Log.h"
#include "map/MapFolder.h"
#include "map/MapText.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "play/GameState.h"
#include "play/Intents.h"
#include "shell/Session.h"
#include "shell/WinMain.h"

// The frame step's own composition (the step of the state, its log lines, sounds and pictures, and the
// status line), which the session keeps to itself.
struct FrameBench {
    static void Compose(Session& session, uint32_t start)
    {
        bool changed = false;
        session.Draw(session.Advance(Intents {}, start), start, changed);
    }
};

namespace {

platform::ScriptedClock g_clock;
platform::ScriptedKeyboard g_keyboard;

Bomb BombAt(const Player& player, int32_t row, int32_t column, uint32_t age)
{
    Bomb bomb;
    bomb.square = Square { row, column };
    bomb.reachHorizontal = 2;
    bomb.reachVertical = 2;
    bomb.laidAt = g_clock.now - age;
    bomb.flickerInterval = player.bombs.flicker;
    return bomb;
}

// Red against the computer on the first shipped map, each player with a bomb that lies and one that
// blasts; a decided result.
void SetUpBusyField(GameState& game)
{
    MapFolder maps(GetAppFolder() + "/map");
    ReadMapText(maps.Read("classic.map").value_or(""), game.field);
    game.mode = Mode::AgainstComputer;
    game.status = Status::Playing;
    for (Player& player : game.players) {
        BombBag& bombs = player.bombs;
        bombs.bombs.clear();
        bombs.reached.clear();
        const uint32_t blasting = bombs.fuse + bombs.blast / 2;
        bombs.bombs.push_back(BombAt(player, player.square.row, 1, 10));
        bombs.bombs.push_back(BombAt(player, player.square.row, 0, blasting));
    }
    game.chaser.square = Square { 6, 7 };
    game.chaser.lastStep = g_clock.now - 2 * game.chaser.stepInterval;
    game.resultDecided = true;
    game.result = Result::RedWins;
}

// Times `work` on the busy field, set up anew before each run.
template <class Work>
void TimeOnBusyField(benchmark::State& state, Work work)
{
    ShippedGame game("kabloom-bench-frame", g_clock, g_keyboard);
    if (!game.Started()) {
        state.SkipWithError("the game did not start on the shipped data");
        return;
    }
    Session& session = game.Game();
    for (auto _ : state) {
        state.PauseTiming();
        SetUpBusyField(session.State());
        state.ResumeTiming();
        work(session);
    }
}

void BM_FrameWork(benchmark::State& state)
{
    TimeOnBusyField(state, [](Session& session) { FrameBench::Compose(session, g_clock.now); });
}
BENCHMARK(BM_FrameWork)->Unit(benchmark::kMicrosecond);

// The whole frame step, present included; the frame wait's 30 ms pass in scripted time.
void BM_GameFrame(benchmark::State& state)
{
    TimeOnBusyField(state, [](Session& session) { session.Frame(Intents {}); });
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
