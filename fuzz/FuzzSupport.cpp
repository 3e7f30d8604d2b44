#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/Files.h"

namespace fuzzsupport {

namespace {

void Put(std::string& out, uint32_t value, int bytes)
{
    for (int b = 0; b < bytes; ++b)
        out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}

// Removed with everything in it when the process ends.
struct TempFolder {
    TempFolder()
    {
        path = (std::filesystem::temp_directory_path() / "kabloom-fuzz-XXXXXX").string();
        if (!mkdtemp(path.data()))
            throw std::runtime_error("mkdtemp failed");
        platform::UseProgramPath(path + "/kabloom");
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

}  // namespace

const std::string& AppFolder()
{
    static const TempFolder folder;
    return folder.path;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    WriteFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::string SolidBmp24(int32_t width, int32_t height, uint32_t colour)
{
    const uint32_t stride = (static_cast<uint32_t>(width) * 24 + 31) / 32 * 4;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    std::string out = "BM";
    Put(out, 14 + 40 + imageSize, 4);
    Put(out, 0, 4);
    Put(out, 14 + 40, 4);
    Put(out, 40, 4);
    Put(out, static_cast<uint32_t>(width), 4);
    Put(out, static_cast<uint32_t>(height), 4);
    Put(out, 1, 2);
    Put(out, 24, 2);
    for (int field = 0; field < 6; ++field)
        Put(out, 0, 4);
    for (int32_t y = 0; y < height; ++y) {
        std::string row;
        for (int32_t x = 0; x < width; ++x)
            Put(row, colour, 3);
        row.resize(stride, '\0');
        out += row;
    }
    return out;
}

}  // namespace fuzzsupport
