// Any bytes as a sound file: the loader refuses them or hands the mixer a sound it can play.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "platform/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzzsupport::AppFolder() + "/sound.wav";
    static const bool open = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string reason;
        return platform::OpenAudio(reason);
    }();
    if (!open)
        std::abort();
    fuzzsupport::WriteFile(path, data, size);
    std::string reason;
    const int sound = platform::LoadSound(path, reason);
    if (sound < 0) {
        if (reason.empty())
            std::abort();
        return 0;
    }
    platform::PlaySound(sound);
    if (platform::SoundStarts(sound) != 1)
        std::abort();
    platform::FreeSounds();
    return 0;
}
