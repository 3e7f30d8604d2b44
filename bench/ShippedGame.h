#pragma once

#include <string>

#include "platform/Clock.h"
#include "platform/Keyboard.h"

// Benchmarks run the game on a copy of the shipped data in a temporary folder of their own (named by
// `name`), so its log and result.dat stay out of the build.
std::string CopyShippedData(const std::string& name);

// Starts the whole game on such a copy as the entry does, without a screen, on the scripted clock and
// keyboard given; false when the game does not start. StopShippedGame shuts it down again and leaves a
// fresh game behind.
bool StartShippedGame(const std::string& name, platform::ScriptedClock& clock, platform::ScriptedKeyboard& keyboard);
void StopShippedGame();
