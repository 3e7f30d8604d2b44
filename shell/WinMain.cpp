#include "shell/WinMain.h"

#include "config/GameConfig.h"
#include "platform/Keyboard.h"
#include "play/Game.h"
#include "shell/CommandLine.h"
#include "shell/Log.h"
#include "shell/PadBindings.h"
#include "shell/Settings.h"
#include "sound/Sound.h"

namespace {

// The window's size, as the window procedure reads it when the window is made.
struct ScreenSize {
    int32_t width = 800;
    int32_t height = 600;
};

constexpr int kInitFailedExitCode = 1;

// M mutes and gives the sound back, once for each press.
void WatchMuteKey(bool& wasHeld)
{
    const bool held = platform::IsKeyHeld(platform::VK_M);
    if (held && !wasHeld)
        Sound_ToggleMute();
    wasHeld = held;
}

int RunMessageLoop(Game& game)
{
    platform::Message message;
    bool muteKeyHeld = false;
    for (;;) {
        BindPads(game);
        if (platform::PeekMessage(message)) {
            if (message.message == platform::WM_QUIT)
                return static_cast<int>(message.wParam);
            platform::DispatchMessage(message);
        }
        game.Game_Frame();
        WatchMuteKey(muteKeyHeld);
    }
}

}  // namespace

int64_t WndProc(platform::Window* window, uint32_t message, uint64_t wParam, int64_t lParam)
{
    switch (message) {
    case platform::WM_CREATE:
        if (auto* screen = static_cast<ScreenSize*>(platform::GetWindowUserData(window))) {
            const platform::Rect rect = platform::GetWindowRect(window);
            screen->width = rect.right - rect.left;
            screen->height = rect.bottom - rect.top;
        }
        return 0;
    case platform::WM_DESTROY:
    case platform::WM_SIZE:
        return 0;
    case platform::WM_CLOSE:
        platform::ShowWindow(window, false);
        platform::PostQuitMessage(0);
        return 0;
    case platform::WM_KEYDOWN:
        if (wParam == platform::VK_ESCAPE) {
            WriteLog("WndProc: Escape is press");
            platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

int WinMain()
{
    return WinMain(CommandLine {});
}

int WinMain(const CommandLine& commandLine)
{
    WriteLog("Game begin");
    Settings settings;
    LoadSettings(SettingsPath(), settings);
    ApplyCommandLine(commandLine, settings);
    UseKeyBindings(settings.keys);
    platform::SetStartWindowed(settings.windowed);
    platform::Startup();
    TheConfig().Init();

    ScreenSize screen;
    platform::Window* const window =
        platform::CreateGameWindow("Kabloom", 0, 0, screen.width, screen.height, WndProc, &screen);
    if (window) {
        platform::ShowWindow(window, true);
        platform::UpdateWindow(window);
    }

    Game& game = TheGame();
    game.m_nScreenWidth = screen.width;
    game.m_nScreenHeight = screen.height;
    game.m_hWnd = window;
    game.m_strNextMap = settings.firstMap;

    // Without a game there is no quit message to take the exit code from.
    int exitCode = kInitFailedExitCode;
    if (game.Game_Init()) {
        Sound_Init(settings.volume, settings.muted);
        exitCode = RunMessageLoop(game);
        Sound_Free();
    } else {
        platform::MessageBox("Game init error", "Hint");
        WriteLog("Game_Init error");
    }

    game.DDraw_Free();
    if (window)
        platform::DestroyWindow(window);
    TheConfig().Free();
    platform::UseKeyMap({});
    platform::Shutdown();
    WriteLog("Game end\n");
    return exitCode;
}
