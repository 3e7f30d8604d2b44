// Verifying a recording: a busy scripted game of 10,000 frames replayed from its first frame, every
// state hashed and compared. Reports the frames verified per second.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "play/Recording.h"
#include "support/ScriptedRun.h"

namespace {

constexpr size_t kFrames = 10000;

const Recording& BusyRecording()
{
    static const Recording recording = [] {
        DecodeResult decoded = Decode(testsupport::RecordBusyRun(kFrames, 11));
        if (!decoded.recording)
            std::abort();
        return *std::move(decoded.recording);
    }();
    return recording;
}

void BM_VerifyReplay(benchmark::State& state)
{
    const Recording& recording = BusyRecording();
    for (auto _ : state) {
        const VerifyResult result = Verify(recording);
        if (!result.Ok())
            state.SkipWithError(DescribeVerify(result, recording.frames.size()).c_str());
        benchmark::DoNotOptimize(result);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(recording.frames.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VerifyReplay)->Unit(benchmark::kMillisecond);

// Reading the file back, for comparison: the decoding alone.
void BM_DecodeReplay(benchmark::State& state)
{
    const std::string bytes = Encode(BusyRecording());
    for (auto _ : state)
        benchmark::DoNotOptimize(Decode(bytes));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(BusyRecording().frames.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeReplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
