// Any bytes as a map file: the load succeeds, and the grid keeps its 13 rows of 15 squares.
#include <cstdlib>

#include "FuzzSupport.h"
#include "map/GameMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzzsupport::AppFolder() + "/fuzz.map";
    static GameMap map;  // one map for the whole run, as the game loads map after map into its one grid
    fuzzsupport::WriteFile(path, data, size);
    if (!map.LoadMap(path))
        std::abort();
    if (map.m_ppGrid.size() != static_cast<size_t>(map.m_nRows))
        std::abort();
    for (const auto& row : map.m_ppGrid)
        if (row.size() != static_cast<size_t>(map.m_nColumns))
            std::abort();
    return 0;
}
