/*
 * Runs a whole game session in a headless window, with time and keys supplied by the test. SetUp
 * installs the scripted clock and keyboard, StartGame writes the data and builds window, session
 * and input, and the frame helpers then drive the session. What was drawn is read back from the
 * front surface of the session's screen.
 */
#include "support/GameFixture.h"

#include "shell/Input.h"

namespace testsupport {

void GameFixture::SetUp()
{
    clock.now = 100000;
    clock.idleStep = 1;
    platform::UseScriptedClock(&clock);
    platform::UseScriptedKeyboard(&keyboard);
}

void GameFixture::TearDown()
{
    // The session was given the window's pointer, so it goes before the window. The scripted clock
    // and keyboard are members of this fixture and are unhooked last, before they die with it.
    session.reset();
    headless.reset();
    window = nullptr;
    platform::UseScriptedKeyboard(nullptr);
    platform::UseScriptedClock(nullptr);
}

void GameFixture::StartGame(const Timings& timings, const std::string& mapText)
{
    StartGameWithConfig(TestConfigXml(timings), mapText);
}

void GameFixture::StartGameWithConfig(const std::string& configXml, const std::string& mapText, bool writeData)
{
    if (writeData) {
        WriteGameData(folder, {}, mapText);
        // Replaces the Config.xml with default timings that WriteGameData has just written.
        folder.Write("Config.xml", configXml);
    }
    // A second start in one test also takes down the old session before its window.
    session.reset();
    headless.reset();
    headless.emplace();
    window = headless->Get();
    ASSERT_NE(window, nullptr);
    Config config = LoadConfig(folder.Path());
    ASSERT_TRUE(config.hasDocument);
    session.emplace(window, 800, 600, std::move(config), std::string{});
    session->UseLanguage(language, texts);
    input.emplace(bindings);
    ASSERT_TRUE(S().Init());
}

bool GameFixture::RunFrame()
{
    // the bindings as the test has them now
    input.emplace(bindings);
    return S().Frame(input->Read(platform::FrameEvents {}, State()));
}

void GameFixture::Frame()
{
    ASSERT_TRUE(RunFrame());
}

void GameFixture::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

// The clock is set before the keys go down, so the frame sees both together.
void GameFixture::FrameAt(uint32_t tick, const std::vector<int>& keys)
{
    clock.now = tick;
    for (int key : keys)
        keyboard.Press(key);
    Frame();
    for (int key : keys)
        keyboard.Release(key);
}

void GameFixture::Tap(int key)
{
    keyboard.Press(key);
    Frame();
    keyboard.Release(key);
}

void GameFixture::PassKeyGate()
{
    // The difference is unsigned and stays right when the tick counter wraps. The loop relies on
    // the frames to move the clock.
    while (clock.now - State().lastKeyTick < 540)
        Frame();
}

void GameFixture::StartPlaying()
{
    PassKeyGate();
    Tap(platform::VK_F2);
    ASSERT_EQ(State().status, Status::Playing);
}

void GameFixture::SwitchToOneHuman()
{
    PassKeyGate();
    Tap(platform::VK_F4);
    ASSERT_EQ(State().mode, Mode::AgainstComputer);
    ASSERT_EQ(State().status, Status::Ready);
}

// Waits with no new keys pressed, so the step falls in the one frame that holds `keys`.
void GameFixture::StepWith(Player& player, const std::vector<int>& keys)
{
    while (clock.now - player.lastStep < player.stepInterval)
        Frame();
    for (int key : keys)
        keyboard.Press(key);
    Frame();
    for (int key : keys)
        keyboard.Release(key);
}

uint32_t GameFixture::ShownPixel(int32_t x, int32_t y) const
{
    return session->Screen().Front()->PixelAt(x, y);
}

uint32_t GameFixture::SquarePixel(int32_t row, int32_t column) const
{
    // Squares are 40 pixels wide behind a margin of 40, and the sample is taken at the centre:
    // square (0, 0) covers 40 to 79 and is read at (60, 60).
    return ShownPixel((column + 1) * 40 + 20, (row + 1) * 40 + 20);
}

// `right` and `bottom` are exclusive, so an area with left equal to right counts 0.
int GameFixture::CountShownPixels(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  bool (*test)(uint32_t)) const
{
    int count = 0;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x)
            count += test(ShownPixel(x, y)) ? 1 : 0;
    }
    return count;
}

}  // namespace testsupport
