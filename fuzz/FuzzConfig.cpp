// Any bytes as Config.xml: loading it, reading the timings and the cell catalogue never fails badly, and
// the Config value read once says what the queries of GameConfig answer.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "FuzzSupport.h"
#include "config/Config.h"
#include "config/GameConfig.h"
#include "platform/Files.h"
#include "platform/Window.h"

namespace {

void PrepareAppFolder()
{
    const std::string& folder = fuzzsupport::AppFolder();
    std::filesystem::create_directories(folder + "/Image");
    fuzzsupport::WriteFile(folder + "/Image/a.bmp", fuzzsupport::SolidBmp24(2, 2, 0x102030));
    fuzzsupport::WriteFile(folder + "/Image/b.bmp", fuzzsupport::SolidBmp24(3, 1, 0x000000));
    platform::SetMessageBoxHook([](const std::string&, const std::string&) {});
}

std::string LogPath()
{
    return fuzzsupport::AppFolder() + "/gamelog.txt";
}

void ClearLog()
{
    std::error_code ignored;
    std::filesystem::remove(LogPath(), ignored);
}

bool Logged()
{
    return platform::GetEntryKind(LogPath()) != platform::EntryKind::Missing;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Loading writes no line of what is missing: the game writes those when it uses the value.
void CheckConfig(const Config& config)
{
    Check(!Logged());
    Check(config.hasDocument || config == Config {});
    Check(config.looks.size() == config.play.cells.cells.size());
    const auto eatable = std::count_if(config.play.cells.cells.begin(), config.play.cells.cells.end(),
                                       [](const CellRule& cell) { return cell.eatable; });
    Check(config.play.cells.eatableCount == eatable);
}

void CheckTiming(int32_t (GameConfig::*get)() const, const Timing& timing)
{
    ClearLog();
    Check((TheConfig().*get)() == timing.milliseconds);
    Check(Logged() == timing.missing);
}

void CheckAgreesWithGameConfig(const Config& config)
{
    RenewConfig();
    GameConfig& old = TheConfig();
    old.Init();
    Check(static_cast<bool>(old.GetDocument()) == config.hasDocument);
    const Timings& timings = config.play.timings;
    CheckTiming(&GameConfig::GetStepInterval, timings.step);
    CheckTiming(&GameConfig::GetBombInterval, timings.bombFuse);
    CheckTiming(&GameConfig::GetBombChangeInterval, timings.bombFlicker);
    CheckTiming(&GameConfig::GetBombPowerInterval, timings.blast);
    std::vector<CellType> catalogue;
    int32_t eatableCount = 0;
    Check(old.GetMapCellInfo(catalogue, eatableCount) == config.cellsRead);
    Check(eatableCount == config.play.cells.eatableCount);
    Check(catalogue.size() == config.play.cells.cells.size());
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const CellType& cell = catalogue[i];
        const CellRule& rule = config.play.cells.cells[i];
        const CellLook& look = config.looks[i];
        Check(cell.Index == rule.index && cell.CanPass == rule.passable && cell.CanDestroy == rule.destructible &&
              cell.CanEat == rule.eatable && cell.EquipType == static_cast<int32_t>(rule.item));
        Check(cell.RowCells == look.rowCells && cell.ColumnCells == look.columnCells &&
              cell.LeftCells == look.leftCells && cell.TopCells == look.topCells);
    }
    old.Free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = (PrepareAppFolder(), true);
    (void)prepared;
    const std::string& folder = fuzzsupport::AppFolder();
    fuzzsupport::WriteFile(folder + "/Config.xml", data, size);
    ClearLog();
    const Config config = LoadConfig(folder);
    CheckConfig(config);
    CheckAgreesWithGameConfig(config);
    return 0;
}
