// The sound on the shipped sounds, through SDL's dummy audio driver: opening the mixer and loading every
// sound (once at start-up), and starting one sound in a frame, also when every channel is busy and
// the oldest sound must give way.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ShippedGame.h"
#include "platform/Files.h"
#include "sound/Sound.h"

namespace {

void UseShippedSounds()
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::UseProgramPath(CopyShippedData("kabloom-bench-sound") + "/kabloom");
}

void BM_SoundInit(benchmark::State& state)
{
    UseShippedSounds();
    for (auto _ : state) {
        if (!Sound_Init(100, false))
            state.SkipWithError("the sound did not start");
        state.PauseTiming();
        Sound_Free();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoundInit)->Unit(benchmark::kMillisecond);

void BM_PlayCue(benchmark::State& state)
{
    UseShippedSounds();
    if (!Sound_Init(100, false))
        state.SkipWithError("the sound did not start");
    for (auto _ : state)
        Sound_Play(Cue::Blast);  // the channels fill within 16 starts; from then on the oldest gives way
    Sound_Free();
}
BENCHMARK(BM_PlayCue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
