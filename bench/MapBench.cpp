// The map on the shipped data: drawing the whole field (a background and a cell copy for each of the
// 195 squares, every frame), loading a map file (every game start), and making the cell surfaces
// (once, at start-up).

#include <benchmark/benchmark.h>

#include <string>

#include "ShippedGame.h"
#include "config/GameConfig.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "play/Game.h"

namespace {

const std::string& AppFolder()
{
    static const std::string folder = CopyShippedData("kabloom-bench-map");
    return folder;
}

// The game's display and cell surfaces, set up once for the whole run.
Game& DisplayedGame()
{
    static Game* game = [] {
        platform::UseProgramPath(AppFolder() + "/kabloom");
        TheConfig().Init();
        Game& g = TheGame();
        g.m_hWnd = platform::CreateGameWindow("Kabloom", 0, 0, 800, 600, platform::DefWindowProc, nullptr);
        g.DDraw_Init();
        g.m_GameMap.LoadCellSurface();
        g.m_GameMap.LoadMap(AppFolder() + "/map/classic.map");
        return &g;
    }();
    return *game;
}

void BM_DrawMap(benchmark::State& state)
{
    Game& game = DisplayedGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(game.m_GameMap.DrawMap(game.m_screen.get()));
}
BENCHMARK(BM_DrawMap)->Unit(benchmark::kMicrosecond);

void BM_LoadMap(benchmark::State& state)
{
    const std::string path = AppFolder() + "/map/classic.map";
    GameMap map;
    for (auto _ : state)
        benchmark::DoNotOptimize(map.LoadMap(path));
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMicrosecond);

void BM_LoadCellSurface(benchmark::State& state)
{
    Game& game = DisplayedGame();
    for (auto _ : state) {
        GameMap map;
        benchmark::DoNotOptimize(map.LoadCellSurface());
        map.FreeCellSurface();
    }
    benchmark::DoNotOptimize(game);
}
BENCHMARK(BM_LoadCellSurface)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
