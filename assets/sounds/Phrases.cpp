#include "Sounds.h"

namespace {

struct PhraseNote {
    float start;     // seconds
    float length;    // seconds
    int fromA4;      // semitones
};

// Notes one after another (or overlapping), each struck and ringing for its length.
SoundBuffer Play(float seconds, std::initializer_list<PhraseNote> notes, float halfLife)
{
    SoundBuffer sound(seconds);
    for (const PhraseNote& note : notes)
        sound.Add(note.start, note.length, 1.0f, Struck(Note(Semitone(note.fromA4)), 0.003f, halfLife));
    return sound;
}

// C, E, G and the high C: off we go.
SoundBuffer Start()
{
    return Play(0.56f, { { 0.0f, 0.12f, 3 }, { 0.11f, 0.12f, 7 }, { 0.22f, 0.12f, 10 }, { 0.33f, 0.23f, 15 } }, 0.08f);
}

// A short fanfare ending on a held, wavering high C over its chord.
SoundBuffer Win()
{
    SoundBuffer sound = Play(1.3f, { { 0.0f, 0.14f, -2 }, { 0.12f, 0.14f, 3 }, { 0.24f, 0.14f, 7 }, { 0.36f, 0.14f, 10 } }, 0.1f);
    sound.Add(0.48f, 0.82f, 1.0f, Struck(Vibrato(Semitone(15), 0.012f, 6.0f), 0.004f, 0.3f));
    sound.Add(0.48f, 0.82f, 0.45f, Struck(Note(Semitone(7)), 0.004f, 0.3f));
    sound.Add(0.48f, 0.82f, 0.45f, Struck(Note(Semitone(10)), 0.004f, 0.3f));
    return sound;
}

// Two even notes falling a third and back: nobody won.
SoundBuffer Draw()
{
    return Play(1.0f, { { 0.0f, 0.3f, 7 }, { 0.28f, 0.3f, 3 }, { 0.56f, 0.44f, 7 } }, 0.14f);
}

// Two quick notes falling: the game holds still.
SoundBuffer Pause()
{
    return Play(0.16f, { { 0.0f, 0.08f, 12 }, { 0.07f, 0.09f, 7 } }, 0.04f);
}

// The same two notes rising: the game goes on.
SoundBuffer Resume()
{
    return Play(0.16f, { { 0.0f, 0.08f, 7 }, { 0.07f, 0.09f, 12 } }, 0.04f);
}

}  // namespace

void AddPhraseSounds(std::vector<NamedSound>& sounds)
{
    sounds.push_back(Finished("start.wav", Start()));
    sounds.push_back(Finished("pause.wav", Pause()));
    sounds.push_back(Finished("resume.wav", Resume()));
    sounds.push_back(Finished("win.wav", Win()));
    sounds.push_back(Finished("draw.wav", Draw()));
}
