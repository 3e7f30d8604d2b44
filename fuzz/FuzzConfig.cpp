// Any bytes as Config.xml: loading it, reading the timings and the cell catalogue never fails badly.
#include <filesystem>
#include <vector>

#include "FuzzSupport.h"
#include "config/GameConfig.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = (PrepareAppFolder(), true);
    (void)prepared;
    const std::string& folder = fuzzsupport::AppFolder();
    fuzzsupport::WriteFile(folder + "/Config.xml", data, size);
    std::error_code ignored;
    std::filesystem::remove(folder + "/gamelog.txt", ignored);

    RenewConfig();
    GameConfig& config = TheConfig();
    config.Init();
    config.GetStepInterval();
    config.GetBombInterval();
    config.GetBombChangeInterval();
    config.GetBombPowerInterval();
    std::vector<CellType> catalogue;
    int32_t eatableCount = 0;
    config.GetMapCellInfo(catalogue, eatableCount);
    if (eatableCount < 0 || static_cast<size_t>(eatableCount) > catalogue.size())
        std::abort();
    config.Free();
    return 0;
}
