// Any bytes as Config.xml: loading it, reading the timings and the cell catalogue never fails badly,
// and the value read is whole.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "config/Config.h"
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
    return 0;
}
