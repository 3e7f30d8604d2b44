/*
 * Reads and writes files through plain POSIX calls and answers questions about paths. WriteNewFile
 * builds its file under a temporary name from CreateTemporaryBeside, fills it with WriteAll and
 * links it into place, so the path gets the whole contents or nothing. AppendToFile and
 * ReplaceFileContents report no failure to the caller. The one shared state is the program path
 * that UseProgramPath sets for GetProgramPath.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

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
    // readlink adds no end mark and cuts a long path without a word, so a result that fills the
    // buffer may be incomplete and counts as failure.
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
    // O_APPEND puts the bytes at the end even when others write to the file; without O_NONBLOCK a
    // named pipe nobody reads would hang the caller here.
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

bool IsReadOnlyFolder(const std::string& folder)
{
    if (folder.empty() || access(folder.c_str(), W_OK) == 0)
        return false;
    // A missing folder gives ENOENT and so does not count as read-only.
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

EntryKind GetEntryKind(const std::string& path)
{
    struct stat info {};
    // Any failed lookup counts as missing, even one for lack of permission; LookUpError tells them
    // apart.
    if (stat(path.c_str(), &info) != 0)
        return EntryKind::Missing;
    return S_ISDIR(info.st_mode) ? EntryKind::Directory : EntryKind::File;
}

int LookUpError(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? 0 : errno;
}

namespace {

// A new file of our own beside the path, under a name nobody else uses; -1 with errno on failure.
int CreateTemporaryBeside(const std::string& path, std::string& temporary)
{
    const size_t slash = path.rfind('/') + 1;  // 0 when there is no slash
    for (int attempt = 0; attempt < 100; ++attempt) {
        // It lies in the same folder because a link cannot cross file systems. For "saves/a.txt"
        // and process 42 the first try is "saves/.a.txt.42.0".
        temporary = path.substr(0, slash) + "." + path.substr(slash) + "." + std::to_string(getpid()) + "." +
                    std::to_string(attempt);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// 0, or the errno of the first failure.
int WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes is treated as a full disk, or the loop might never end.
        if (written <= 0)
            return written < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(written);
    }
    // Synced before the caller links the file, so the path does not name contents still on their
    // way to disk.
    return fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

NewFile WriteNewFile(const std::string& path, const std::string& bytes, std::string& reason)
{
    std::string temporary;
    const int fd = CreateTemporaryBeside(path, temporary);
    if (fd < 0) {
        reason = std::strerror(errno);
        return NewFile::Failed;
    }
    int error = WriteAll(fd, bytes);
    if (close(fd) != 0 && error == 0)
        error = errno;
    // a link, unlike a rename, never replaces what is at the path, and follows no link found there
    if (error == 0 && link(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    // The temporary name goes on success and failure alike; once linked, the file lives on under
    // its real name. The error was saved before, as unlink may change errno.
    unlink(temporary.c_str());
    if (error == EEXIST)
        return NewFile::ExistsAlready;
    if (error != 0) {
        reason = std::strerror(error);
        return NewFile::Failed;
    }
    return NewFile::Written;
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
        // readdir gives the type of a link itself, and some file systems give none; both need a
        // stat, which follows a link to its folder.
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
