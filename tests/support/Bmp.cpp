#include "support/Bmp.h"

#include "tools/bmp/BmpWriter.h"

namespace testsupport {

std::string MakeBmp24(int32_t width, int32_t height, const std::function<uint32_t(int32_t x, int32_t y)>& colour)
{
    return EncodeBmp24(width, height, colour);
}

std::string MakeSolidBmp24(int32_t width, int32_t height, uint32_t colour)
{
    return MakeBmp24(width, height, [colour](int32_t, int32_t) { return colour; });
}

}  // namespace testsupport
