#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempAppFolder.h"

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
