// One decision of the computer opponent: the best-first search through its maze, on a shipped map
// (one drawn at random, its blocks may leave no path), on an open field from corner to corner, and
// through a winding corridor whose path runs through half of the squares; and one whole step of the
// one-player game in which the computer decides (maze, search, result.dat's picture, its step).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ShippedGame.h"
#include "base/Log.h"
#include "config/Config.h"
#include "map/MapFolder.h"
#include "platform/Files.h"
#include "play/GameState.h"
#include "play/PathSearch.h"

namespace {

uint32_t g_now = 100000;

class BenchClock : public Clock {
public:
    uint32_t Read() override { return g_now; }
};

// The rules and a new game on a copy of the shipped data, made once for the whole run.
struct ShippedRules {
    MapFolder maps;
    BenchClock clock;
    GameState state;
    bool started = false;

    explicit ShippedRules(const std::string& folder)
        : maps(folder + "/map"), state(LoadConfig(folder).play)
    {
        std::vector<Event> events;
        started = state.NewGame(clock, maps, events);
    }
};

ShippedRules& Shipped()
{
    static ShippedRules* rules = [] {
        const std::string folder = CopyShippedData("kabloom-bench-search");
        platform::UseProgramPath(folder + "/kabloom");
        return new ShippedRules(GetAppFolder());
    }();
    return *rules;
}

// The maze as the computer sees the field: the squares its kind lets one pass are open.
Maze MazeOf(const GameState& state)
{
    Maze maze;
    for (int32_t row = 0; row < Field::kRows; ++row) {
        for (int32_t column = 0; column < Field::kColumns; ++column) {
            const CellRule* cell = state.rules.cells.Find(state.field.At(Square { row, column }));
            maze.At(Square { row, column }) = cell != nullptr && cell->passable ? Maze::kOpen : Maze::kBlocked;
        }
        maze.At(Square { row, Field::kColumns }) = '\r';
    }
    return maze;
}

// An open field; winding, every odd row is a wall with one gap, at its right end and its left end by
// turns.
Maze GridMaze(bool winding)
{
    Maze maze;
    for (int32_t row = 0; row < Field::kRows; ++row) {
        const bool wall = winding && row % 2 == 1;
        for (int32_t column = 0; column < Field::kColumns; ++column)
            maze.At(Square { row, column }) = wall ? Maze::kBlocked : Maze::kOpen;
        if (wall)
            maze.At(Square { row, row % 4 == 1 ? Field::kColumns - 1 : 0 }) = Maze::kOpen;
        maze.At(Square { row, Field::kColumns }) = '\r';
    }
    return maze;
}

void Search(benchmark::State& state, Maze maze, Square goal)
{
    const Square start { 0, 0 };
    maze.At(start) = Maze::kOpen;
    maze.At(goal) = Maze::kOpen;
    size_t pathLength = 0;
    for (auto _ : state) {
        const std::vector<Square> path = FindPath(maze, start, goal);
        pathLength = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["path"] = static_cast<double>(pathLength);
}

void BM_SearchShippedMap(benchmark::State& state)
{
    ShippedRules& shipped = Shipped();
    if (!shipped.started) {
        state.SkipWithError("the game did not start on the shipped data");
        return;
    }
    Search(state, MazeOf(shipped.state), Square { Field::kRows - 1, 0 });
}
BENCHMARK(BM_SearchShippedMap)->Unit(benchmark::kMicrosecond);

void BM_SearchOpenField(benchmark::State& state)
{
    Search(state, GridMaze(false), Square { Field::kRows - 1, Field::kColumns - 1 });
}
BENCHMARK(BM_SearchOpenField)->Unit(benchmark::kMicrosecond);

void BM_SearchWindingCorridor(benchmark::State& state)
{
    Search(state, GridMaze(true), Square { Field::kRows - 1, Field::kColumns - 1 });
}
BENCHMARK(BM_SearchWindingCorridor)->Unit(benchmark::kMicrosecond);

// One step of one human against the computer on the shipped map, the computer due to decide: the human
// stands in the far corner of the field, the computer in its own.
void BM_StepAgainstTheComputer(benchmark::State& state)
{
    ShippedRules& shipped = Shipped();
    if (!shipped.started) {
        state.SkipWithError("the game did not start on the shipped data");
        return;
    }
    GameState& game = shipped.state;
    game.mode = Mode::AgainstComputer;
    game.status = Status::Playing;
    game.players[0].square = Square { Field::kRows - 1, 0 };
    size_t pathLength = 0;
    for (auto _ : state) {
        game.chaser.square = Square { 0, 0 };
        game.chaser.lastStep = g_now - 2 * game.chaser.stepInterval;
        const Outcome outcome = game.Step(Intents {}, g_now, shipped.clock, shipped.maps);
        benchmark::DoNotOptimize(outcome.chaserMaze);
        pathLength = game.chaser.path.size();
    }
    state.counters["path"] = static_cast<double>(pathLength);
}
BENCHMARK(BM_StepAgainstTheComputer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
