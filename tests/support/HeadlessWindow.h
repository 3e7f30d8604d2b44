#pragma once

#include <cstdint>

#include "platform/Window.h"

namespace testsupport {

int64_t IgnoreMessages(platform::Window* window, uint32_t message, uint64_t wParam, int64_t lParam);

// The game's 800 by 600 window on the window system the tests run on (SDL's dummy driver unless a test
// says otherwise): the window system starts with the object, and the window and the window system end
// with it. A test may destroy the window, or end the window system, before that.
class HeadlessWindow {
public:
    explicit HeadlessWindow(platform::WindowProc proc = &IgnoreMessages, void* userData = nullptr);
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    // None when the window could not be made.
    platform::Window* Get() const { return m_window; }

private:
    platform::Window* m_window = nullptr;
};

}  // namespace testsupport
