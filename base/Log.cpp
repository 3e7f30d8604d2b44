#include "base/Log.h"

#include <ctime>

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

void WriteLog(const std::string& message)
{
    try {
        const std::string path = GetAppFolder() + "/gamelog.txt";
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
