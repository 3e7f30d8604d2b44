#pragma once

#include <cstdint>
#include <string>

#include "config/Config.h"
#include "graphics/Display.h"
#include "graphics/Pictures.h"
#include "graphics/ScenePainter.h"
#include "map/MapFolder.h"
#include "play/GameState.h"
#include "platform/Window.h"

// The game as it runs in its window: the configuration, the display and the pictures, the game's
// state, and the frame that steps the state, tells the log and the sound what happened and draws it.
class Session {
public:
    Session(platform::Window* window, int32_t width, int32_t height, Config config, std::string firstMap);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Sets up the display, loads the pictures and starts the first game; on failure writes what failed.
    bool Init();
    // One frame: true when it was drawn, shown and paced; false on every early end.
    bool Frame(const Intents& intents);
    // Lets the display and the pictures go.
    void Free();

    const GameState& State() const { return m_state; }
    GameState& State() { return m_state; }
    const Display& Screen() const { return m_display; }
    const Pictures& Images() const { return m_pictures; }
    platform::Window* Window() const { return m_window; }
    bool IsClosing() const { return m_closing; }

private:
    friend struct FrameBench;  // times the composition on its own

    class TickClock : public Clock {
    public:
        uint32_t Read() override;
    };

    Outcome Advance(const Intents& intents, uint32_t now);
    bool Draw(const Outcome& outcome, uint32_t now, bool& changed);
    bool Show(const Outcome& outcome, uint32_t now);
    void Tell(const Outcome& outcome);
    void RequestClose();
    void WaitFrameEnd(uint32_t limit);

    platform::Window* m_window;
    int32_t m_width;
    int32_t m_height;
    Config m_config;
    Display m_display;
    Pictures m_pictures;
    ScenePainter m_painter;
    MapFolder m_maps;
    TickClock m_clock;
    GameState m_state;
    bool m_closing = false;        // the game has asked the window to close; never cleared
    uint32_t m_frameStartTick = 0;
};
