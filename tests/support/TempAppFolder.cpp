/*
 * Gives a test its own directory and points the program path into it, so file helpers and program
 * work on the same files. Message boxes take another way: the hook set by QuietMessageBoxes
 * appends them to one process-wide list, which TakeMessageBoxes empties. The hook has to be
 * installed before a box is shown for it to be recorded.
 */
#include "support/TempAppFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Files.h"
#include "platform/Window.h"

namespace testsupport {

namespace {

std::vector<ShownMessageBox>& Shown()
{
    static std::vector<ShownMessageBox> shown;
    return shown;
}

}  // namespace

TempAppFolder::TempAppFolder()
{
    // mkdtemp replaces the six X's in place, so pattern holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kabloom-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    platform::UseProgramPath(m_path + "/kabloom");
    // Drops boxes left by an earlier test, as the list outlives each folder.
    TakeMessageBoxes();
}

TempAppFolder::~TempAppFolder()
{
    platform::UseProgramPath({});
    std::error_code ignored;
    // A test may have taken away the folder's permissions, and without them its entries can't be
    // removed. The error_code overloads keep the destructor from throwing on file system errors.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void TempAppFolder::Write(const std::string& relative, const std::string& bytes) const
{
    const std::filesystem::path path = PathOf(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempAppFolder::MakeFolder(const std::string& relative) const
{
    std::filesystem::create_directories(PathOf(relative));
}

std::string TempAppFolder::Read(const std::string& relative) const
{
    std::ifstream in(PathOf(relative), std::ios::binary);
    std::ostringstream bytes;
    // A missing file yields an empty string, so LogMessages then returns no messages.
    bytes << in.rdbuf();
    return bytes.str();
}

bool TempAppFolder::Exists(const std::string& relative) const
{
    return std::filesystem::exists(PathOf(relative));
}

std::vector<std::string> TempAppFolder::LogMessages() const
{
    const std::string log = Log();
    std::vector<std::string> messages;
    size_t start = 0;
    while (start < log.size()) {
        const size_t end = log.find("\r\n", start);
        const size_t stop = end == std::string::npos ? log.size() : end;
        const std::string line = log.substr(start, stop - start);
        // Lines shorter than the stamp are kept whole; one of exactly 22 bytes becomes an empty
        // message.
        messages.push_back(line.size() >= 22 ? line.substr(22) : line);
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return messages;
}

void TempAppFolder::ClearLog() const
{
    std::error_code ignored;
    std::filesystem::remove(PathOf("gamelog.txt"), ignored);
}

std::vector<ShownMessageBox> TakeMessageBoxes()
{
    return std::exchange(Shown(), {});
}

void QuietMessageBoxes::SetUp()
{
    platform::SetMessageBoxHook([](const std::string& text, const std::string& caption) {
        Shown().push_back({ text, caption });
    });
}

}  // namespace testsupport
