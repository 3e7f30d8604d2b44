// Reads screenshots taken with `xwd -root` and answers questions about their pixels:
//   xwd_probe pixel FILE X Y                      prints the pixel as RRGGBB
//   xwd_probe count FILE X0 Y0 X1 Y1 RRGGBB       prints how many pixels of the rectangle have the colour
//   xwd_probe diff FILE1 FILE2 X0 Y0 X1 Y1        prints how many pixels of the rectangle differ
//   xwd_probe picture FILE BMP X Y                prints how many pixels of the 24-bit BMP picture, laid
//                                                 with its top left corner at (X, Y), differ from the
//                                                 screenshot (only its part on the screen is compared)
// Rectangles are left, top, right, bottom with right and bottom exclusive.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Both loaders fill this with rows from the top down and no padding between them, whatever the
// file's own layout, so pixels from either kind of file can be compared directly.
struct Screenshot {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB

    // Does not check its arguments: callers first pass the rectangle through CheckInside or test
    // the position themselves.
    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// The cast to uint8_t keeps bytes from 0x80 up from being sign-extended where char is signed,
// which would set the bits above them.
uint32_t BigEndianWord(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
    return value;
}

// Counts the zero bits below a colour mask: 0xFF00 gives 8. An empty mask gives 0 instead of
// looping for ever.
int32_t ShiftOf(uint32_t mask)
{
    int32_t shift = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Does not return, so the checks in the loaders and in CheckInside act as guards for the code
// after them. The message goes to stderr, which leaves stdout for the answer.
[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "xwd_probe: %s\n", why.c_str());
    std::exit(2);
}

// Version 7 files of 32 bits per pixel in either byte order, as Xvfb's 24-bit screens give.
Screenshot Load(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Fail(std::string("cannot open ") + path);
    const std::string bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    // The fixed part of the header is 25 words of 4 bytes, so all the fields read below lie within
    // these 100 bytes.
    if (bytes.size() < 100)
        Fail("too short for a screenshot");
    const uint32_t headerSize = BigEndianWord(bytes, 0);
    const uint32_t version = BigEndianWord(bytes, 4);
    const uint32_t width = BigEndianWord(bytes, 16);
    const uint32_t height = BigEndianWord(bytes, 20);
    const uint32_t byteOrder = BigEndianWord(bytes, 28);
    const uint32_t bitsPerPixel = BigEndianWord(bytes, 44);
    const uint32_t bytesPerLine = BigEndianWord(bytes, 48);
    const uint32_t redMask = BigEndianWord(bytes, 56);
    const uint32_t greenMask = BigEndianWord(bytes, 60);
    const uint32_t blueMask = BigEndianWord(bytes, 64);
    const uint32_t colours = BigEndianWord(bytes, 76);
    // The upper limit also keeps width * 4 and the size sums below from overflowing.
    if (version != 7 || bitsPerPixel != 32 || width == 0 || height == 0 || width > 16384 || height > 16384)
        Fail("not a 32-bit version 7 screenshot");
    // The header's size includes the window name that follows its fixed part, and then comes a
    // colour map of 12 bytes an entry. With a header of 107 bytes and 256 colours the pixels start
    // at 107 + 3072 = 3179.
    const size_t start = static_cast<size_t>(headerSize) + static_cast<size_t>(colours) * 12;
    // A line may be longer than its pixels because of padding, so rows are stepped by bytesPerLine
    // and not by width * 4.
    if (bytesPerLine < width * 4 || bytes.size() < start + static_cast<size_t>(bytesPerLine) * height)
        Fail("pixels missing");

    Screenshot shot;
    shot.width = static_cast<int32_t>(width);
    shot.height = static_cast<int32_t>(height);
    shot.pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = start + static_cast<size_t>(y) * bytesPerLine + static_cast<size_t>(x) * 4;
            uint32_t word = 0;
            for (size_t i = 0; i < 4; ++i) {
                const uint32_t byte = static_cast<uint8_t>(bytes[at + i]);
                // Byte order 0 puts the lowest byte first: 33 22 11 00 becomes 0x00112233, as 00
                // 11 22 33 does in the other order. The header words are big-endian in both cases.
                word |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (3 - i));
            }
            // Bits outside the three masks, such as the unused fourth byte, are dropped here, so
            // they cannot make equal colours compare as different. Packing them as 0x00RRGGBB
            // relies on masks of eight bits each.
            const uint32_t red = (word & redMask) >> ShiftOf(redMask);
            const uint32_t green = (word & greenMask) >> ShiftOf(greenMask);
            const uint32_t blue = (word & blueMask) >> ShiftOf(blueMask);
            shot.pixels[static_cast<size_t>(y) * width + x] = (red << 16) | (green << 8) | blue;
        }
    }
    return shot;
}

uint32_t LittleEndianWord(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
    return value;
}

