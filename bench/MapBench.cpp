// The field on the shipped data: drawing the whole field (a background and a cell copy for each of the
// 195 squares, every frame), reading a map file (every game start), and making the cell pictures
// (once, at start-up).

#include <benchmark/benchmark.h>

#include <string>

#include "ShippedGame.h"
#include "base/Log.h"
#include "config/Config.h"
#include "graphics/Display.h"
#include "graphics/FieldPainter.h"
#include "graphics/Pictures.h"
#include "map/Field.h"
#include "map/MapFolder.h"
#include "map/MapText.h"
#include "platform/Files.h"
#include "platform/Window.h"

namespace {

const std::string& AppFolder()
{
    static const std::string folder = CopyShippedData("kabloom-bench-map");
    return folder;
}

// The game's display, configuration, cell pictures and first shipped map, set up once for the whole run.
struct Shown {
    Config config;
    Display display;
    Pictures pictures;
    Field field;
};

Shown& ShownField()
{
    static Shown* shown = [] {
        platform::UseProgramPath(AppFolder() + "/kabloom");
        platform::Startup();
        auto* made = new Shown;
        made->config = LoadConfig(GetAppFolder());
        platform::Window* window =
            platform::OpenGameWindow("Kabloom", 800, 600);
        made->display.Init(window, 800, 600);
        made->pictures.LoadCells(made->config);
        MapFolder maps(GetAppFolder() + "/map");
        ReadMapText(maps.Read("classic.map").value_or(""), made->field);
        return made;
    }();
    return *shown;
}

void BM_DrawField(benchmark::State& state)
{
    Shown& shown = ShownField();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawField(shown.field, shown.config, shown.pictures, shown.display));
}
BENCHMARK(BM_DrawField)->Unit(benchmark::kMicrosecond);

// Reading the map file and its text, as a new game does.
void BM_LoadMap(benchmark::State& state)
{
    MapFolder maps(AppFolder() + "/map");
    Field field;
    for (auto _ : state) {
        ReadMapText(maps.Read("classic.map").value_or(""), field);
        benchmark::DoNotOptimize(field);
    }
}
BENCHMARK(BM_LoadMap)->Unit(benchmark::kMicrosecond);

void BM_LoadCells(benchmark::State& state)
{
    Shown& shown = ShownField();
    for (auto _ : state) {
        Pictures pictures;
        benchmark::DoNotOptimize(pictures.LoadCells(shown.config));
        pictures.Free();
    }
}
BENCHMARK(BM_LoadCells)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
