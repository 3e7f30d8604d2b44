#pragma once

#include <cstdint>
#include <string>

#include "support/TempAppFolder.h"

namespace testsupport {

// Small game data for tests: every picture a solid colour of its own, so a pixel of the back buffer
// tells what was drawn there.
namespace colours {
constexpr uint32_t Background = 0x102030;  // cell 0, passable, eatable ("bg")
constexpr uint32_t Wall = 0x404040;        // cell 1, neither passable nor destructible
constexpr uint32_t Block = 0x806020;       // cell 2, destructible
constexpr uint32_t MoreBomb = 0x00C0C0;    // cell 101, passable, eatable, "morebomb"
constexpr uint32_t BiggerPower = 0xC000C0; // cell 102, passable, eatable, "biggerpower"
constexpr uint32_t BombStart = 0x202080;
constexpr uint32_t BombAct = 0x2020F0;
constexpr uint32_t BombMStop = 0xF0F000;
constexpr uint32_t BombRStop = 0xF08000;
constexpr uint32_t BombCStop = 0x808000;
constexpr uint32_t Panel = 0x306030;
// Player pictures: red set 0xE0000n, green set 0x00E00n, n the picture (Up1 0 … Right2 7).
constexpr uint32_t RedPicture(int picture) { return 0xE00000u + static_cast<uint32_t>(picture); }
constexpr uint32_t GreenPicture(int picture) { return 0x00E000u + static_cast<uint32_t>(picture); }
}  // namespace colours

struct Timings {
    int32_t stepInterval = 500;
    int32_t bombInterval = 2500;
    int32_t bombChangeInterval = 500;
    int32_t bombPowerInterval = 200;
};

// An open field of background squares: 14 lines, background index 0.
std::string OpenFieldMap();

// The Config.xml of the test data, with the timings given.
std::string TestConfigXml(const Timings& timings = {});

// Writes Config.xml, all pictures into Image/, a short tone for every sound into Sound/ and, unless
// `mapText` is empty, map/only.map.
void WriteGameData(const TempAppFolder& folder, const Timings& timings = {},
                   const std::string& mapText = OpenFieldMap());

}  // namespace testsupport
