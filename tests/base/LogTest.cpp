#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "platform/Files.h"
#include "base/Log.h"
#include "support/TempAppFolder.h"

using testsupport::TempAppFolder;

namespace {

// "YYYY-MM-DD HH:MM:SS   ": digits where the pattern has 9, the other bytes as they stand.
bool IsStamp(const std::string& text)
{
    const std::string pattern = "9999-99-99 99:99:99   ";
    if (text.size() != pattern.size())
        return false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

}  // namespace

TEST(Log, LineIsStampMessageAndCrLf)
{
    TempAppFolder folder;
    WriteLog("Game begin");
    const std::string log = folder.Log();
    ASSERT_EQ(log.size(), 22u + 10u + 2u);
    EXPECT_TRUE(IsStamp(log.substr(0, 22))) << log;
    EXPECT_EQ(log.substr(22), "Game begin\r\n");
}

TEST(Log, MessageBytesAreKeptAsGiven)
{
    TempAppFolder folder;
    WriteLog("");
    WriteLog("Game end\n");
    WriteLog("Load_Bitmap_File error\xA3\xBA" "a b.bmp");
    const std::string log = folder.Log();
    ASSERT_EQ(log.size(), 24u + 33u + 55u);
    EXPECT_TRUE(IsStamp(log.substr(0, 22)));
    EXPECT_EQ(log.substr(22, 2), "\r\n");
    EXPECT_EQ(log.substr(24 + 22, 11), "Game end\n\r\n");
    EXPECT_EQ(log.substr(57 + 22), "Load_Bitmap_File error\xA3\xBA" "a b.bmp\r\n");
}

TEST(Log, AppendsToAnExistingLog)
{
    TempAppFolder folder;
    folder.Write("gamelog.txt", "earlier run\r\n");
    WriteLog("Game Start");
    WriteLog("Game Pause");
    const std::string log = folder.Log();
    ASSERT_EQ(log.rfind("earlier run\r\n", 0), 0u);
    const auto messages = folder.LogMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1], "Game Start");
    EXPECT_EQ(messages[2], "Game Pause");
}

TEST(Log, UnwritableLogLosesLinesSilently)
{
    // Permissions do not stop root, so the log cannot be written because its path is a folder, or
    // because the application folder does not exist.
    TempAppFolder folder;
    folder.MakeFolder("gamelog.txt");
    WriteLog("lost");
    EXPECT_EQ(platform::GetEntryKind(folder.PathOf("gamelog.txt")), platform::EntryKind::Directory);

    platform::UseProgramPath(folder.PathOf("missing/kabloom"));
    WriteLog("lost too");
    EXPECT_FALSE(folder.Exists("missing"));
    platform::UseProgramPath(folder.PathOf("kabloom"));
}

// Opening a named pipe for writing waits for a reader: a log that did so would hang here for good.
TEST(Log, ANamedPipeNobodyReadsLosesTheLineAtOnce)
{
    TempAppFolder folder;
    ASSERT_EQ(mkfifo(folder.PathOf("gamelog.txt").c_str(), 0644), 0);
    WriteLog("Game begin");
    WriteLog("Game end\n");
    // the lines were lost, not kept back: a reader that comes now finds no writer and nothing to read
    const int reader = open(folder.PathOf("gamelog.txt").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    char byte = 0;
    EXPECT_EQ(read(reader, &byte, 1), 0);
    close(reader);
}

TEST(AppFolder, IsTheProgramPathCutBeforeItsLastSlash)
{
    const struct {
        const char* programPath;
        const char* folder;
    } cases[] = {
        { "/opt/games/kabloom/kabloom", "/opt/games/kabloom" },
        { "/home/a b/x.y/kabloom", "/home/a b/x.y" },
        { "/kabloom", "" },
        { "kabloom", "" },
        { "dir//kabloom", "dir/" },
    };
    for (const auto& c : cases) {
        platform::UseProgramPath(c.programPath);
        EXPECT_EQ(GetAppFolder(), c.folder) << c.programPath;
    }
    platform::UseProgramPath({});
}

TEST(AppFolder, RealProgramPathGivesTheFolderOfThisProgram)
{
    platform::UseProgramPath({});
    const std::string folder = GetAppFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_NE(folder.back(), '/');
    EXPECT_EQ(platform::GetEntryKind(folder + "/test_base"), platform::EntryKind::File);
}

TEST(WriteFolder, StateFolderFollowsXdgStateHomeThenHome)
{
    const struct {
        const char* xdgStateHome;
        const char* home;
        const char* folder;
    } cases[] = {
        { "/s", "/h", "/s/kabloom" },
        { nullptr, "/h", "/h/.local/state/kabloom" },
        { "", "/h", "/h/.local/state/kabloom" },
        // a relative folder means nothing to a program started from anywhere
        { "state", "/h", "/h/.local/state/kabloom" },
        { nullptr, "h", "" },
        { nullptr, nullptr, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StateFolder(c.xdgStateHome, c.home), c.folder)
            << (c.xdgStateHome ? c.xdgStateHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// A game folder it may write to keeps the log and result.dat, whatever the state folder is; so does
// a missing one (and writing there fails, as it always did). That the user's folder takes them when
// the game's may not be written is played by the end-to-end test read_only_folder.
TEST(WriteFolder, IsTheGameFolderWhenItMayBeWrittenOrIsMissing)
{
    TempAppFolder folder;
    const std::string state = folder.PathOf("state");
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    EXPECT_EQ(GetWriteFolder(), folder.Path());
    EXPECT_EQ(MakeWriteFolder(), folder.Path());
    WriteLog("Game begin");
    EXPECT_EQ(folder.LogMessages().size(), 1u);

    platform::UseProgramPath(folder.PathOf("missing/kabloom"));
    EXPECT_EQ(GetWriteFolder(), folder.PathOf("missing"));
    WriteLog("lost");
    platform::UseProgramPath(folder.PathOf("kabloom"));
    EXPECT_FALSE(folder.Exists("state"));
    unsetenv("XDG_STATE_HOME");
}
