#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/SdlWindow.h"
#include "platform/Window.h"
#include "base/Log.h"
#include "graphics/Texts.h"
#include "shell/CommandLine.h"
#include "shell/Session.h"
#include "shell/WinMain.h"
#include "support/GameData.h"
#include "support/HeadlessWindow.h"
#include "support/MoFile.h"
#include "support/ProgramFixture.h"
#include "support/TempAppFolder.h"
#include "support/VirtualPad.h"

namespace {

using Lines = std::vector<std::string>;

using EntryTest = testsupport::ProgramFixture;

TEST_F(EntryTest, FailedStartSaysSoAndStillShutsDown)
{
    testsupport::WriteGameData(m_folder, {}, "");  // everything but a map
    int frames = 0;
    EXPECT_EQ(WinMain(CommandLine {}, [&frames](const Session&) { ++frames; }), 1);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(m_folder.LogMessages(), (Lines { "Game begin", "Map folder has no map file", "GameStatus Init error",
                                               "Game_Init error", "Game end\n" }));
    EXPECT_TRUE(EndsWithGameEnd(m_folder.Log()));
    const auto boxes = testsupport::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Game init error");
    EXPECT_EQ(boxes[0].caption, "Hint");
}

TEST_F(EntryTest, EscapeEndsTheGameWithExitCodeZero)
{
    testsupport::WriteGameData(m_folder);
    After(3, [this] { m_keys.Press(platform::VK_ESCAPE); });
    platform::Window* window = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_EQ(WinMain(CommandLine {}, [&](const Session& session) {
        window = session.Window();
        width = session.Screen().Width();
        height = session.Screen().Height();
    }), 0);
    EXPECT_EQ(m_folder.LogMessages(),
              (Lines { "Game begin", "Game: Escape is press", "WindowClose", "Game end\n" }));
    EXPECT_TRUE(EndsWithGameEnd(m_folder.Log()));
    EXPECT_TRUE(testsupport::TakeMessageBoxes().empty());
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_NE(window, nullptr);
    EXPECT_FALSE(platform::IsWindow(window));
}

// A press of Escape that comes and goes between two frames still reaches the game, as a key message.
TEST_F(EntryTest, AnEscapePressBetweenFramesEndsTheGame)
{
    testsupport::WriteGameData(m_folder);
    constexpr int kFallback = 50;  // a held Escape ends the game if the press went unheard
    int frames = 0;
    EXPECT_EQ(WinMain(CommandLine {}, [this, &frames](const Session& session) {
        if (++frames == kFallback)
            m_keys.Press(platform::VK_ESCAPE);
        if (frames != 3)
            return;
        SDL_Event press {};
        press.type = SDL_KEYDOWN;
        press.key.windowID = SDL_GetWindowID(platform::SdlWindowOf(session.Window()));
        press.key.keysym.sym = SDLK_ESCAPE;
        press.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&press);
    }), 0);
    EXPECT_LT(frames, kFallback);
    EXPECT_EQ(m_folder.LogMessages(),
              (Lines { "Game begin", "Game: Escape is press", "WindowClose", "Game end\n" }));
}

// With the log a named pipe that nobody reads, every line is lost at once and the game plays.
TEST_F(EntryTest, ALogNobodyReadsNeverHoldsTheGameUp)
{
    testsupport::WriteGameData(m_folder);
    ASSERT_EQ(mkfifo(m_folder.PathOf("gamelog.txt").c_str(), 0644), 0);
    After(3, [this] { m_keys.Press(platform::VK_ESCAPE); });
    int playedFrames = 0;
    EXPECT_EQ(WinMain(CommandLine {}, [&playedFrames](const Session& session) {
        playedFrames += platform::IsWindow(session.Window()) ? 1 : 0;
    }), 0);
    EXPECT_GE(playedFrames, 3);
}

