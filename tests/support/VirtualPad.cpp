/*
 * Drives a virtual SDL controller through a joystick handle that is null whenever no pad is
 * plugged in. Changes set on the handle reach SDL's state at the next event poll, made here or
 * left to the caller. Button and stick calls need a plugged pad.
 */
#include "support/VirtualPad.h"

#include "platform/Window.h"

namespace testsupport {

VirtualPad::VirtualPad(bool refreshAtOnce)
    : m_refreshAtOnce(refreshAtOnce)
{
    SDL_VirtualJoystickDesc desc {};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Kabloom test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // On failure the handle stays null, which IsPlugged reports.
    if (index < 0)
        return;
    m_joystick = SDL_JoystickOpen(index);
    Refresh();
}

VirtualPad::~VirtualPad()
{
    Unplug();
}

void VirtualPad::Press(SDL_GameControllerButton button)
{
    SDL_JoystickSetVirtualButton(m_joystick, button, SDL_PRESSED);
    Refresh();
}

void VirtualPad::Release(SDL_GameControllerButton button)
{
    SDL_JoystickSetVirtualButton(m_joystick, button, SDL_RELEASED);
    Refresh();
}

void VirtualPad::Stick(int16_t x, int16_t y)
{
    // Both axes are set before the one refresh, so no half-moved stick is seen in between.
    SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
    Refresh();
}

void VirtualPad::Unplug()
{
    if (!m_joystick)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    // Looks the device up by instance ID, because device indices shift as joysticks come and go.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id)
            SDL_JoystickDetachVirtual(index);
    }
    Refresh();
}

void VirtualPad::Refresh() const
{
    if (m_refreshAtOnce)
        RefreshInput();
}

void RefreshInput()
{
    platform::PollEvents();
}

}  // namespace testsupport
