#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/Config.h"
#include "graphics/Texts.h"
#include "play/GameState.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "support/GameData.h"
#include "support/HeadlessWindow.h"
#include "shell/Input.h"
#include "shell/KeyBindings.h"
#include "shell/Session.h"
#include "support/MapTexts.h"
#include "support/TempAppFolder.h"

namespace testsupport {


// A whole game on the test data, started as the entry starts it, stepped frame by frame on the
// scripted clock and keyboard: each frame reads the keys as the entry does.
class GameFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void StartGame(const Timings& timings = {},
                   const std::string& mapText = OpenFieldMap());
    // Writes the game data first unless `writeData` is false (a test that has written its own).
    void StartGameWithConfig(const std::string& configXml, const std::string& mapText, bool writeData = true);

    Session& S() { return *session; }
    GameState& State() { return session->State(); }
    Player& Red() { return State().players[0]; }
    Player& Green() { return State().players[1]; }
    Chaser& Opponent() { return State().chaser; }

    // One frame as the entry runs it; whether it was drawn, shown and paced.
    bool RunFrame();
    void Frame();
    void Frames(int count);
    // Runs one frame that starts at the tick given; the keys are held for that frame only.
    void FrameAt(uint32_t tick, const std::vector<int>& keys = {});
    // Holds the key for exactly one frame.
    void Tap(int key);
    // Runs frames until the gate of the function keys is open again, with a margin: where exactly it
    // opens is for the gate's own tests to find.
    void PassKeyGate();
    void StartPlaying();
    void SwitchToOneHuman();
    // Runs frames until the player may step again, then holds the keys for one frame.
    void StepWith(Player& player, const std::vector<int>& keys);

    // Pixels of the frame last shown.
    uint32_t ShownPixel(int32_t x, int32_t y) const;
    uint32_t SquarePixel(int32_t row, int32_t column) const;
    int CountShownPixels(int32_t left, int32_t top, int32_t right, int32_t bottom, bool (*test)(uint32_t)) const;

    TempAppFolder folder;
    KeyBindings bindings;
    platform::ScriptedClock clock;
    platform::ScriptedKeyboard keyboard;
    std::optional<HeadlessWindow> headless;
    platform::Window* window = nullptr;
    std::optional<Session> session;
    std::optional<Input> input;
    // What the next started game draws in.
    std::string language = kWrittenLanguage;
    Texts texts;
};

}  // namespace testsupport
