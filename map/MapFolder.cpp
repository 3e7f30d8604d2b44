/*
 * Lists a folder's map files by name and reads the start of one as raw bytes for the map parser.
 */
#include "map/MapFolder.h"

#include <fstream>

#include "map/MapText.h"
#include "platform/Files.h"

std::optional<std::vector<std::string>> MapFolder::List()
{
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : platform::ListFolder(m_folder)) {
        // Tested before the folder check, so a folder with a leading dot does not fail the list.
        if (entry.name.empty() || entry.name.front() == '.')
            continue;
        if (entry.isDirectory)
            return std::nullopt;
        names.push_back(entry.name);
    }
    return names;
}

std::optional<std::string> MapFolder::Read(const std::string& name)
{
    const std::string path = m_folder + "/" + name;
    std::ifstream file;
    if (platform::IsRegularFile(path))
        file.open(path, std::ios::binary);
    if (!file.is_open())
        return std::nullopt;
    std::string text(kMapTextLimit, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file ends the read early, and gcount gives the bytes that really came.
    text.resize(static_cast<size_t>(file.gcount()));
    return text;
}
