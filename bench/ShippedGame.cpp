#include "ShippedGame.h"

#include <filesystem>

#include "config/GameConfig.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "play/Game.h"

std::string CopyShippedData(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* item : { "Config.xml", "map", "Image", "Sound" })
        std::filesystem::copy(std::filesystem::path(KABLOOM_DATA_DIR) / item, folder / item,
                              std::filesystem::copy_options::recursive);
    return folder.string();
}

bool StartShippedGame(const std::string& name, platform::ScriptedClock& clock, platform::ScriptedKeyboard& keyboard)
{
    platform::UseProgramPath(CopyShippedData(name) + "/kabloom");
    clock.now = 100000;
    keyboard.ReleaseAll();
    platform::UseScriptedClock(&clock);
    platform::UseScriptedKeyboard(&keyboard);
    platform::Startup();
    TheConfig().Init();
    Game& game = TheGame();
    game.m_hWnd = platform::CreateGameWindow("Kabloom", 0, 0, 800, 600, platform::DefWindowProc, nullptr);
    return game.Game_Init();
}

void StopShippedGame()
{
    Game& game = TheGame();
    game.DDraw_Free();
    platform::DestroyWindow(game.m_hWnd);
    RenewGame();
    TheConfig().Free();
    platform::Shutdown();
    platform::UseScriptedKeyboard(nullptr);
    platform::UseScriptedClock(nullptr);
}
