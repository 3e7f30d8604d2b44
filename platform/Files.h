#pragma once

#include <string>
#include <vector>

namespace platform {

// What the game needs of the file system: where the program lies, appending a line to a file, and
// what a path or a folder holds.

// Full path of the running program file (from /proc/self/exe), or the path set for tests.
std::string GetProgramPath();
void UseProgramPath(const std::string& path);  // empty returns to the real path

// Appends the bytes with a single write to the end of the file, creating it when missing.
// Failures are silent, and a named pipe without a reader is one.
void AppendToFile(const std::string& path, const std::string& bytes);

// Writes the bytes as the whole content of the file, creating it when missing. Only a plain file is
// written: a path that names anything else (a named pipe, a folder, a device) is left alone, and
// nothing ever waits. Failures are silent.
void ReplaceFileContents(const std::string& path, const std::string& bytes);

// Whether the folder is there but may not be written to (its permissions, or a read-only file
// system); a missing folder is not.
bool IsReadOnlyFolder(const std::string& folder);

enum class EntryKind { Missing, File, Directory };
EntryKind GetEntryKind(const std::string& path);

// Why the path cannot be looked at, as errno tells it (ENOENT when nothing is there, ELOOP for a loop
// of links, EACCES for a folder on the way that may not be searched); 0 when it can.
int LookUpError(const std::string& path);

// Creates the file with the bytes, all or nothing: they are written to a new name beside it first, and
// that is linked to the path only when the whole was written. An entry of any kind at the path, a
// link to nowhere included, is never followed or replaced. `reason` says why it failed.
enum class NewFile { Written, ExistsAlready, Failed };
NewFile WriteNewFile(const std::string& path, const std::string& bytes, std::string& reason);

// Whether the path names a regular file. Only such a file is opened for reading: opening a named
// pipe waits for a writer, and a device may never end.
bool IsRegularFile(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isDirectory = false;
};
// Every entry of the folder, "." and ".." included, in the order the system lists them.
// A folder that cannot be listed gives an empty list.
std::vector<FolderEntry> ListFolder(const std::string& folder);

}  // namespace platform
