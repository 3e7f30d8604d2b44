#pragma once

#include "platform/Window.h"

namespace testsupport {

// The game's 800 by 600 window on the window system the tests run on (SDL's dummy driver unless a test
// says otherwise): the window system starts with the object, and the window and the window system end
// with it. A test may close the window, or end the window system, before that.
class HeadlessWindow {
public:
    HeadlessWindow();
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // None when the window could not be made.
    platform::Window* Get() const { return m_window; }

private:
    platform::Window* m_window = nullptr;
};

}  // namespace testsupport
