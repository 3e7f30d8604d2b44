#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/Rules.h"

// Config.xml as the game uses it, read once at start-up into a plain value.

// How a square's picture lies: it covers its square and reaches leftCells squares to the left and
// topCells squares up; `picture` is the file name in Image/.
struct CellLook {
    int32_t rowCells = 0;
    int32_t columnCells = 0;
    int32_t leftCells = 0;
    int32_t topCells = 0;
    std::string picture;

    bool operator==(const CellLook&) const = default;
};

// The name of one sprite picture in Image/, or, when Config.xml does not give it, the log line that says
// why (written by the picture loader at the moment it loads that picture:
// "Player node path not find: <path>" or "Player node tag not find: <tag>").
struct PictureName {
    std::string file;
    std::string missingLine;

    bool Found() const { return missingLine.empty(); }
    bool operator==(const PictureName&) const = default;
};

struct Config {
    bool hasDocument = false;  // a document was made (it may be empty after a failed load): only then does a missing timing log its line
    PlayRules play;            // the timings (with their `missing` flags) and the cell rules
    // False when the catalogue could not be read (the game logs "GetMapCellInfo error" when it sets up
    // the map). The entries read before the one that failed are kept, and eatableCount covers them.
    bool cellsRead = false;
    std::vector<CellLook> looks;  // one for each entry of play.cells.cells, in the same order
    std::array<std::array<PictureName, 8>, 2> players;  // red, green; Up1 Up2 Down1 Down2 Left1 Left2 Right1 Right2
    std::array<PictureName, 5> bombs;                   // Start Act MStop RStop CStop
    PictureName panel;                                  // Config//ControlPanel @Bitmap

    bool operator==(const Config&) const = default;
};

// Reads <folder>/Config.xml once. Only what loading the document shows or logs is shown or logged here:
// the message boxes "Config.xml is not exist,please check it!" and "Init config rror!" (caption "Hint")
// and the line "Create XML COM error". The lines of what is missing (a timing's "GetStepInterval error"
// and the like at every new game, "GetMapCellInfo error", a picture's load failure, the picture-name
// lines) belong to the moment the game uses the value: it records what is missing, and the game writes
// the line then. Without a document every timing keeps its default silently, the catalogue is not read
// and no picture name is given (file and missing line both empty).
Config LoadConfig(const std::string& folder);
