#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "config/CellType.h"
#include "platform/XmlDocument.h"

// Holds Config.xml, loaded once at start-up, and answers every question about it with a fresh query.
class GameConfig {
public:
    bool Init();
    void Free();
    std::shared_ptr<platform::XmlDocument> GetDocument() const;

    int32_t GetStepInterval() const;
    int32_t GetBombInterval() const;
    int32_t GetBombChangeInterval() const;
    int32_t GetBombPowerInterval() const;

    // Reads the cell catalogue under Config/Map/Cells and loads each cell type's picture.
    bool GetMapCellInfo(std::vector<CellType>& catalogue, int32_t& eatableCount) const;

private:
    int32_t GetTiming(const char* location, int32_t fallback, const char* errorLine) const;

    std::shared_ptr<platform::XmlDocument> m_pXmlDoc;
};

// The one configuration of the process.
GameConfig& TheConfig();
// Replaces it with a freshly constructed one (tests start every case from a new configuration).
void RenewConfig();
