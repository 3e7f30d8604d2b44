/*
 * Turns events of play into sounds. CueOf picks the cue for an event, and the cue's number then
 * indexes both kSoundFiles and the sounds loaded into the platform's mixer. Sound_Init comes first
 * and is all or nothing: one failure closes the audio. Volume, muting and start counts live in the
 * platform layer, not here.
 */
#include "sound/Sound.h"

#include <string>

#include "platform/Audio.h"
#include "base/Log.h"

namespace {

// In the order of Cue: the sounds are loaded in this order, so a cue's number is its sound's.
const char* const kSoundFiles[kCueCount] = {
    "start.wav", "lay.wav", "blast.wav", "break.wav", "pickup.wav",
    "hit.wav",   "win.wav", "draw.wav",  "pause.wav", "resume.wav",
};

void SoundOff(const std::string& reason)
{
    WriteLog("Sound off: " + reason);
    platform::CloseAudio();
}

}  // namespace

std::optional<Cue> CueOf(const Event& event)
{
    switch (event.kind) {
    case EventKind::Started:
        return Cue::GameStarted;
    case EventKind::BombLaid:
        return Cue::BombLaid;
    case EventKind::BlastHeard:
        return Cue::Blast;
    case EventKind::SquaresBroken:
        return Cue::SquareBroken;
    case EventKind::ItemPickedUp:
        return Cue::ItemPickedUp;
    case EventKind::CharacterHit:
        return Cue::CharacterHit;
    case EventKind::Won:
        return Cue::Won;
    case EventKind::Drawn:
        return Cue::Drawn;
    case EventKind::Paused:
        return Cue::Paused;
    case EventKind::Resumed:
        return Cue::Resumed;
    // A kind of event without a case above makes no sound, and a newly added kind stays silent
    // too.
    default:
        return std::nullopt;
    }
}

const char* SoundFileOf(Cue cue)
{
    return kSoundFiles[static_cast<int>(cue)];
}

bool Sound_Init(int volume, bool muted)
{
    platform::SetAudioVolume(volume);
    platform::SetAudioMuted(muted);
    std::string reason;
    if (!platform::OpenAudio(reason)) {
        SoundOff(reason);
        return false;
    }
    for (const char* file : kSoundFiles) {
        const std::string name = std::string("Sound/") + file;
        // A file that fails cannot just be skipped: the sounds after it would move down one number
        // and play for the wrong cues.
        if (platform::LoadSound(GetAppFolder() + "/" + name, reason) < 0) {
            SoundOff(name + " " + reason);
            return false;
        }
    }
    return true;
}

// WinMain calls this even when Sound_Init has failed, so CloseAudio can run a second time.
void Sound_Free()
{
    platform::CloseAudio();
}

void Sound_Play(Cue cue)
{
    platform::PlaySound(static_cast<int>(cue));
}

int Sound_Starts(Cue cue)
{
    return platform::SoundStarts(static_cast<int>(cue));
}

void Sound_ToggleMute()
{
    platform::SetAudioMuted(!platform::IsAudioMuted());
}
