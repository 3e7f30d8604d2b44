#include "support/HeadlessWindow.h"

namespace testsupport {

int64_t IgnoreMessages(platform::Window*, uint32_t, uint64_t, int64_t)
{
    return 0;
}

HeadlessWindow::HeadlessWindow(platform::WindowProc proc, void* userData)
{
    if (platform::Startup())
        m_window = platform::CreateGameWindow("Kabloom", 0, 0, 800, 600, proc, userData);
}

HeadlessWindow::~HeadlessWindow()
{
    platform::DestroyWindow(m_window);
    platform::Shutdown();
}

}  // namespace testsupport
