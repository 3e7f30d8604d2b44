// Draws every picture of the game and writes them as 24-bit BMP files into the given Image folder.
//   kabloom_pictures IMAGE_FOLDER [--icons ICON_FOLDER] [--sheet SHEET.png]
// --icons writes the desktop icon in each size of the hicolor theme, as ICON_FOLDER/NxN/apps/kabloom.png.
// --sheet also writes all pictures side by side, twice their size, for looking at them.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Pictures.h"

namespace {

// Works in two passes: the first places the pictures in rows, left to right, and the second draws
// them, because the sheet's height is known only once the last row is filled.
bool WriteSheet(const std::vector<NamedPicture>& pictures, const std::string& path)
{
    constexpr int kScale = 2;
    constexpr int kGap = 8;
    constexpr int kRowWidth = 900;
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    struct Place {
        int x;
        int y;
    };
    std::vector<Place> places;
    for (const NamedPicture& picture : pictures) {
        const int width = picture.canvas.Width() * kScale;
        // Starts a new row when the picture and its gap no longer fit. With pictures 300 wide
        // after scaling, x goes 8, 316, 624, and 624 + 300 + 8 passes 900, so the third moves
        // down. The test on x keeps the first picture of a row from leaving an empty row above it.
        if (x + width + kGap > kRowWidth && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.push_back({ x, y });
        x += width + kGap;
        rowHeight = std::max(rowHeight, picture.canvas.Height() * kScale);
    }
    // y is still the top of the last row, so that row's height is added here.
    const int height = y + rowHeight + kGap;
    // a checker board shows what the game leaves transparent
    std::vector<uint32_t> sheet(static_cast<size_t>(kRowWidth) * static_cast<size_t>(height));
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < kRowWidth; ++px)
            sheet[static_cast<size_t>(py) * kRowWidth + static_cast<size_t>(px)] = ((px / 8 + py / 8) % 2) ? 0x5A4A6Au : 0x6A5A7Au;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Canvas& canvas = pictures[i].canvas;
        const std::vector<uint32_t> pixels = canvas.KeyedPixels();
        for (int py = 0; py < canvas.Height() * kScale; ++py)
            for (int px = 0; px < canvas.Width() * kScale; ++px) {
                // Dividing by kScale repeats each source pixel: sheet columns 6 and 7 both read
                // column 3.
                const uint32_t word = pixels[static_cast<size_t>(py / kScale) * static_cast<size_t>(canvas.Width()) + static_cast<size_t>(px / kScale)];
                // 0 is the colour key, so the checker board stays visible there.
                if (word != 0)
                    sheet[static_cast<size_t>(places[i].y + py) * kRowWidth + static_cast<size_t>(places[i].x + px)] = word;
            }
    }
    return WritePng(sheet, kRowWidth, height, path);
}

// Side lengths in pixels; each also names its folder, such as 16x16.
constexpr int kIconSizes[] = { 16, 22, 24, 32, 48, 64, 128, 256 };

// The path of the first icon that could not be written, or empty.
std::string WriteIcons(const std::filesystem::path& folder)
{
    for (const int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path apps = folder / name / "apps";
        std::error_code error;
        // The error is not looked at, because a folder that could not be made shows up as a failed
        // write just below. A folder that already exists is no error.
        std::filesystem::create_directories(apps, error);
        const std::string path = (apps / "kabloom.png").string();
        if (!WritePngWithAlpha(DrawDesktopIcon(size), path))
            return path;
    }
    return {};
}

}  // namespace

// Draws all pictures in memory before it touches the output folder, so a missing font leaves the
// old pictures in place. Returns 2 for wrong usage, 1 for a missing font or a failed write, and 0
// otherwise. A failed write stops the run, and files written before it stay.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s IMAGE_FOLDER [--icons ICON_FOLDER] [--sheet SHEET.png]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::string iconFolder;
    std::string sheetPath;
    // Options are read as a name and its value, in either order. An unknown name is passed over
    // together with its value, and a last name without a value is not read.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--icons") == 0)
            iconFolder = argv[i + 1];
        else if (std::strcmp(argv[i], "--sheet") == 0)
            sheetPath = argv[i + 1];
    }

    TextPainter text;
    if (!text.Ready()) {
        std::fprintf(stderr, "kabloom_pictures: the font WenQuanYi Micro Hei was not found\n");
        return 1;
    }
    std::vector<NamedPicture> pictures;
    AddGroundPictures(pictures);
    AddFirePictures(pictures);
    AddCharacterPictures(pictures);
    AddPanelPictures(pictures, text);

    // With an error code these calls report instead of throwing; a folder that cannot be used is
    // noticed when WriteBmp24 fails. The clearing must come before the writing, or it would delete
    // the new pictures. It looks only at the folder itself, not at folders inside it.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // pictures of earlier builds that are no longer drawn go
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".bmp")
            std::filesystem::remove(entry.path(), error);
    for (const NamedPicture& picture : pictures) {
        const std::filesystem::path file = folder / picture.name;
        // A picture's name may hold a folder of its own, which has to exist before the file can be
        // opened.
        std::filesystem::create_directories(file.parent_path(), error);
        const std::string path = file.string();
        if (!WriteBmp24(picture.canvas.KeyedPixels(), picture.canvas.Width(), picture.canvas.Height(), path)) {
            std::fprintf(stderr, "kabloom_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!iconFolder.empty()) {
        const std::string failed = WriteIcons(iconFolder);
        if (!failed.empty()) {
            std::fprintf(stderr, "kabloom_pictures: cannot write %s\n", failed.c_str());
            return 1;
        }
    }
    // An empty path means the option was not given, and the sheet is then not built at all.
    if (!sheetPath.empty() && !WriteSheet(pictures, sheetPath)) {
        std::fprintf(stderr, "kabloom_pictures: cannot write %s\n", sheetPath.c_str());
        return 1;
    }
    return 0;
}
