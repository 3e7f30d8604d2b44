#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "support/TempAppFolder.h"

namespace testsupport {

// The whole program, headless, on the test data, with scripted time and keys: every frame lasts 30
// ticks, and `act` runs once, in the wait of the frame after the frames given.
class ProgramFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_clock.now = 100000;
        platform::UseScriptedClock(&m_clock);
        platform::UseScriptedKeyboard(&m_keys);
    }

    void TearDown() override
    {
        platform::UseScriptedKeyboard(nullptr);
        platform::UseScriptedClock(nullptr);
    }

    // Runs each act in the wait of the frame after the frames given with it.
    void Script(std::vector<std::pair<int, std::function<void()>>> acts)
    {
        m_clock.onIdle = [this, idles = 0, acts = std::move(acts)]() mutable {
            ++idles;
            for (const auto& [frames, act] : acts) {
                if (idles == frames * 30 + 10)
                    act();
            }
        };
    }

    void After(int frames, std::function<void()> act) { Script({ { frames, std::move(act) } }); }

    static bool EndsWithGameEnd(const std::string& log)
    {
        const std::string ending = "Game end\n\r\n";
        return log.size() >= ending.size() && log.compare(log.size() - ending.size(), ending.size(), ending) == 0;
    }

    TempAppFolder m_folder;
    platform::ScriptedClock m_clock;
    platform::ScriptedKeyboard m_keys;
};

}  // namespace testsupport
