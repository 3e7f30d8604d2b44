#pragma once

#include <cstdint>

#include "config/Config.h"
#include "graphics/Display.h"
#include "graphics/Pictures.h"
#include "play/Events.h"

// Draws a frame of the game onto the back buffer from what the step says it shows, in the order it
// says so: the background and the field, each character and bomb, the control panel, the result; then
// the status line with the frame's time.
class ScenePainter {
public:
    ScenePainter(const Config& config, const Pictures& pictures, Display& display)
        : m_config(config), m_pictures(pictures), m_display(display)
    {
    }

    // Draws what the event shows, if it shows anything.
    void Paint(const Event& event, const Outcome& outcome);
    void PaintStatusLine(uint32_t milliseconds);

private:
    void PaintCharacter(const Event& event);
    void PaintBomb(const Event& event);
    void PaintResult(Result result);

    const Config& m_config;
    const Pictures& m_pictures;
    Display& m_display;
};
