#include "shell/WinMain.h"

#include "config/Config.h"
#include "platform/Keyboard.h"
#include "shell/CommandLine.h"
#include "shell/Input.h"
#include "base/Log.h"
#include "shell/PadBindings.h"
#include "shell/Session.h"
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
void WatchMuteKey(bool held, bool& wasHeld)
{
    if (held && !wasHeld)
        Sound_ToggleMute();
    wasHeld = held;
}

// Each pass takes at most one message of the window, reads what the players ask for and runs one
// frame. Escape pressed and let go between two frames still counts for the next one.
int RunMessageLoop(Session& session, const KeyBindings& keys, const FrameWatch& watch)
{
    platform::Message message;
    bool muteKeyHeld = false;
    bool escapePressed = false;
    for (;;) {
        BindPads(session.State());
        if (platform::PeekMessage(message)) {
            if (message.message == platform::WM_QUIT)
                return static_cast<int>(message.wParam);
            if (message.message == platform::WM_KEYDOWN && message.wParam == platform::VK_ESCAPE)
                escapePressed = true;
            else
                platform::DispatchMessage(message);
        }
        Intents intents = ReadIntents(keys);
        intents.quit = intents.quit || escapePressed;
        escapePressed = false;
        session.Frame(intents);
        if (watch)
            watch(session);
        WatchMuteKey(intents.mute, muteKeyHeld);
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
    default:
        break;
    }
    return platform::DefWindowProc(window, message, wParam, lParam);
}

int WinMain()
{
    return WinMain(CommandLine {});
}

int WinMain(const CommandLine& commandLine, const FrameWatch& watch)
{
    return WinMain(commandLine, watch, Tape {});
}

int WinMain(const CommandLine& commandLine, const FrameWatch& watch, const Tape& tape)
{
    WriteLog("Game begin");
    Settings settings;
    LoadSettings(SettingsPath(), settings);
    ApplyCommandLine(commandLine, settings);
    platform::SetStartWindowed(settings.windowed);
    platform::Startup();
    Config config = LoadConfig(GetAppFolder());

    ScreenSize screen;
    platform::Window* const window =
        platform::CreateGameWindow("Kabloom", 0, 0, screen.width, screen.height, WndProc, &screen);
    if (window) {
        platform::ShowWindow(window, true);
        platform::UpdateWindow(window);
    }

    // Without a game there is no quit message to take the exit code from.
    int exitCode = kInitFailedExitCode;
    {
        Session session(window, screen.width, screen.height, std::move(config), settings.firstMap, tape);
        if (session.Init()) {
            Sound_Init(settings.volume, settings.muted);
            exitCode = RunMessageLoop(session, settings.keys, watch);
            Sound_Free();
        } else {
            platform::MessageBox("Game init error", "Hint");
            WriteLog("Game_Init error");
        }
        session.Free();
    }
    if (window)
        platform::DestroyWindow(window);
    platform::Shutdown();
    WriteLog("Game end\n");
    return exitCode;
}
