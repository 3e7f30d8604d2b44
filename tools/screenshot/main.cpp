// Runs the game without a screen for a number of frames, with keys pressed and released at given
// frames, and writes the picture on the screen after the last of them to a PNG file.
//   kabloom_screenshot DATA_FOLDER OUTPUT.png FRAMES [FRAME:+KEY | FRAME:-KEY]...
// DATA_FOLDER holds Config.xml, map/ and Image/ as the game's own folder does (its log goes there too).
// Keys: UP DOWN LEFT RIGHT SPACE RCTRL E S D F F1 F2 F3 F4. A frame lasts 30 ms of scripted time.
// Example: kabloom_screenshot build shot.png 120 2:+F2 3:-F2 5:+RIGHT 20:-RIGHT 21:+RCTRL 22:-RCTRL

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "shell/CommandLine.h"
#include "shell/Session.h"
#include "shell/WinMain.h"

namespace {

struct KeyEvent {
    int frame = 0;
    bool press = false;
    int key = 0;
};

bool ParseKey(const std::string& name, int& key)
{
    static const std::map<std::string, int> keys {
        { "UP", platform::VK_UP },   { "DOWN", platform::VK_DOWN }, { "LEFT", platform::VK_LEFT }, { "RIGHT", platform::VK_RIGHT },
        { "SPACE", platform::VK_SPACE }, { "RCTRL", platform::VK_RCONTROL }, { "E", platform::VK_E }, { "S", platform::VK_S },
        { "D", platform::VK_D },     { "F", platform::VK_F },       { "F1", platform::VK_F1 },     { "F2", platform::VK_F2 },
        { "F3", platform::VK_F3 },   { "F4", platform::VK_F4 },
    };
    const auto found = keys.find(name);
    if (found == keys.end())
        return false;
    key = found->second;
    return true;
}

bool ParseEvent(const std::string& text, KeyEvent& event)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 2 > text.size() || (text[colon + 1] != '+' && text[colon + 1] != '-'))
        return false;
    event.frame = std::atoi(text.substr(0, colon).c_str());
    event.press = text[colon + 1] == '+';
    return ParseKey(text.substr(colon + 2), event.key);
}

bool WriteScreen(const platform::Picture& screen, const std::string& path)
{
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, screen.Width(), screen.Height(), 32, SDL_PIXELFORMAT_XRGB8888);
    if (!picture)
        return false;
    for (int32_t y = 0; y < screen.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + static_cast<ptrdiff_t>(y) * picture->pitch);
        for (int32_t x = 0; x < screen.Width(); ++x)
            row[x] = screen.PixelAt(x, y);
    }
    const bool saved = IMG_SavePNG(picture, path.c_str()) == 0;
    SDL_FreeSurface(picture);
    return saved;
}

// FNV-1a of the screen's pixels.
uint64_t Digest(const platform::Picture& screen)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (int32_t y = 0; y < screen.Height(); ++y) {
        for (int32_t x = 0; x < screen.Width(); ++x) {
            hash ^= screen.PixelAt(x, y);
            hash *= 0x100000001b3ULL;
        }
    }
    return hash;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER OUTPUT.png FRAMES [FRAME:+KEY | FRAME:-KEY]...\n", argv[0]);
        return 2;
    }
    // KABLOOM_SCREENSHOT_DIGESTS=1 prints a digest of every frame shown, to compare two builds frame by frame.
    const bool digests = std::getenv("KABLOOM_SCREENSHOT_DIGESTS") != nullptr;
    const std::string folder = argv[1];
    const std::string output = argv[2];
    const int frames = std::atoi(argv[3]);
    std::vector<KeyEvent> events;
    for (int i = 4; i < argc; ++i) {
        KeyEvent event;
        if (!ParseEvent(argv[i], event)) {
            std::fprintf(stderr, "kabloom_screenshot: cannot read the key event '%s'\n", argv[i]);
            return 2;
        }
        events.push_back(event);
    }

    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::UseProgramPath(folder + "/kabloom");
    platform::SetMessageBoxHook([](const std::string& text, const std::string& caption) {
        std::fprintf(stderr, "kabloom_screenshot: the game says \"%s\" (%s)\n", text.c_str(), caption.c_str());
    });

    // Every frame shown is one more frame on the screen; the keys change before the next one.
    platform::ScriptedClock clock;
    clock.now = 1000;
    platform::ScriptedKeyboard keyboard;
    int shown = 0;
    bool saved = false;
    const FrameWatch watch = [&](const Session& session) {
        const platform::Picture* screen = session.Screen().Front();
        if (screen == nullptr || session.IsClosing())
            return;
        ++shown;
        if (digests)
            std::printf("%d %016llx\n", shown, static_cast<unsigned long long>(Digest(*screen)));
        for (const KeyEvent& event : events) {
            if (event.frame != shown)
                continue;
            if (event.press)
                keyboard.Press(event.key);
            else
                keyboard.Release(event.key);
        }
        if (shown == frames) {
            saved = WriteScreen(*screen, output);
            keyboard.ReleaseAll();
            keyboard.Press(platform::VK_ESCAPE);
        }
    };
    platform::UseScriptedClock(&clock);
    platform::UseScriptedKeyboard(&keyboard);
    const int exitCode = WinMain(CommandLine{}, watch);
    platform::UseScriptedKeyboard(nullptr);
    platform::UseScriptedClock(nullptr);

    if (!saved) {
        std::fprintf(stderr, "kabloom_screenshot: the game ended after %d frames (exit code %d), no picture written\n", shown, exitCode);
        return 1;
    }
    std::printf("kabloom_screenshot: frame %d written to %s\n", shown, output.c_str());
    return 0;
}
