#include "shell/WinMain.h"

#include "config/Config.h"
#include "platform/Keyboard.h"
#include "shell/CommandLine.h"
#include "shell/Input.h"
#include "base/Log.h"
#include "shell/Session.h"
#include "shell/Settings.h"
#include "sound/Sound.h"

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int kInitFailedExitCode = 1;

// M mutes and gives the sound back, once for each press.
void WatchMuteKey(bool held, bool& wasHeld)
{
    if (held && !wasHeld)
        Sound_ToggleMute();
    wasHeld = held;
}

// Each pass takes what the window system has for the game, reads what the players ask for and runs
// one frame, until the desktop asks the window to close or the game has closed it.
int RunLoop(Session& session, platform::Window* window, const KeyBindings& keys, const FrameWatch& watch)
{
    Input input(keys);
    bool muteKeyHeld = false;
    for (;;) {
        const platform::FrameEvents events = platform::PollEvents();
        if (events.closeRequested)
            break;
        const bool closing = session.IsClosing();
        const Intents intents = input.Read(events, session.State());
        // M mutes before the frame that read it: the sound goes off at the press, not a frame later.
        WatchMuteKey(intents.mute, muteKeyHeld);
        session.Frame(intents);
        if (watch)
            watch(session);
        if (closing)
            break;
    }
    platform::HideGameWindow(window);
    return 0;
}

}  // namespace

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
    platform::Window* const window = platform::OpenGameWindow("Kabloom", kScreenWidth, kScreenHeight);

    // Without a game there is no loop to end with an exit code.
    int exitCode = kInitFailedExitCode;
    {
        Session session(window, kScreenWidth, kScreenHeight, std::move(config), settings.firstMap, tape);
        session.LabelKeys(settings.keys);
        if (settings.guide)
            session.ShowGuide();
        if (session.Init()) {
            Sound_Init(settings.volume, settings.muted);
            exitCode = RunLoop(session, window, settings.keys, watch);
            Sound_Free();
        } else {
            platform::MessageBox("Game init error", "Hint");
            WriteLog("Game_Init error");
        }
        session.Free();
    }
    if (window)
        platform::CloseGameWindow(window);
    platform::Shutdown();
    WriteLog("Game end\n");
    return exitCode;
}
