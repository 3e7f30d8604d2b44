#pragma once

#include <string>
#include <vector>

namespace platform {

// Full path of the running program file (from /proc/self/exe), or the path set for tests.
std::string GetProgramPath();
void UseProgramPath(const std::string& path);  // empty returns to the real path

// Appends the bytes with a single write to the end of the file, creating it when missing.
// Failures are silent.
void AppendToFile(const std::string& path, const std::string& bytes);

enum class EntryKind { Missing, File, Directory };
EntryKind GetEntryKind(const std::string& path);

struct FolderEntry {
    std::string name;
    bool isDirectory = false;
};
// Every entry of the folder, "." and ".." included, in the order the system lists them.
// A folder that cannot be listed gives an empty list.
std::vector<FolderEntry> ListFolder(const std::string& folder);

}  // namespace platform
