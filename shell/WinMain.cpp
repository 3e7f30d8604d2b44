#include "shell/WinMain.h"

#include <cerrno>

#include "config/Config.h"
#include "platform/Files.h"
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
        session.WaitWhileQuiet();
    }
    platform::HideGameWindow(window);
    return 0;
}

// The catalogue of the language. One that cannot be read leaves the texts as written, and says so;
// but a game folder without the Chinese catalogue draws what that catalogue holds all the same, so its
// absence is not written.
Texts LoadTexts(const std::string& language)
{
    const std::string path = Texts::CataloguePath(GetAppFolder(), language);
    std::string problem;
    Texts texts = Texts::Load(path, problem);
    const bool asWrittenAnyway = language == kWrittenLanguage && platform::LookUpError(path) == ENOENT;
    if (!problem.empty() && !asWrittenAnyway)
        WriteLog("Texts: " + path + " " + problem + ", drawing the texts as written");
    return texts;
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
        Session session(window, kScreenWidth, kScreenHeight, std::move(config), settings.firstMap, tape,
                        OpponentChoice{ settings.opponent, settings.level }, settings.match);
        session.UseLanguage(settings.language, LoadTexts(settings.language));
        session.LabelKeys(settings.keys);
        if (settings.guide)
            session.ShowGuide();
        if (session.Init()) {
            Sound_Init(settings.volume, settings.muted);
            // the host of a network game plays once its joiner is in; Escape while it waits quits
            const bool waits = tape.net && !tape.net->game;
            exitCode = !waits || session.WaitForJoiner() ? RunLoop(session, window, settings.keys, watch) : 0;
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
