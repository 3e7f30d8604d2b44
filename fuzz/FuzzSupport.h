#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// A folder of its own for the fuzzing process, made on first use and used as the application folder:
// the program path points into it.
const std::string& AppFolder();

void WriteFile(const std::string& path, const uint8_t* data, size_t size);
void WriteFile(const std::string& path, const std::string& bytes);

// A 24-bit picture (40-byte header, rows bottom first) of one colour.
std::string SolidBmp24(int32_t width, int32_t height, uint32_t colour);

}  // namespace fuzzsupport
