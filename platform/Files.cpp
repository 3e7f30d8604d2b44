#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace platform {

namespace {

std::string& ProgramPathOverride()
{
    static std::string path;
    return path;
}

}  // namespace

std::string GetProgramPath()
{
    if (!ProgramPathOverride().empty())
        return ProgramPathOverride();
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return {};
    return std::string(buffer, static_cast<size_t>(length));
}

void UseProgramPath(const std::string& path)
{
    ProgramPathOverride() = path;
}

void AppendToFile(const std::string& path, const std::string& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return;
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    (void)written;  // a short write goes unnoticed, like any other log failure
    close(fd);
}

void ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    // Opened without waiting and looked at before anything is cut: a named pipe or a device keeps
    // whatever it holds.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(fd, 0) == 0) {
        size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t step = write(fd, bytes.data() + written, bytes.size() - written);
            if (step <= 0)
                break;
            written += static_cast<size_t>(step);
        }
    }
    close(fd);
}

EntryKind GetEntryKind(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return EntryKind::Missing;
    return S_ISDIR(info.st_mode) ? EntryKind::Directory : EntryKind::File;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<FolderEntry> ListFolder(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return entries;
    while (const dirent* entry = readdir(dir)) {
        FolderEntry item;
        item.name = entry->d_name;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
            item.isDirectory = GetEntryKind(folder + "/" + item.name) == EntryKind::Directory;
        else
            item.isDirectory = entry->d_type == DT_DIR;
        entries.push_back(std::move(item));
    }
    closedir(dir);
    return entries;
}

}  // namespace platform