TEST_F(EntryTest, DesktopCloseRequestEndsTheGameWithoutEscapeLines)
{
    testsupport::WriteGameData(m_folder);
    After(3, [] {
        SDL_Event quit {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(m_folder.LogMessages(), (Lines { "Game begin", "Game end\n" }));
}

TEST_F(EntryTest, PadStartsPausesAndResumesThroughTheKeyGate)
{
    testsupport::WriteGameData(m_folder);
    // The headless window never has the keyboard, and pads are heard only by a window that has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    std::unique_ptr<testsupport::VirtualPad> pad;
    const auto press = [&pad] { pad->Press(SDL_CONTROLLER_BUTTON_START); };
    const auto release = [&pad] { pad->Release(SDL_CONTROLLER_BUTTON_START); };
    // Start held over three frames starts the game once; the next presses come after the key gate.
    Script({ { 2, [&pad] { pad = std::make_unique<testsupport::VirtualPad>(false); } },
             { 4, press }, { 7, release },
             { 30, press }, { 31, release },
             { 33, press }, { 34, release },
             { 60, press }, { 61, release },
             { 70, [&pad] { pad->Unplug(); } },
             { 72, [this] { m_keys.Press(platform::VK_ESCAPE); } } });
    EXPECT_EQ(WinMain(), 0);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    EXPECT_EQ(m_folder.LogMessages(), (Lines { "Game begin", "Game Start", "Game Pause", "Game Play",
                                               "Game: Escape is press", "WindowClose", "Game end\n" }));
}

TEST_F(EntryTest, ABrokenSoundIsOneLineAndTheGamePlaysOnSilently)
{
    testsupport::WriteGameData(m_folder);
    m_folder.Write("Sound/blast.wav", "RIFF");
    After(3, [this] { m_keys.Press(platform::VK_ESCAPE); });
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(m_folder.LogMessages(), (Lines { "Game begin", "Sound off: Sound/blast.wav is not a WAV file",
                                               "Game: Escape is press", "WindowClose", "Game end\n" }));
}

TEST_F(EntryTest, MMutesAndGivesTheSoundBackOncePerPress)
{
    testsupport::WriteGameData(m_folder);
    std::vector<bool> muted;
    // one step of the script after every frame, before the loop looks at the keys again
    int frame = 0;
    const auto script = [this, &muted, &frame](const Session&) {
        if (frame == 2 || frame == 6)
            m_keys.Press(platform::VK_M);
        if (frame == 4 || frame == 7)
            m_keys.Release(platform::VK_M);
        if (frame >= 2 && frame <= 8)
            muted.push_back(platform::IsAudioMuted());
        if (frame == 8)
            m_keys.Press(platform::VK_ESCAPE);
        ++frame;
    };
    EXPECT_EQ(WinMain(CommandLine {}, script), 0);
    // seen after frames 2 to 8: a held M mutes once, the next press gives the sound back
    EXPECT_EQ(muted, (std::vector<bool> { false, true, true, true, true, false, false }));
    EXPECT_EQ(m_folder.LogMessages(), (Lines { "Game begin", "Game: Escape is press", "WindowClose", "Game end\n" }));
}

// The language comes from the settings file alone, never from the environment; its catalogue and panel
// are read from the game folder, and one that cannot be read is one line, the game drawing the texts as
// written. The Chinese catalogue, when simply missing, is no line: the texts as written are Chinese.
TEST_F(EntryTest, TheSettingsFileChoosesTheLanguageAndACatalogueThatCannotBeReadIsOneLine)
{
    const std::string english = testsupport::MakeMoFile({ { kStatusLabel, "Main loop: " }, { kMillisecondsUnit, " ms" } });
    const std::string zhPath = "locale/zh/LC_MESSAGES/kabloom.mo";
    const std::string enPath = "locale/en/LC_MESSAGES/kabloom.mo";
    struct Case {
        const char* name;
        std::string settings;        // empty: no settings file
        std::string zh;              // the catalogues in the game folder, none when empty
        std::string en;
        bool englishStatus;          // the status line is the English one
        Lines lines;                 // between "Game begin" and Escape
    };
    const std::string folder = m_folder.Path();
    const std::vector<Case> cases {
        { "no settings, no catalogue", "", "", english, false, {} },
        { "the environment asks for English", "", "", english, false, {} },
        { "English", "[display]\nlanguage = \"en\"\n", "", english, true,
          { "Panel: no picture Image/en/panel.bmp, drawing Image/panel.bmp" } },
        { "English without its catalogue", "[display]\nlanguage = \"en\"\n", "", "", false,
          { "Texts: " + folder + "/" + enPath + " cannot be read (No such file or directory), drawing the texts as written",
            "Panel: no picture Image/en/panel.bmp, drawing Image/panel.bmp" } },
        { "a damaged Chinese catalogue", "", "MO", english, false,
          { "Texts: " + folder + "/" + zhPath + " is not a message catalogue, drawing the texts as written" } },
    };
    std::vector<uint32_t> chineseStatus;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteGameData(m_folder);
        std::filesystem::remove_all(m_folder.PathOf("locale"));
        std::filesystem::remove_all(m_folder.PathOf("config"));
        if (!c.zh.empty())
            m_folder.Write(zhPath, c.zh);
        if (!c.en.empty())
            m_folder.Write(enPath, c.en);
        if (!c.settings.empty())
            m_folder.Write("config/kabloom/settings.toml", c.settings);
        setenv("XDG_CONFIG_HOME", m_folder.PathOf("config").c_str(), 1);
        if (std::string(c.name) == "the environment asks for English") {
            setenv("LANGUAGE", "en", 1);
            setenv("LANG", "en_US.UTF-8", 1);
        }
        m_folder.ClearLog();
        m_keys.Release(platform::VK_ESCAPE);  // from the run before
        After(3, [this] { m_keys.Press(platform::VK_ESCAPE); });
        std::vector<uint32_t> status;  // the start of the status line of the last frame, before the time
        EXPECT_EQ(WinMain(CommandLine {}, [&status](const Session& session) {
            status.clear();
            for (int32_t y = 560; y < 600; ++y)
                for (int32_t x = 0; x < 100; ++x)
                    status.push_back(session.Screen().Front()->PixelAt(x, y));
        }), 0);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("LANGUAGE");
        unsetenv("LANG");
        Lines expected { "Game begin" };
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        expected.insert(expected.end(), { "Game: Escape is press", "WindowClose", "Game end\n" });
        EXPECT_EQ(m_folder.LogMessages(), expected);
        ASSERT_FALSE(status.empty());
        if (chineseStatus.empty())
            chineseStatus = status;
        EXPECT_EQ(status != chineseStatus, c.englishStatus);
    }
}

}  // namespace
