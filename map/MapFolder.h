#pragma once

#include <optional>
#include <string>
#include <vector>

#include "map/MapShelf.h"

// The map files of a folder: every file whose name does not begin with '.', in the order the system
// lists them. A folder in it makes the list fail; a folder that cannot be listed holds no map. Only a
// plain file is read, and no further than a map file can reach.
class MapFolder : public MapShelf {
public:
    explicit MapFolder(std::string folder) : m_folder(std::move(folder)) {}

    std::optional<std::vector<std::string>> List() override;
    std::optional<std::string> Read(const std::string& name) override;

private:
    std::string m_folder;
};
