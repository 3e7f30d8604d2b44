#include "Sounds.h"

namespace {

// A soft thump: the bomb set down on the ground.
SoundBuffer Lay()
{
    SoundBuffer sound(0.16f);
    sound.Add(0, 0.16f, 1.0f, Struck(Glide(210, 85, 0.1f), 0.002f, 0.035f));
    sound.Add(0, 0.02f, 0.35f, Struck(LowPassed(Noise(1), 3000, 800, 0.02f), 0.001f, 0.006f));
    return sound;
}

// A burst of falling noise over a deep boom.
SoundBuffer Blast()
{
    SoundBuffer sound(0.75f);
    sound.Add(0, 0.75f, 1.0f, Struck(LowPassed(Noise(2), 5000, 300, 0.5f), 0.001f, 0.12f));
    sound.Add(0, 0.75f, 0.9f, Struck(Glide(95, 38, 0.4f), 0.002f, 0.14f));
    return sound;
}

// A crate breaking: a wooden knock and a few splinters after it.
SoundBuffer Break()
{
    SoundBuffer sound(0.34f);
    sound.Add(0, 0.12f, 0.8f, Struck(Glide(420, 240, 0.06f), 0.001f, 0.025f));
    const float splinters[] = { 0.0f, 0.035f, 0.08f, 0.13f, 0.2f };
    for (size_t i = 0; i < std::size(splinters); ++i) {
        const auto seed = static_cast<uint32_t>(10 + i);
        sound.Add(splinters[i], 0.06f, 0.7f - 0.1f * static_cast<float>(i),
                  Struck(LowPassed(Noise(seed), 4500, 1800, 0.05f), 0.001f, 0.012f));
    }
    return sound;
}

// Two bright rising notes.
SoundBuffer PickUp()
{
    SoundBuffer sound(0.26f);
    sound.Add(0, 0.08f, 0.8f, Struck(Note(Semitone(15)), 0.002f, 0.05f));
    sound.Add(0.07f, 0.19f, 1.0f, Struck(Note(Semitone(22)), 0.002f, 0.06f));
    return sound;
}

// A long falling wail.
SoundBuffer Hit()
{
    SoundBuffer sound(0.42f);
    sound.Add(0, 0.42f, 1.0f, Struck(Glide(760, 150, 0.38f), 0.002f, 0.16f));
    sound.Add(0, 0.05f, 0.4f, Struck(LowPassed(Noise(3), 2500, 2500, 0.05f), 0.001f, 0.01f));
    return sound;
}

}  // namespace

void AddPlaySounds(std::vector<NamedSound>& sounds)
{
    sounds.push_back(Finished("lay.wav", Lay()));
    sounds.push_back(Finished("blast.wav", Blast()));
    sounds.push_back(Finished("break.wav", Break()));
    sounds.push_back(Finished("pickup.wav", PickUp()));
    sounds.push_back(Finished("hit.wav", Hit()));
}