// An uncompressed 24-bit BMP file, as our pictures are.
Screenshot LoadBmp(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Fail(std::string("cannot open ") + path);
    const std::string bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    // 54 bytes are the 14-byte file header and the 40-byte information header, which hold the
    // fields read below.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0)
        Fail("not a BMP picture");
    const uint32_t start = LittleEndianWord(bytes, 10);
    const auto width = static_cast<int32_t>(LittleEndianWord(bytes, 18));
    const auto height = static_cast<int32_t>(LittleEndianWord(bytes, 22));
    const uint32_t bitsAndPlanes = LittleEndianWord(bytes, 26);
    const int32_t rows = height < 0 ? -height : height;
    // The word at offset 26 holds two 16-bit fields, the plane count (1) in its low half and the
    // bits per pixel (24) in its high half. The word at 30 is the compression, 0 for none.
    if (bitsAndPlanes != (24u << 16 | 1u) || LittleEndianWord(bytes, 30) != 0 || width <= 0 || width > 16384 || rows == 0 || rows > 16384)
        Fail("not an uncompressed 24-bit BMP picture");
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16,
    // while 4 pixels take 12 and need no padding.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    if (bytes.size() < start + stride * static_cast<size_t>(rows))
        Fail("pixels missing");
    Screenshot picture;
    picture.width = width;
    picture.height = rows;
    picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(rows));
    for (int32_t y = 0; y < rows; ++y) {
        // A positive height means the bottom row is stored first, so with 10 rows the top one is
        // read from stored row 9. A negative height means the rows are already stored from the top
        // down.
        const size_t row = start + stride * static_cast<size_t>(height < 0 ? y : rows - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = row + static_cast<size_t>(x) * 3;
            const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])); };
            // The file stores blue, green, red, so the third byte becomes the high one, to match
            // the order Load produces.
            picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = byte(2) << 16 | byte(1) << 8 | byte(0);
        }
    }
    return picture;
}

// Text that does not begin with a number gives 0, and anything after the digits is ignored.
int32_t Number(const char* text)
{
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// Empty and reversed rectangles are refused too, so a printed count of 0 means that no pixel
// matched and not that none was looked at.
void CheckInside(const Screenshot& shot, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (x0 < 0 || y0 < 0 || x1 > shot.width || y1 > shot.height || x0 >= x1 || y0 >= y1)
        Fail("rectangle outside the screenshot");
}

}  // namespace

// Each command needs its exact number of arguments; anything else falls through to the usage text
// and status 2. The answer is on stdout and the status is 0 even when pixels differ, so scripts
// must read the number.
int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "pixel" && argc == 5) {
        const Screenshot shot = Load(argv[2]);
        const int32_t x = Number(argv[3]);
        const int32_t y = Number(argv[4]);
        // A pixel is checked as a rectangle of one by one: on a screen 640 wide, x = 639 passes
        // and x = 640 fails.
        CheckInside(shot, x, y, x + 1, y + 1);
        std::printf("%06X\n", shot.At(x, y));
        return 0;
    }
    if (command == "count" && argc == 8) {
        const Screenshot shot = Load(argv[2]);
        const int32_t x0 = Number(argv[3]), y0 = Number(argv[4]), x1 = Number(argv[5]), y1 = Number(argv[6]);
        // Read as hexadecimal, so FF8000 becomes 0x00FF8000, the form in which the pixels are
        // kept.
        const uint32_t colour = static_cast<uint32_t>(std::strtoul(argv[7], nullptr, 16));
        CheckInside(shot, x0, y0, x1, y1);
        long count = 0;
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x)
                count += shot.At(x, y) == colour ? 1 : 0;
        }
        std::printf("%ld\n", count);
        return 0;
    }
    if (command == "diff" && argc == 8) {
        const Screenshot first = Load(argv[2]);
        const Screenshot second = Load(argv[3]);
        const int32_t x0 = Number(argv[4]), y0 = Number(argv[5]), x1 = Number(argv[6]), y1 = Number(argv[7]);
        CheckInside(first, x0, y0, x1, y1);
        // The two screenshots may differ in size as long as the rectangle lies within both.
        CheckInside(second, x0, y0, x1, y1);
        long count = 0;
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x)
                count += first.At(x, y) != second.At(x, y) ? 1 : 0;
        }
        std::printf("%ld\n", count);
        return 0;
    }
    if (command == "picture" && argc == 6) {
        const Screenshot shot = Load(argv[2]);
        const Screenshot picture = LoadBmp(argv[3]);
        const int32_t left = Number(argv[4]), top = Number(argv[5]);
        long count = 0;
        for (int32_t y = 0; y < picture.height; ++y) {
            for (int32_t x = 0; x < picture.width; ++x) {
                // The position is tested before At is called, since the corner may be negative or
                // the picture may reach past an edge. With left = -10 the first ten columns are
                // skipped, and a picture wholly off the screen gives 0.
                const bool onScreen = left + x >= 0 && left + x < shot.width && top + y >= 0 && top + y < shot.height;
                count += onScreen && shot.At(left + x, top + y) != picture.At(x, y) ? 1 : 0;
            }
        }
        std::printf("%ld\n", count);
        return 0;
    }
    std::fprintf(stderr, "usage: xwd_probe pixel FILE X Y | count FILE X0 Y0 X1 Y1 RRGGBB | diff FILE1 FILE2 X0 Y0 X1 Y1 |"
                         " picture FILE BMP X Y\n");
    return 2;
}
