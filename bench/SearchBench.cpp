// One decision of the computer opponent (maze, best-first search, result.dat, one step and its
// picture): on a shipped map (one drawn at random, its blocks may leave no path), on an open 13 by 15
// field from corner to corner, and on grids at the search's bounds of 100 rows and 98 columns: an open
// field, and a winding corridor whose path runs through half of the squares.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ShippedGame.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "play/Game.h"

namespace {

platform::ScriptedClock g_clock;
platform::ScriptedKeyboard g_keyboard;

// One human against the computer, in play.
bool StartGame()
{
    if (!StartShippedGame("kabloom-bench-search", g_clock, g_keyboard))
        return false;
    Game& game = TheGame();
    game.m_bTwoPlayer = 0;
    game.m_nGameStatus = Playing;
    return true;
}

// The background index of the shipped maps is passable; the first cell type that is not stands for
// a wall.
int32_t FirstIndexWhere(const GameMap& map, bool canPass)
{
    for (const CellType& cell : map.m_vtBitmap) {
        if (cell.CanPass == canPass && !cell.CanDestroy)
            return cell.Index;
    }
    return -1;
}

void UseGrid(GameMap& map, int32_t rows, int32_t columns, bool winding)
{
    const int32_t open = FirstIndexWhere(map, true);
    const int32_t wall = FirstIndexWhere(map, false);
    map.m_nRows = rows;
    map.m_nColumns = columns;
    map.m_ppGrid.assign(static_cast<size_t>(rows), std::vector<int32_t>(static_cast<size_t>(columns), open));
    if (!winding)
        return;
    // Every odd row is a wall with one gap, at its right end and its left end by turns.
    for (int32_t row = 1; row < rows; row += 2) {
        for (int32_t column = 0; column < columns; ++column)
            map.m_ppGrid[row][column] = wall;
        map.m_ppGrid[row][row % 4 == 1 ? columns - 1 : 0] = open;
    }
}

void Decide(benchmark::State& state, Square quarry)
{
    Game& game = TheGame();
    ComputerOpponent& opponent = game.m_ComputerOpponent;
    game.m_vtPlayer[0].m_nRow = quarry.row;
    game.m_vtPlayer[0].m_nColumn = quarry.column;
    size_t pathLength = 0;
    for (auto _ : state) {
        opponent.m_nRow = 0;
        opponent.m_nColumn = 0;
        opponent.m_dwLastStep = g_clock.now - 2 * static_cast<uint32_t>(opponent.m_nStepInterval);
        opponent.UpdateOpponent(game.m_screen.get());
        pathLength = opponent.m_vtPath.size();
    }
    state.counters["path"] = static_cast<double>(pathLength);
}

void BM_DecisionShippedMap(benchmark::State& state)
{
    if (!StartGame()) {
        state.SkipWithError("the game did not start on the shipped data");
    } else {
        const GameMap& map = TheGame().m_GameMap;
        Decide(state, Square{ map.m_nRows - 1, 0 });
    }
    StopShippedGame();
}
BENCHMARK(BM_DecisionShippedMap)->Unit(benchmark::kMicrosecond);

void BM_DecisionOpenField(benchmark::State& state)
{
    if (!StartGame()) {
        state.SkipWithError("the game did not start on the shipped data");
    } else {
        UseGrid(TheGame().m_GameMap, 13, 15, false);
        Decide(state, Square{ 12, 14 });
    }
    StopShippedGame();
}
BENCHMARK(BM_DecisionOpenField)->Unit(benchmark::kMicrosecond);

void BM_DecisionOpenFieldAtTheBounds(benchmark::State& state)
{
    if (!StartGame()) {
        state.SkipWithError("the game did not start on the shipped data");
    } else {
        UseGrid(TheGame().m_GameMap, 100, 98, false);
        Decide(state, Square{ 99, 97 });
    }
    StopShippedGame();
}
BENCHMARK(BM_DecisionOpenFieldAtTheBounds)->Unit(benchmark::kMicrosecond);

void BM_DecisionWindingCorridorAtTheBounds(benchmark::State& state)
{
    if (!StartGame()) {
        state.SkipWithError("the game did not start on the shipped data");
    } else {
        UseGrid(TheGame().m_GameMap, 100, 98, true);
        Decide(state, Square{ 98, 97 });
    }
    StopShippedGame();
}
BENCHMARK(BM_DecisionWindingCorridorAtTheBounds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
