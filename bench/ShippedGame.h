#pragma once

#include <optional>
#include <string>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "shell/Session.h"

// Benchmarks run the game on a copy of the shipped data in a temporary folder of their own (named by
// `name`), so its log and result.dat stay out of the build.
std::string CopyShippedData(const std::string& name);

// The whole game on such a copy, started as the entry starts it, without a screen, on the scripted
// clock and keyboard given; shut down again when it goes.
class ShippedGame {
public:
    ShippedGame(const std::string& name, platform::ScriptedClock& clock, platform::ScriptedKeyboard& keyboard);
    ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    // False when the game did not start.
    bool Started() const { return m_started; }
    Session& Game() { return *m_session; }

private:
    platform::Window* m_window = nullptr;
    std::optional<Session> m_session;
    bool m_started = false;
};
