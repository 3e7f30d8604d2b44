// Any bytes as a replay file: the reading never fails badly, a file it takes is written back as the
// very same bytes (one of an older version as the same recording in the current version), and
// replaying a short one never fails badly either.
#include <cstdlib>
#include <string>
#include <string_view>

#include "play/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DecodeResult decoded = Decode(bytes);
    if (!decoded.recording) {
        if (decoded.error.empty())
            std::abort();
        return 0;
    }
    const std::string written = Encode(*decoded.recording);
    if (decoded.recording->version == Recording::kVersion) {
        if (written != bytes)
            std::abort();
    } else {
        DecodeResult again = Decode(written);
        if (!again.recording)
            std::abort();
        again.recording->version = decoded.recording->version;
        if (!(*again.recording == *decoded.recording))
            std::abort();
    }
    if (decoded.recording->frames.size() <= 256)
        (void)Verify(*decoded.recording);
    return 0;
}
