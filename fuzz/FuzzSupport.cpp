/*
 * Gives the fuzz targets a temporary folder of their own and helpers that write input files. The
 * first AppFolder call makes the folder and sets the program path; a write that fails aborts the
 * process.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/Files.h"
#include "tools/bmp/BmpWriter.h"

namespace fuzzsupport {

namespace {

// Removed with everything in it when the process ends.
struct TempFolder {
    TempFolder()
    {
        path = (std::filesystem::temp_directory_path() / "kabloom-fuzz-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so path names the real folder only after
        // this call.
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
    // Destroyed at normal exit, which removes the folder; std::abort runs no static destructors,
    // so the folder then stays.
    static const TempFolder folder;
    return folder.path;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    // An empty input skips fwrite and leaves an empty file.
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
    return EncodeBmp24(width, height, [colour](int32_t, int32_t) { return colour; });
}

}  // namespace fuzzsupport
