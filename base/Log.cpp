/*
 * Finds the folder the game may write to and appends stamped lines to the log there. WriteLog asks
 * MakeWriteFolder, which relies on GetWriteFolder to choose between the program's folder and the
 * user's. Nothing is remembered between calls, so each line repeats the search; the only shared
 * state is the atomic line count.
 */
#include "base/Log.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/Files.h"

std::string GetAppFolder()
{
    const std::string path = platform::GetProgramPath();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash);
}

bool HasAppFolder()
{
    return !platform::GetProgramPath().empty();
}

std::string StateFolder(const char* xdgStateHome, const char* home)
{
    // A relative path counts as unset, so the choice falls through to home.
    if (xdgStateHome != nullptr && xdgStateHome[0] == '/')
        return std::string(xdgStateHome) + "/kabloom";
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/state/kabloom";
    return {};
}

std::string GetWriteFolder()
{
    const std::string own = GetAppFolder();
    if (!platform::IsReadOnlyFolder(own))
        return own;
    return StateFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::optional<std::string> MakeWriteFolder()
{
    const std::string folder = GetWriteFolder();
    if (folder == GetAppFolder())
        return folder;
    std::error_code error;
    // create_directories also returns false when the folder already exists; only false together
    // with an error is a failure.
    if (folder.empty() || (!std::filesystem::create_directories(folder, error) && error))
        return std::nullopt;
    return folder;
}

namespace {

std::atomic<uint64_t> g_linesWritten{ 0 };

}  // namespace

uint64_t LogLinesWritten()
{
    return g_linesWritten.load();
}

void WriteLog(const std::string& message)
{
    // Counted before the attempt, so a line that cannot be written still counts.
    ++g_linesWritten;
    try {
        const std::optional<std::string> folder = MakeWriteFolder();
        if (!folder)
            return;
        const std::string path = *folder + "/gamelog.txt";
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        char stamp[256];
        const size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S   ", &local);
        std::string line(stamp, length);
        line += message;
        line += "\r\n";
        platform::AppendToFile(path, line);
    } catch (...) {
        // the log never stops the game
    }
}
