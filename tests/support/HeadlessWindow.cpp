/*
 * Opens the window only if the platform started; otherwise the pointer stays null.
 */
#include "support/HeadlessWindow.h"

namespace testsupport {

HeadlessWindow::HeadlessWindow()
{
    if (platform::Startup())
        m_window = platform::OpenGameWindow("Kabloom", 800, 600);
}

HeadlessWindow::~HeadlessWindow()
{
    platform::CloseGameWindow(m_window);
    platform::Shutdown();
}

}  // namespace testsupport
