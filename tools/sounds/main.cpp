// Makes every sound of the game and writes them as 16-bit WAV files into the given Sound folder.
//   kabloom_sounds SOUND_FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Sounds.h"
#include "tools/wav/WavWriter.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SOUND_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<NamedSound> sounds;
    AddPlaySounds(sounds);
    AddPhraseSounds(sounds);

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // sounds of earlier builds that are no longer made go
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".wav")
            std::filesystem::remove(entry.path(), error);
    for (const NamedSound& named : sounds) {
        const std::filesystem::path path = folder / named.name;
        if (!WriteFile(path, EncodeWav16(named.sound.Samples(), kSoundRate))) {
            std::fprintf(stderr, "kabloom_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
