// Any bytes as a packet from the other game: the reading never fails badly, and a packet it takes is
// written back as the very same bytes.
#include <cstdlib>
#include <string_view>

#include "net/Wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const net::ReadResult read = net::Read(bytes);
    if (!read.packet) {
        if (read.error.empty())
            std::abort();
        return 0;
    }
    if (net::Encode(*read.packet) != bytes)
        std::abort();
    return 0;
}
