/*
 * Checks both ways a message box can go in the tests: to the installed hook, or to standard error
 * as "caption: text" when there is none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Window.h"
#include "support/TempAppFolder.h"

namespace {

using namespace platform;

TEST(MessageBoxTest, HookGetsTextAndCaptionInsteadOfABox)
{
    // Empties the record of earlier boxes, so the count of one below is this test's own.
    testsupport::TakeMessageBoxes();
    MessageBox("Game init error", "Hint");
    const std::vector<testsupport::ShownMessageBox> shown = testsupport::TakeMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Game init error");
    EXPECT_EQ(shown[0].caption, "Hint");
}

TEST(MessageBoxTest, BoxThatCannotBeShownGoesToStandardError)
{
    SetMessageBoxHook({});
    testing::internal::CaptureStderr();
    MessageBox("Config.xml is not exist,please check it!", "Hint");
    const std::string written = testing::internal::GetCapturedStderr();
    // Sets the tests' hook up again for those that follow.
    testsupport::QuietMessageBoxes().SetUp();
    EXPECT_EQ(written, "Hint: Config.xml is not exist,please check it!\n");
}

}  // namespace
