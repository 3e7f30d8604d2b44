/*
 * Copies the shipped data to a temporary folder and brings up a whole game session on it, with the
 * caller's scripted clock and keyboard in place before the platform starts.
 */
#include "ShippedGame.h"

#include <filesystem>

#include "base/Log.h"
#include "config/Config.h"
#include "platform/Files.h"

std::string CopyShippedData(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    // A copy left by an earlier run under the same name goes first, so each run starts from the
    // shipped files alone.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* item : { "Config.xml", "map", "Image", "Sound" })
        std::filesystem::copy(std::filesystem::path(KABLOOM_DATA_DIR) / item, folder / item,
                              std::filesystem::copy_options::recursive);
    return folder.string();
}

ShippedGame::ShippedGame(const std::string& name, platform::ScriptedClock& clock, platform::ScriptedKeyboard& keyboard)
{
    platform::UseProgramPath(CopyShippedData(name) + "/kabloom");
    clock.now = 100000;
    keyboard.ReleaseAll();
    platform::UseScriptedClock(&clock);
    platform::UseScriptedKeyboard(&keyboard);
    platform::Startup();
    m_window = platform::OpenGameWindow("Kabloom", 800, 600);
    m_session.emplace(m_window, 800, 600, LoadConfig(GetAppFolder()), std::string {});
    m_started = m_session->Init();
}

ShippedGame::~ShippedGame()
{
    // The session was built on the window, so it is destroyed before the window closes and the
    // platform shuts down.
    m_session.reset();
    if (m_window)
        platform::CloseGameWindow(m_window);
    platform::Shutdown();
    platform::UseScriptedKeyboard(nullptr);
    platform::UseScriptedClock(nullptr);
}
