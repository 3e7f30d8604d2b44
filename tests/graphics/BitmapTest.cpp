/*
 * Builds BMP files in memory, sound ones and damaged ones, and checks what Bitmap::Load makes of
 * them. A BmpFile describes the headers and rows, Build turns it into bytes, and the tests write
 * those to a temporary folder and load them from there. Since each row is filled with a value of
 * its own, the tests can tell where the rows were found and in which order the loader left them.
 * Failed loads are checked too, for the state they leave behind.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "graphics/Bitmap.h"
#include "support/TempAppFolder.h"
#include "tools/bmp/BmpWriter.h"

namespace {

using testsupport::TempAppFolder;

constexpr auto Put16 = PutLittleEndian16;
constexpr auto Put32 = PutLittleEndian32;

// A BMP file as its headers describe it. Picture row y is filled with the byte RowByte(y), stored
// bottom row first unless the height is negative; `table` bytes of colour table or masks follow the
// header. The claimed size is the real size plus `sizeClaimedExtra`; `cutTo` cuts the file short (and
// the claimed size with it).
struct BmpFile {
    uint32_t headerSize = 40;
    int32_t width = 4;
    int32_t height = 3;
    uint32_t bitCount = 24;
    uint32_t compression = 0;
    // Zero stands for the full table at 8 bits: 256 entries of 4 bytes, so the rows start at 40 +
    // 1024 = 1064. A count of 0xFFFFFFFF asks for more table bytes than 32 bits can hold and must
    // fail, not wrap round to a small size.
    uint32_t colourCount = 0;
    size_t tableBytes = 0;
    // Has to be set along with width and bitCount, as Build does not derive it. Rows are padded to
    // a multiple of 4 bytes: 30 pixels of 24 bits take 90 bytes and are stored as 92.
    size_t rowBytes = 12;  // stored bytes per row
    int32_t rowsWritten = -1;  // all rows unless set
    const char* magic = "BM";
    int64_t sizeClaimedExtra = 0;
    // Counts from the start of the file, its 14-byte file header included. The default file has 14
    // + 40 + 36 = 90 bytes, so a cut to 89 takes one byte off the last stored row.
    size_t cutTo = SIZE_MAX;
};

// Three-row pictures hold 0x40 to 0x42, so the 0x7F filler of a colour table cannot be taken for
// one of their rows. Values repeat only after 256 rows.
uint8_t RowByte(int32_t y)
{
    return static_cast<uint8_t>(0x40 + y);
}

std::string Build(const BmpFile& f)
{
    std::string header;
    // The 12-byte core header has 16-bit sizes and ends after the bit count, without compression
    // or colour count.
    if (f.headerSize == 12) {
        Put32(header, 12);
        Put16(header, static_cast<uint32_t>(f.width));
        Put16(header, static_cast<uint32_t>(f.height));
        Put16(header, 1);
        Put16(header, f.bitCount);
    } else {
        Put32(header, f.headerSize);
        Put32(header, static_cast<uint32_t>(f.width));
        Put32(header, static_cast<uint32_t>(f.height));
        Put16(header, 1);
        Put16(header, f.bitCount);
        Put32(header, f.compression);
        // The size of the picture data stays 0 for compressed rows as well, so loading them cannot
        // depend on this field.
        Put32(header, 0);
        Put32(header, 2835);
        Put32(header, 2835);
        Put32(header, f.colourCount);
        Put32(header, 0);
        // The fields above fill exactly 40 bytes. Longer headers, such as the 108 and 124 byte
        // ones, get zeros for the rest.
        header.resize(f.headerSize, '\0');
    }
    header.append(f.tableBytes, '\x7F');
    // A height of INT_MIN cannot be negated without overflow, so a case with that height has to
    // set rowsWritten.
    const int32_t rows = f.rowsWritten >= 0 ? f.rowsWritten : (f.height < 0 ? -f.height : f.height);
    for (int32_t stored = 0; stored < rows; ++stored) {
        // With three rows and a positive height the stored order is y = 2, 1, 0; with a negative
        // height it is 0, 1, 2.
        const int32_t y = f.height < 0 ? stored : rows - 1 - stored;
        header.append(f.rowBytes, static_cast<char>(RowByte(y)));
    }
    std::string file = f.magic;
    const size_t realSize = std::min(14 + header.size(), f.cutTo);
    // Added up in 64 bits so that a negative extra works: 90 - 16 claims 74 bytes. The loader then
    // takes 74 after the file header, two short of the 76 that header and rows need.
    Put32(file, static_cast<uint32_t>(static_cast<int64_t>(realSize) + f.sizeClaimedExtra));
    Put32(file, 0);
    Put32(file, 0);  // the offset of the rows, which the loader does not need
    file += header;
    file.resize(realSize);
    return file;
}

struct DibCase {
    const char* name;
    BmpFile file;
    bool loads;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    // Counted without the 14-byte file header, which fileData does not hold: a 40-byte header and
    // 64 bytes of table give 104.
    size_t rowsOffset = 0;     // rows - fileData when loaded
    bool topRowFirst = true;   // whether row 0 at rows is the picture's top row
};

class DibLoad : public testing::TestWithParam<DibCase> {};

TEST_P(DibLoad, ReadsHeadersAndRows)
{
    const DibCase& c = GetParam();
    TempAppFolder folder;
    const std::string bytes = Build(c.file);
    folder.Write("picture.bmp", bytes);
    Bitmap dib;
    ASSERT_EQ(dib.Load(folder.PathOf("picture.bmp")), c.loads);
    // A case without a size skips this check. Some failing cases do give one: with 15 bits per
    // pixel the load fails, yet the size and bit count read from the header stay visible.
    if (c.width || c.height) {
        EXPECT_EQ(dib.width, c.width);
        EXPECT_EQ(dib.height, c.height);
        EXPECT_EQ(dib.bitCount, static_cast<int32_t>(c.file.bitCount));
    }
    if (!c.loads) {
        EXPECT_EQ(dib.rows, nullptr);  // nothing for the surface loaders to convert
        return;
    }
    // The claimed size counts the file header too, so here the end of the file is what limits the
    // read: 90 bytes claimed, 76 left to read.
    EXPECT_EQ(dib.dataSize, bytes.size() - 14);
    EXPECT_EQ(dib.stride, c.stride);
    ASSERT_NE(dib.rows, nullptr);
    // Rows begin right after header and table even when the loader has turned them over, so a
    // bottom-up picture is reordered within the buffer and keeps a positive stride.
    EXPECT_EQ(static_cast<size_t>(dib.rows - dib.fileData.get()), c.rowsOffset);
    // The buffer may be smaller than height times stride: the short RLE8 case holds 4 of 12 bytes,
    // and the loop below would read past its end.
    if (c.file.rowsWritten >= 0)
        return;  // rows that were never stored are not looked at
    for (int32_t i = 0; i < dib.height; ++i) {
        const int32_t y = c.topRowFirst ? i : dib.height - 1 - i;
        const uint8_t* row = dib.rows + static_cast<ptrdiff_t>(i) * dib.stride;
        // Runs over the whole stride, so the padding must move with its row. With a stride of 0,
        // as for the embedded PNG, there is nothing to compare.
        for (int32_t b = 0; b < dib.stride; ++b)
            ASSERT_EQ(row[b], RowByte(y)) << "row " << i << " byte " << b;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, DibLoad, testing::Values(
    DibCase { "Bottom_up_24_bits", { .width = 40, .height = 80, .rowBytes = 120 }, true, 40, 80, 120, 40 },
    DibCase { "Row_of_30_pixels_padded_to_92_bytes", { .width = 30, .rowBytes = 92 }, true, 30, 3, 92, 40 },
    DibCase { "Top_down_rows_keep_their_order", { .height = -3 }, true, 4, 3, 12, 40 },
    DibCase { "Colour_table_of_16_on_24_bits", { .colourCount = 16, .tableBytes = 64 }, true, 4, 3, 12, 104 },
    DibCase { "V4_header", { .headerSize = 108 }, true, 4, 3, 12, 108 },
    DibCase { "V5_header", { .headerSize = 124 }, true, 4, 3, 12, 124 },
    DibCase { "Core_header", { .headerSize = 12 }, true, 4, 3, 12, 12 },
    DibCase { "Core_header_8_bits_with_triples", { .headerSize = 12, .bitCount = 8, .tableBytes = 768, .rowBytes = 4 },
              true, 4, 3, 4, 780 },
    DibCase { "Eight_bits_with_the_full_table", { .bitCount = 8, .tableBytes = 1024, .rowBytes = 4 }, true, 4, 3, 4, 1064 },
    DibCase { "Bit_fields_masks_skipped", { .bitCount = 32, .compression = 3, .tableBytes = 12, .rowBytes = 16 },
              true, 4, 3, 16, 52 },
    DibCase { "Four_bits_stay_bottom_up", { .width = 9, .bitCount = 4, .tableBytes = 64, .rowBytes = 8 },
              true, 9, 3, 8, 104, false },
    DibCase { "Compressed_rows_stay_as_stored", { .bitCount = 8, .compression = 1, .colourCount = 2, .tableBytes = 8,
              .rowBytes = 4 }, true, 4, 3, 4, 48, false },
    DibCase { "No_bits_with_png", { .bitCount = 0, .compression = 5, .tableBytes = 4, .rowBytes = 0 }, true, 4, 3, 0, 44 },
    DibCase { "Claimed_size_cuts_the_rows", { .sizeClaimedExtra = -16 }, false, 4, 3 },
    DibCase { "Wrong_magic", { .magic = "MB" }, false },
    DibCase { "Claimed_size_one_byte_too_long", { .sizeClaimedExtra = 1 }, false },
    DibCase { "Header_of_56_bytes", { .headerSize = 56 }, false },
    DibCase { "Fifteen_bits", { .bitCount = 15 }, false, 4, 3 },
    DibCase { "Sixty_four_bits", { .bitCount = 64, .rowBytes = 32 }, false, 4, 3 },
    DibCase { "No_bits_uncompressed", { .bitCount = 0, .rowBytes = 0 }, false, 4, 3 },
    DibCase { "Shorter_than_the_file_header", { .cutTo = 10 }, false },
    DibCase { "Shorter_than_the_info_header", { .cutTo = 14 + 30 }, false },
    // 30 bytes claimed in all, so 30 read after the file header, while the file runs on: the info header
    // is not read past them
    DibCase { "Claimed_size_shorter_than_the_info_header", { .sizeClaimedExtra = 30 - (14 + 40 + 36) }, false },
    DibCase { "V5_header_cut_short", { .headerSize = 124, .rowBytes = 0, .cutTo = 14 + 100 }, false },
    DibCase { "Colour_table_cut_short", { .bitCount = 8, .tableBytes = 1000, .rowsWritten = 0 }, false },
    DibCase { "Last_row_one_byte_short", { .cutTo = 14 + 40 + 35 }, false, 4, 3 },
    DibCase { "Top_down_24_bits_cut_short", { .height = -3, .rowsWritten = 2 }, false, 4, 3 },
    DibCase { "Bottom_up_8_bits_cut_short", { .bitCount = 8, .tableBytes = 1024, .rowBytes = 4, .rowsWritten = 2 },
              false, 4, 3 },
    DibCase { "Rle8_shorter_than_its_rows", { .bitCount = 8, .compression = 1, .colourCount = 2, .tableBytes = 8,
              .rowBytes = 4, .rowsWritten = 1 }, true, 4, 3, 4, 48 },
    DibCase { "Rle4_shorter_than_its_rows", { .width = 9, .bitCount = 4, .compression = 2, .tableBytes = 64,
              .rowBytes = 2, .rowsWritten = 1 }, true, 9, 3, 8, 104 },
    DibCase { "Top_down_8_bits_keep_short_rows", { .height = -3, .bitCount = 8, .tableBytes = 1024, .rowBytes = 4,
              .rowsWritten = 1 }, true, 4, 3, 4, 1064 },
    DibCase { "Four_bits_keep_short_rows", { .width = 9, .bitCount = 4, .tableBytes = 64, .rowBytes = 8,
              .rowsWritten = 0 }, true, 9, 3, 8, 104 },
    DibCase { "Colour_count_beyond_any_file", { .colourCount = 0xFFFFFFFF }, false },
    DibCase { "Huge_width", { .width = INT_MAX, .bitCount = 32, .rowsWritten = 1 }, false },
    DibCase { "Negative_width", { .width = -4 }, false },
    DibCase { "Lowest_height", { .height = INT_MIN, .rowsWritten = 1 }, false },
    DibCase { "Rows_beyond_the_file", { .width = 100000, .height = 100000, .rowsWritten = 1 }, false }),
    [](const testing::TestParamInfo<DibCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST(DibLoadFile, MissingFileFolderOrNoPathFails)
{
    TempAppFolder folder;
    folder.MakeFolder("Image");
    Bitmap dib;
    EXPECT_FALSE(dib.Load(""));
    EXPECT_FALSE(dib.Load(folder.PathOf("none.bmp")));
    EXPECT_FALSE(dib.Load(folder.PathOf("Image/")));
    EXPECT_EQ(dib.width, 0);
    EXPECT_EQ(dib.height, 0);
    // One bit per pixel is what a Bitmap reports while it holds no picture, not zero.
    EXPECT_EQ(dib.bitCount, 1);
    EXPECT_EQ(dib.stride, 0);
    EXPECT_EQ(dib.rows, nullptr);
}

TEST(DibLoadFile, ClaimedSizeIsWhatIsReadAfterTheFileHeader)
{
    TempAppFolder folder;
    std::string bytes = Build({});
    const size_t claimedSize = bytes.size();
    // The file now has 176 bytes after its file header but claims 90, so 90 are read: the 76 of
    // header and rows and the first 14 of these extra ones.
    bytes.append(100, '\x01');
    folder.Write("picture.bmp", bytes);
    Bitmap dib;
    ASSERT_TRUE(dib.Load(folder.PathOf("picture.bmp")));
    EXPECT_EQ(dib.dataSize, claimedSize);
}

TEST(DibLoadFile, ANewLoadReplacesThePicture)
{
    TempAppFolder folder;
    folder.Write("small.bmp", Build({}));
    // An unknown header size is refused before width and height are taken over, so the zeros below
    // show that the first picture's values were cleared.
    folder.Write("broken.bmp", Build({ .headerSize = 56 }));
    Bitmap dib;
    ASSERT_TRUE(dib.Load(folder.PathOf("small.bmp")));
    EXPECT_FALSE(dib.Load(folder.PathOf("broken.bmp")));
    EXPECT_EQ(dib.rows, nullptr);  // never left pointing into the buffer that was freed
    EXPECT_EQ(dib.bitCount, 1);     // nor describing the picture that was there
    EXPECT_EQ(dib.width, 0);
    EXPECT_EQ(dib.height, 0);
    EXPECT_EQ(dib.stride, 0);
}

}  // namespace
