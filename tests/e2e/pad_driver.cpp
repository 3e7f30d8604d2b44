// Preloaded into the game by the pad scenario: virtual game pads of SDL's own, driven by the lines a
// script appends to the file named by KABLOOM_PAD_SCRIPT. The lines are read whenever the game takes
// the window system's events:
//   plug                   plugs in a new pad (pads are numbered from 0 in the order they came)
//   unplug N               pulls pad N out
//   press N BUTTON         BUTTON as SDL names it: a, b, back, start, dpup, dpdown, dpleft, dpright, ...
//   release N BUTTON
//   axis N AXIS VALUE      AXIS as SDL names it: leftx, lefty, ...; VALUE from -32768 to 32767
#include <SDL.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<SDL_Joystick*> g_pads;
std::streamoff g_readUpTo = 0;

void Plug()
{
    SDL_VirtualJoystickDesc desc {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Kabloom scripted pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    g_pads.push_back(index >= 0 ? SDL_JoystickOpen(index) : nullptr);
    if (!g_pads.back())
        std::fprintf(stderr, "pad driver: no pad: %s\n", SDL_GetError());
}

void Unplug(SDL_Joystick* pad)
{
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad);
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id)
            SDL_JoystickDetachVirtual(index);
    }
}

void Run(const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    size_t number = 0;
    std::string name;
    int value = 0;
    words >> command;
    if (command == "plug") {
        Plug();
        return;
    }
    words >> number >> name >> value;
    SDL_Joystick* const pad = number < g_pads.size() ? g_pads[number] : nullptr;
    if (!pad) {
        std::fprintf(stderr, "pad driver: no pad %zu for '%s'\n", number, line.c_str());
        return;
    }
    if (command == "unplug") {
        Unplug(pad);
        g_pads[number] = nullptr;
    } else if (command == "press" || command == "release") {
        SDL_JoystickSetVirtualButton(pad, SDL_GameControllerGetButtonFromString(name.c_str()),
                                     command == "press" ? SDL_PRESSED : SDL_RELEASED);
    } else if (command == "axis") {
        SDL_JoystickSetVirtualAxis(pad, SDL_GameControllerGetAxisFromString(name.c_str()), static_cast<Sint16>(value));
    } else {
        std::fprintf(stderr, "pad driver: unknown line '%s'\n", line.c_str());
    }
}

// Runs the whole lines added to the script since the last look, once the game can have pads.
void RunNewLines()
{
    const char* path = std::getenv("KABLOOM_PAD_SCRIPT");
    if (!path || !SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return;
    std::ifstream script(path, std::ios::binary);
    script.seekg(g_readUpTo);
    std::string line;
    while (std::getline(script, line) && !script.eof()) {
        g_readUpTo = script.tellg();
        Run(line);
    }
}

}  // namespace

extern "C" void SDL_PumpEvents(void)
{
    using PumpEvents = void (*)(void);
    static const auto realPumpEvents = reinterpret_cast<PumpEvents>(dlsym(RTLD_NEXT, "SDL_PumpEvents"));
    RunNewLines();
    realPumpEvents();
}
