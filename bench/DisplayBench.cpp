// The per-frame drawing work of the display (keyed cell blits, the control panel, the frame fill),
// done by our screen and by SDL's own surface blitter on the same pixel format, with the ratio
// ours / SDL printed at the end.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace {

using namespace platform;

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr uint32_t kBackground = 0x00005DAD;

// A picture like the game's: a coloured disc on black, which is the key colour.
uint32_t PictureAt(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Doubled coordinates put the centre between pixels without fractions: at width 40, dx runs
    // from -39 to 39 in steps of 2. The radius is on the same doubled scale, so 40 means a disc 40
    // pixels across.
    const int32_t dx = 2 * x - width + 1;
    const int32_t dy = 2 * y - height + 1;
    const int32_t radius = width < height ? width : height;
    if (dx * dx + dy * dy > radius * radius)
        return 0;
    // The constant keeps disc pixels from ever being 0, the key colour, so a keyed blit leaves out
    // only the surroundings.
    return 0x00200000u + static_cast<uint32_t>(x * 1024 + y * 3);
}

// Where the keyed pictures land: the squares of the maze, and some reaching past the screen edges.
std::vector<Rect> CellRects()
{
    // Gives 195 squares of 40 by 40, row by row, from (40, 40) to (600, 520).
    std::vector<Rect> rects;
    for (int32_t row = 0; row < 13; ++row) {
        for (int32_t column = 0; column < 15; ++column)
            rects.push_back({ 40 + column * 40, 40 + row * 40, 80 + column * 40, 80 + row * 40 });
    }
    return rects;
}

// Our screen, in a window of SDL's dummy driver: only the drawing is timed.
struct Ours {
    Window* window = nullptr;
    std::unique_ptr<Screen> screen;
    std::unique_ptr<Picture> cell;
    std::unique_ptr<Picture> panel;

    Ours()
    {
        // The hint must come before Startup, because SDL reads it when its video part starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        Startup();
        SetStartWindowed(true);
        window = OpenGameWindow("Kabloom", kScreenWidth, kScreenHeight);
        ScreenProblem problem = ScreenProblem::None;
        screen = Screen::Open(window, kScreenWidth, kScreenHeight, 32, problem);
        if (!screen) {
            std::fprintf(stderr, "no screen: %s\n", SDL_GetError());
            // Ends the whole run, as there is nothing to compare without a screen; std::exit does
            // not run ~Ours.
            std::exit(1);
        }
        cell = MakePattern(40, 40);
        panel = MakePattern(160, 600);
    }

    ~Ours()
    {
        // Reset by hand because members are destroyed only after this body, when the window it was
        // opened on would already be closed.
        screen.reset();
        CloseGameWindow(window);
        SetStartWindowed(false);
        Shutdown();
    }

    static std::unique_ptr<Picture> MakePattern(int32_t width, int32_t height)
    {
        std::unique_ptr<Picture> picture = MakePicture(width, height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x)
                picture->Pixels()[y * width + x] = PictureAt(x, y, width, height);
        }
        return picture;
    }
};

struct Sdl {
    SDL_Surface* back = nullptr;
    SDL_Surface* cell = nullptr;
    SDL_Surface* panel = nullptr;

    Sdl()
    {
        back = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
        cell = MakePicture(40, 40);
        // Only the cell gets a key, to match the true and false that the benchmarks of our screen
        // pass to Draw.
        SDL_SetColorKey(cell, SDL_TRUE, 0);
        panel = MakePicture(160, 600);
    }

    ~Sdl()
    {
        SDL_FreeSurface(back);
        SDL_FreeSurface(cell);
        SDL_FreeSurface(panel);
    }

    // The struct owns its surfaces as raw pointers, so a copy would free them twice.
    Sdl(const Sdl&) = delete;
    Sdl& operator=(const Sdl&) = delete;

    static SDL_Surface* MakePicture(int32_t width, int32_t height)
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        for (int32_t y = 0; y < height; ++y) {
            // The pitch is in bytes and may exceed width * 4, so the row is found through a byte
            // pointer before the cast to pixels.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int32_t x = 0; x < width; ++x)
                row[x] = PictureAt(x, y, width, height);
        }
        return surface;
    }
};

