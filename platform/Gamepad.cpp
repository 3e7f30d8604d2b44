/*
 * Keeps a list of open game controllers, each with a fixed place number, and turns their buttons
 * and left stick into PadButtons. Device events given to HandlePadEvent open and close pads, while
 * HeldPadButtons reads each open pad's state from SDL and stores it at the index of its place.
 * StartPads has to come first, since SDL reports no controllers without that subsystem. The list
 * has no lock, so calls from several threads must not overlap.
 */
#include "platform/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/SdlGamepad.h"

namespace platform {

namespace {

// A stick counts as pointing once it is pushed about a third of the way, and then only along the
// axis it is pushed furthest, so a stick held slightly off its line never turns the character.
constexpr int kDeadZone = 10000;

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    int place = 0;
};

std::vector<Pad> g_pads;

// Tries 0, 1, 2 and so on until no pad holds the number: with places 0 and 2 taken the answer is
// 1, whatever the order of the list.
int FirstFreePlace()
{
    int place = 0;
    while (std::any_of(g_pads.begin(), g_pads.end(), [place](const Pad& pad) { return pad.place == place; }))
        ++place;
    return place;
}

// The pointer leads into g_pads, so it holds only until a pad is added or removed; null when no
// pad has the id.
Pad* PadOfId(SDL_JoystickID id)
{
    const auto found = std::find_if(g_pads.begin(), g_pads.end(), [id](const Pad& pad) { return pad.id == id; });
    return found != g_pads.end() ? &*found : nullptr;
}

void AddPad(int deviceIndex)
{
    SDL_GameController* const controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Opening a controller that is already open raises SDL's reference count, so this close gives
    // back only the extra reference and the listed pad stays usable.
    if (PadOfId(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    g_pads.push_back({ controller, id, FirstFreePlace() });
}

void RemovePad(SDL_JoystickID id)
{
    if (Pad* pad = PadOfId(id)) {
        // The controller is closed first because the erase ends the entry that `pad` points to.
        // The other pads keep their places.
        SDL_GameControllerClose(pad->controller);
        std::erase_if(g_pads, [id](const Pad& each) { return each.id == id; });
    }
}

bool IsDown(const Pad& pad, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(pad.controller, button) != 0;
}

int AxisOf(const Pad& pad, SDL_GameControllerAxis axis)
{
    return SDL_GameControllerGetAxis(pad.controller, axis);
}

// The stick's direction: -1 or 1 along the axis it is pushed furthest beyond the dead zone, else 0.
struct StickDirection {
    int x = 0;
    int y = 0;
};

StickDirection StickOf(const Pad& pad)
{
    const int x = AxisOf(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = AxisOf(pad, SDL_CONTROLLER_AXIS_LEFTY);
    if (std::max(std::abs(x), std::abs(y)) <= kDeadZone)
        return {};
    // With x = 12000 and y = -9000 the result is { 1, 0 }. An exact diagonal falls through to the
    // vertical axis, where SDL counts downwards as positive.
    if (std::abs(x) > std::abs(y))
        return { x < 0 ? -1 : 1, 0 };
    return { 0, y < 0 ? -1 : 1 };
}

PadButtons ButtonsOf(const Pad& pad)
{
    const StickDirection stick = StickOf(pad);
    PadButtons buttons;
    buttons.up = IsDown(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) || stick.y < 0;
    buttons.down = IsDown(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) || stick.y > 0;
    buttons.left = IsDown(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) || stick.x < 0;
    buttons.right = IsDown(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) || stick.x > 0;
    buttons.south = IsDown(pad, SDL_CONTROLLER_BUTTON_A);
    buttons.start = IsDown(pad, SDL_CONTROLLER_BUTTON_START);
    buttons.back = IsDown(pad, SDL_CONTROLLER_BUTTON_BACK);
    return buttons;
}

}  // namespace

void StartPads()
{
    // Without pad support the game still plays from the keyboard.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void StopPads()
{
    for (const Pad& pad : g_pads)
        SDL_GameControllerClose(pad.controller);
    g_pads.clear();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void HandlePadEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        AddPad(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Here `which` is the instance id, but for an added device it is an index into the device
        // list, so the two must not be swapped.
        RemovePad(event.cdevice.which);
        break;
    default:
        break;
    }
}

std::vector<PadButtons> HeldPadButtons()
{
    std::vector<PadButtons> places;
    for (const Pad& pad : g_pads) {
        const size_t place = static_cast<size_t>(pad.place);
        // Pads in places 0 and 2 give three entries, and the one for place 1 keeps its default of
        // nothing held.
        if (places.size() <= place)
            places.resize(place + 1);
        places[place] = ButtonsOf(pad);
    }
    return places;
}

int PadCount()
{
    return static_cast<int>(g_pads.size());
}

}  // namespace platform
