#pragma once

#include <optional>
#include <string>
#include <vector>

// The maps a new game chooses from.
class MapShelf {
public:
    // The names of the map files, in the order the shelf holds them; nothing when the shelf cannot be
    // listed (its folder holds a folder).
    virtual std::optional<std::vector<std::string>> List() = 0;
    // The text of the map file (its first kMapTextLimit bytes are enough), or nothing when it cannot
    // be read.
    virtual std::optional<std::string> Read(const std::string& name) = 0;

protected:
    ~MapShelf() = default;
};