void OursKeyedCell(benchmark::State& state)
{
    Ours ours;
    const std::vector<Rect> cells = CellRects();
    size_t next = 0;
    for (auto _ : state) {
        const Rect& dest = cells[next];
        // Wraps with a comparison, which keeps a division out of the timed loop. SdlKeyedCell
        // steps the same way, so both sides carry the same extra work.
        next = next + 1 == cells.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(ours.screen->Draw(ours.cell.get(), dest.left, dest.top, 40, 40, true));
        // Makes the compiler treat the drawn pixels as read, so the writes cannot be dropped as
        // unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40 * 40);
}

void SdlKeyedCell(benchmark::State& state)
{
    Sdl sdl;
    const std::vector<Rect> cells = CellRects();
    SDL_Rect from { 0, 0, 40, 40 };
    size_t next = 0;
    for (auto _ : state) {
        // Built anew on each pass because SDL_BlitSurface writes the clipped rectangle back into
        // it.
        SDL_Rect dest { cells[next].left, cells[next].top, 40, 40 };
        next = next + 1 == cells.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(SDL_BlitSurface(sdl.cell, &from, sdl.back, &dest));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 40 * 40);
}

void OursPanel(benchmark::State& state)
{
    Ours ours;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ours.screen->Draw(ours.panel.get(), 645, 0, 160, 600, false));
        benchmark::ClobberMemory();
    }
    // Drawn at 645, the panel would reach 805 on a screen 800 wide, so 155 of its 160 columns
    // count as work.
    state.SetItemsProcessed(state.iterations() * 155 * 600);
}

void SdlPanel(benchmark::State& state)
{
    Sdl sdl;
    SDL_Rect from { 0, 0, 160, 600 };
    for (auto _ : state) {
        SDL_Rect dest { 645, 0, 160, 600 };
        benchmark::DoNotOptimize(SDL_BlitSurface(sdl.panel, &from, sdl.back, &dest));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 155 * 600);
}

void OursFill(benchmark::State& state)
{
    Ours ours;
    for (auto _ : state) {
        ours.screen->Fill(kBackground);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

void SdlFill(benchmark::State& state)
{
    Sdl sdl;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SDL_FillRect(sdl.back, nullptr, kBackground));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

BENCHMARK(OursKeyedCell);
BENCHMARK(SdlKeyedCell);
BENCHMARK(OursPanel);
BENCHMARK(SdlPanel);
BENCHMARK(OursFill);
BENCHMARK(SdlFill);

// Shows the runs as usual and keeps each one's time for the summary.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; a single run stands for itself.
        for (const Run& run : runs) {
            // This name is the key that PrintRatios looks up as text, so a renamed benchmark
            // function needs its string there changed too.
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // The time is in the benchmark's own unit. None is set at the registrations, so it
                // is nanoseconds by default, as PrintRatio labels it.
                m_nanoseconds[name] = run.GetAdjustedRealTime();
                m_fromMedian[name] = true;
            } else if (run.run_type == Run::RT_Iteration && !m_fromMedian[name]) {
                m_nanoseconds[name] = run.GetAdjustedRealTime();
            }
        }
    }

    void PrintRatios() const
    {
        std::printf("\nours / SDL (time per operation; 1.00 or less: ours no slower)\n");
        PrintRatio("keyed 40x40 blit", "OursKeyedCell", "SdlKeyedCell");
        PrintRatio("unkeyed 160x600 panel blit", "OursPanel", "SdlPanel");
        PrintRatio("800x600 fill", "OursFill", "SdlFill");
    }

private:
    void PrintRatio(const char* what, const std::string& ours, const std::string& sdl) const
    {
        const auto oursTime = m_nanoseconds.find(ours);
        const auto sdlTime = m_nanoseconds.find(sdl);
        // A benchmark left out by a filter has no entry, so its pair is skipped without a message;
        // the last test avoids dividing by zero. Otherwise 50 ns against 100 ns prints 0.50.
        if (oursTime == m_nanoseconds.end() || sdlTime == m_nanoseconds.end() || sdlTime->second <= 0)
            return;
        std::printf("  %-28s %10.1f ns %10.1f ns   %.2f\n", what, oursTime->second, sdlTime->second,
                    oursTime->second / sdlTime->second);
    }

    std::map<std::string, double> m_nanoseconds;
    std::map<std::string, bool> m_fromMedian;
};

}  // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv, so whatever is left for the next check is unknown
    // and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Must follow the run, which fills the reporter's times through ReportRuns.
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
