// The bomber: one decision at each level on a busy shipped map (both players mid-field, bombs of both
// lying, the step due and a bomb allowed, so every part of the decision runs), and whole rounds of
// bomber:hard against bomber:hard on the rules' step, as kabloom-arena plays them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "arena/Arena.h"
#include "config/Config.h"
#include "map/MapFolder.h"
#include "opponent/Bomber.h"
#include "play/GameState.h"

namespace {

constexpr uint32_t kNow = 200000;

class BenchClock final : public Clock {
public:
    uint32_t Read() override { return kNow; }
};

GameState BusyGame(MapFolder& maps, const PlayRules& rules)
{
    BenchClock clock;
    GameState state(rules);
    state.mode = Mode::AgainstComputer;
    state.opponent = Opponent::Bomber;
    state.nextMap = "classic.map";
    std::vector<Event> events;
    state.NewGame(clock, maps, events);
    state.status = Status::Playing;
    // A cleared middle, the players in it, and bombs of both.
    for (int32_t row = 3; row <= 9; ++row)
        for (int32_t column = 3; column <= 11; ++column)
            if (state.field.At({ row, column }) == 2)
                state.field.At({ row, column }) = state.field.background;
    state.players[0].square = { 6, 4 };
    state.players[1].square = { 4, 8 };
    for (Player& player : state.players) {
        player.lastStep = kNow - 1000;
        player.bombs.lastLaid = kNow - 1000;
        player.bombs.maxBombs = 4;
        player.bombs.reachHorizontal = player.bombs.reachVertical = 3;
    }
    const Square bombs[] = { { 6, 6 }, { 8, 8 }, { 4, 10 } };
    for (size_t i = 0; i < 3; ++i) {
        Bomb bomb;
        bomb.square = bombs[i];
        bomb.reachHorizontal = bomb.reachVertical = 3;
        bomb.laidAt = kNow - 500 * static_cast<uint32_t>(i);
        state.players[i % 2].bombs.bombs.push_back(bomb);
    }
    return state;
}

void Decision(benchmark::State& bench, BomberLevel level)
{
    MapFolder maps(KABLOOM_DATA_DIR "/map");
    const GameState state = BusyGame(maps, LoadConfig(KABLOOM_DATA_DIR).play);
    // A bomber that has seen nothing yet, each time: one that remembers the position would think
    // less of it.
    for (auto _ : bench) {
        bench.PauseTiming();
        Bomber bomber(TraitsOf(level), 1, 1);
        bench.ResumeTiming();
        benchmark::DoNotOptimize(bomber.Decide(state, kNow));
    }
}

void BM_DecisionEasy(benchmark::State& bench) { Decision(bench, BomberLevel::Easy); }
void BM_DecisionNormal(benchmark::State& bench) { Decision(bench, BomberLevel::Normal); }
void BM_DecisionHard(benchmark::State& bench) { Decision(bench, BomberLevel::Hard); }
BENCHMARK(BM_DecisionEasy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecisionNormal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecisionHard)->Unit(benchmark::kMicrosecond);

// Rounds of bomber:hard against bomber:hard; the counter "s_per_1000_rounds" is the time 1,000 take.
void BM_HardAgainstHardRounds(benchmark::State& bench)
{
    MapFolder maps(KABLOOM_DATA_DIR "/map");
    const PlayRules rules = LoadConfig(KABLOOM_DATA_DIR).play;
    ArenaOptions options;
    options.rounds = 20;
    options.red = { ArenaKind::Bomber, BomberLevel::Hard };
    options.green = { ArenaKind::Bomber, BomberLevel::Hard };
    uint32_t seed = 1;
    double seconds = 0;
    for (auto _ : bench) {
        options.seed = seed++;
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(RunArena(options, rules, maps, error));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double rounds = static_cast<double>(options.rounds) * static_cast<double>(bench.iterations());
    bench.counters["s_per_1000_rounds"] = seconds / rounds * 1000.0;
}
BENCHMARK(BM_HardAgainstHardRounds)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
