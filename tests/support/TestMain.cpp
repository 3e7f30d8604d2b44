#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempAppFolder.h"

// Leaks inside the system libraries the platform layer stands on are their caches, which live for the
// process. The test programs know this themselves, so they pass as typed as well as under ctest.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libSDL2\n"
           "leak:libSDL2_ttf\n"
           "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libexpat\n";
}

int main(int argc, char** argv)
{
    // Tests run without a screen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // No player's own settings file reaches the tests; a test that needs one names its own folder.
    setenv("XDG_CONFIG_HOME", "/nonexistent/kabloom-tests", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new testsupport::QuietMessageBoxes);
    return RUN_ALL_TESTS();
}
