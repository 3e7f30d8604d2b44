#include "shell/Session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "base/Log.h"
#include "graphics/GuideTexts.h"
#include "sound/Sound.h"

namespace {

constexpr uint32_t kFrameTime = 30;  // the shortest frame, in ms
// The longest the loop goes without a frame while nothing can change without a key: a pad plugged
// in, or a close asked for by a signal, is taken within this time.
constexpr uint32_t kLongestQuiet = 250;
constexpr uint32_t kModeNoteTime = 1500;  // how long the guide names a mode just switched, in ms
constexpr uint32_t kFlashTime = 400;      // how long the guide flashes where an item was picked up, in ms
constexpr uint32_t kCaughtTime = 600;     // how long the guide shows a character caught, in ms
constexpr uint32_t kPlaybackKeyGate = 500;  // ms between two presses of F3 taken, as in the game
constexpr int32_t kLongestPlaybackWait = 1000;  // a longer stop of the recorded run is not waited out

std::string ReasonOf(int error)
{
    return std::strerror(error);
}

GameState StartState(const Config& config, std::string firstMap, const Tape& tape, Opponent opponent,
                     const MatchRules& match)
{
    if (tape.replay)
        return StartOf(*tape.replay);
    if (tape.net && tape.net->game) {
        GameState joined(tape.net->game->Setup().rules);
        joined.nextMap = tape.net->game->Setup().firstMap;
        joined.match.rules = tape.net->game->Setup().match;
        return joined;
    }
    GameState state(config.play);
    state.nextMap = std::move(firstMap);
    state.opponent = opponent;
    state.match.rules = match;
    return state;
}

bool StartsAGame(const Outcome& outcome)
{
    for (const Event& event : outcome.events)
        if (event.kind == EventKind::NewGame)
            return true;
    return false;
}

// The frame as it shows again while the playback stands: its pictures, nothing to hear, log or write.
Outcome StillOf(const Outcome& outcome)
{
    Outcome still;
    still.shownField = outcome.shownField;
    still.match = outcome.match;
    for (const Event& event : outcome.events)
        if (event.kind >= EventKind::FieldShown)
            still.events.push_back(event);
    return still;
}

}  // namespace

std::unique_ptr<RecordFile> RecordFile::Open(const std::string& path, std::string& error)
{
    constexpr int kFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // A new file first: O_EXCL follows no link, so a link that points nowhere is never made a file.
    int descriptor = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
    if (descriptor < 0 && errno == EEXIST) {
        descriptor = open(path.c_str(), kFlags);
        if (descriptor < 0 && errno == ENOENT) {
            error = "a link to a file that does not exist";
            return nullptr;
        }
    }
    if (descriptor < 0) {
        // A named pipe nobody reads.
        error = errno == ENXIO ? "not a plain file" : ReasonOf(errno);
        return nullptr;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || ftruncate(descriptor, 0) != 0) {
        error = S_ISREG(info.st_mode) ? ReasonOf(errno) : "not a plain file";
        close(descriptor);
        return nullptr;
    }
    return std::unique_ptr<RecordFile>(new RecordFile(descriptor, path));
}

RecordFile::~RecordFile()
{
    close(m_descriptor);
}

std::optional<std::string> RecordFile::Append(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? ReasonOf(errno) : "nothing could be written";
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return std::nullopt;
}

uint32_t Session::TickClock::Read()
{
    return platform::GetTickCount();
}

Session::Session(platform::Window* window, int32_t width, int32_t height, Config config, std::string firstMap,
                 Tape tape, OpponentChoice opponent, MatchRules match)
    : m_window(window),
      m_width(width),
      m_height(height),
      m_config(std::move(config)),
      m_painter(m_config, m_pictures, m_display, m_texts),
      m_maps(GetAppFolder() + "/map"),
      m_tape(tape),
      m_state(StartState(m_config, std::move(firstMap), tape, opponent.kind, match))
{
    if (m_tape.record && !m_tape.replay)
        m_recorder.emplace(m_state, m_clock, m_maps);
    // A recording brings the bomber's intents with it.
    if (m_state.opponent == Opponent::Bomber && !m_tape.replay)
        m_bomber.emplace(TraitsOf(opponent.level), platform::GetTickCount(), 1, kFrameTime);
}

Session::~Session()
{
    Free();
    if (m_recorder && !m_recordFailed)
        m_tape.record->Append(m_recorder->Finish());
}

bool Session::Init()
{
    if (!m_display.Init(m_window, m_width, m_height)) {
        WriteLog("DDraw_Init error");
        return false;
    }
    if (!m_pictures.LoadCells(m_config)) {
        WriteLog("LoadCellSurface error");
        return false;
    }
    m_pictures.LoadCharacters(m_config);
    m_pictures.LoadBombs(m_config);
    if (!m_pictures.LoadPanel(m_config, m_language)) {
        WriteLog("ControlPanelSurface Init error");
        return false;
    }
    Outcome first;
    const bool started = StartFirstGame(first);
    if (m_tape.net && m_tape.net->game)
        WriteLog("Network: joined the game, playing green; input delay " + std::to_string(m_tape.net->game->Delay()) + " frames");
    Tell(first);
    if (!started) {
        WriteLog("GameStatus Init error");
        return false;
    }
    return true;
}

void Session::Free()
{
    // Pictures before the device that made them.
    m_pictures.Free();
    m_display.Free();
}

bool Session::Frame(const Intents& intents)
{
    m_frameStartTick = platform::GetTickCount();
    const uint32_t now = platform::GetTickCount();
    m_quietUntil.reset();

    if (m_closing) {
        WriteLog("WindowClose");
        return false;
    }
    if (m_tape.net)
        return NetFrame(intents, now);
    if (intents.quit) {
        WriteLog("Game: Escape is press");
        RequestClose();
        return false;
    }
    if (!m_display.IsReady() || !platform::IsWindow(m_window)) {
        WriteLog("Init is not ok");
        return false;
    }

    const uint64_t linesBefore = LogLinesWritten();
    const bool shown = Show(Advance(intents, now), now);
    // A pad's input does not wake the wait; a frame that writes to the log writes at every frame; a
    // recording and its playback keep the pace of every frame.
    if (shown && !m_tape.replay && !m_recorder && !GuideShowsAMoment(now) && LogLinesWritten() == linesBefore
        && platform::PadCount() == 0)
        m_quietUntil = m_state.QuietUntil(intents, now).value_or(now + kLongestQuiet);
    return shown;
}

// The frames the loop would run before the rules may change, with the keys as they are, would change
// nothing: the next frame comes at the first frame tick from then (at most kLongestQuiet on), or at
// the first frame tick after the window system had input, as a frame every 30 ms would take it.
void Session::WaitWhileQuiet()
{
    if (!m_quietUntil)
        return;
    const uint32_t start = m_frameStartTick;
    const auto frameTickFrom = [](uint32_t offset) { return (offset + kFrameTime - 1) / kFrameTime * kFrameTime; };
    const uint32_t longest = kLongestQuiet / kFrameTime * kFrameTime;
    uint32_t due = std::min(frameTickFrom(*m_quietUntil - start), longest);
    for (;;) {
        const uint32_t spent = platform::GetTickCount() - start;
        if (spent >= due || platform::IsKeyDown(platform::DefaultKeyOf(platform::VK_ESCAPE)))
            return;
        platform::IdleWait(due - spent);
        const uint32_t woke = platform::GetTickCount() - start;
        if (woke < due)
            due = std::max(frameTickFrom(woke), kFrameTime);
    }
}

// Whether the guide shows something for a moment only, which the frames to come take away.
bool Session::GuideShowsAMoment(uint32_t now) const
{
    if (!m_guide)
        return false;
    const bool modeNote = m_modeSwitchedAt && now - *m_modeSwitchedAt < kModeNoteTime;
    return modeNote || !m_pickUps.empty() || !m_caught.empty();
}

bool Session::StartFirstGame(Outcome& first)
{
    if (m_tape.replay)
        return ReplayFirstGame(first);
    if (m_tape.net)
        return !m_tape.net->game || m_tape.net->game->StartGame(m_state, first.events);
    if (!m_recorder)
        return m_state.NewGame(m_clock, m_maps, first.events);
    m_recorder->BeginNewGame();
    const bool started = m_state.NewGame(m_recorder->FrameClock(), m_recorder->FrameShelf(), first.events);
    m_recorder->EndFrame(m_state);
    WriteRecorded();
    return started;
}

Outcome Session::Advance(const Intents& keys, uint32_t now)
{
    if (m_tape.replay)
        return AdvancePlayback(keys, now);
    // Against one human the bomber's intents take the green seat: they are what is recorded.
    Intents intents = keys;
    if (m_bomber && m_state.mode == Mode::AgainstComputer)
        intents.Of(Seat::TwoPlayersGreen) = m_bomber->Decide(m_state, now);
    if (!m_recorder)
        return m_state.Step(intents, now, m_clock, m_maps);
    m_recorder->BeginFrame(intents, now);
    Outcome outcome = m_state.Step(intents, now, m_recorder->FrameClock(), m_recorder->FrameShelf());
    m_recorder->EndFrame(m_state);
    WriteRecorded();
    return outcome;
}

// Each frame reaches the file as soon as it is recorded: a run that is killed leaves a file that
// says it was cut short. After a failed write nothing more is written, so the file never skips a frame.
void Session::WriteRecorded()
{
    const std::string bytes = m_recorder->TakeBytes();
    if (m_recordFailed)
        return;
    if (const std::optional<std::string> failure = m_tape.record->Append(bytes)) {
        m_recordFailed = true;
        if (m_tape.err)
            *m_tape.err << "kabloom: cannot record to " << m_tape.record->Path() << ": " << *failure << "\n";
    }
}

// The recorded run's first game instead of one of our own; a recording that begins otherwise starts
// from its fresh state.
bool Session::ReplayFirstGame(Outcome& first)
{
    const std::vector<RecordedFrame>& frames = m_tape.replay->frames;
    if (frames.empty() || frames.front().call != Call::NewGame)
        return true;
    ReplayedFrame replayed = ReplayFrame(m_state, frames.front());
    m_playback.next = 1;
    if (replayed.mismatch != Mismatch::None)
        StopPlayback(replayed.mismatch, 0);
    first = std::move(replayed.outcome);
    m_playback.still = StillOf(first);
    return StartsAGame(first);
}

// The next recorded frame once it is due at the recording's own pace, or the last one's picture
// again while the playback is paused by F3, has ended, or has stopped.
Outcome Session::AdvancePlayback(const Intents& intents, uint32_t now)
{
    Playback& playback = m_playback;
    if (intents.pause && now - playback.keyTick > kPlaybackKeyGate) {
        playback.keyTick = now;
        playback.paused = !playback.paused;
        playback.rebase = true;
    }
    const std::vector<RecordedFrame>& frames = m_tape.replay->frames;
    if (playback.paused || playback.stopped || playback.next >= frames.size())
        return playback.still;

    const RecordedFrame& frame = frames[playback.next];
    if (frame.call == Call::Step) {
        const int32_t early = static_cast<int32_t>(frame.now - playback.recordedBase)
                              - static_cast<int32_t>(now - playback.realBase);
        if (playback.rebase || early > kLongestPlaybackWait) {
            playback.rebase = false;
            playback.recordedBase = frame.now;
            playback.realBase = now;
        } else if (early > 0) {
            return playback.still;
        }
    }
    ReplayedFrame replayed = ReplayFrame(m_state, frame);
    if (replayed.mismatch != Mismatch::None)
        StopPlayback(replayed.mismatch, playback.next);
    ++playback.next;
    if (replayed.outcome.composed)
        playback.still = StillOf(replayed.outcome);
    return std::move(replayed.outcome);
}

void Session::StopPlayback(Mismatch mismatch, size_t frame)
{
    m_playback.stopped = true;
    const std::string line = DescribeVerify(VerifyResult { mismatch, frame }, m_tape.replay->frames.size());
    WriteLog("Replay stops: " + line);
    if (m_tape.err)
        *m_tape.err << "kabloom: the replay stops: " << line << "\n";
}

// Tells what the step did and draws the frame it shows, with the status line showing the time since
// `now`; false when the frame has no picture. `changed`: the screen does not show this frame yet.
bool Session::Draw(const Outcome& outcome, uint32_t now, bool& changed)
{
    UpdateGuide(outcome, now);
    if (outcome.composed)
        m_painter.BeginFrame(outcome);
    Tell(outcome);
    if (outcome.chaserMaze) {
        if (const std::optional<std::string> folder = MakeWriteFolder())
            platform::ReplaceFileContents(*folder + "/result.dat", *outcome.chaserMaze);
    }
    if (!outcome.composed)
        return false;
    changed = m_painter.FinishFrame(platform::GetTickCount() - now, outcome);
    return true;
}

// Draws the frame, shows it and holds it to its shortest time.
bool Session::Show(const Outcome& outcome, uint32_t now)
{
    bool changed = false;
    if (!Draw(outcome, now, changed))
        return false;
    if (changed) {
        const bool shown = m_display.Present(m_painter.ChangedOnScreen());
        m_painter.Presented(shown);
        if (!shown)
            return false;
    }
    WaitFrameEnd(kFrameTime);
    return true;
}

// Each event in the order it happened: its log line, its sound, its picture.
void Session::Tell(const Outcome& outcome)
{
    for (const Event& event : outcome.events) {
        if (const std::optional<std::string> line = LogLineOf(event))
            WriteLog(*line);
        if (const std::optional<Cue> cue = CueOf(event))
            Sound_Play(*cue);
        m_painter.Paint(event, outcome);
    }
}

void Session::LabelKeys(const KeyBindings& keys)
{
    const KeyBindings defaults;
    PanelKeys labels;
    for (size_t seat = 0; seat < kSeats.size(); ++seat) {
        const PlayerKeys& bound = keys.*kSeats[seat].keys;
        const PlayerKeys& printed = defaults.*kSeats[seat].keys;
        for (size_t action = 0; action < PanelKeys::kActions; ++action)
            if (bound[action] != printed[action])
                labels.names[seat][action] = platform::NameOfKey(bound[action]);
    }
    m_painter.SetPanelKeys(std::move(labels));
}

// The guide shows the state after the step, the sound's mute and, for a moment, a mode just switched.
void Session::UpdateGuide(const Outcome& outcome, uint32_t now)
{
    if (!m_guide) {
        m_painter.SetGuide({});
        return;
    }
    for (const Event& event : outcome.events) {
        if (event.kind == EventKind::ModeSwitched)
            m_modeSwitchedAt = now;
        if (event.kind == EventKind::ItemPickedUp)
            m_pickUps.emplace_back(event.square, now);
        if (event.kind == EventKind::NewGame) {
            m_pickUps.clear();
            m_caught.clear();
        }
        NoteCharacter(event, now);
    }
    std::erase_if(m_pickUps, [now](const auto& pickUp) { return now - pickUp.second >= kFlashTime; });
    std::erase_if(m_caught, [now](const auto& caught) { return now - caught.second >= kCaughtTime; });
    GuideScene guide = GuideOf(m_state, platform::IsAudioMuted());
    for (const auto& pickUp : m_pickUps)
        guide.flashes.push_back(pickUp.first);
    for (const auto& caught : m_caught)
        guide.caught.push_back(caught.first);
    guide.modeNote = m_modeSwitchedAt && now - *m_modeSwitchedAt < kModeNoteTime;
    if (platform::PadCount() > 0)
        guide.startPad = kGuidePadStartName;
    m_painter.SetGuide(std::move(guide));
}

// A character vanishes when it is caught: the guide keeps it as it was last shown, for a moment.
void Session::NoteCharacter(const Event& event, uint32_t now)
{
    if (event.side < 0 || static_cast<size_t>(event.side) >= m_lastShown.size())
        return;
    GuideScene::Caught& last = m_lastShown[static_cast<size_t>(event.side)];
    if (event.kind == EventKind::CharacterShown)
        last = { event.side, event.square, event.facing, event.lastFacing };
    if (event.kind != EventKind::CharacterHit)
        return;
    GuideScene::Caught caught = last;
    caught.side = event.side;
    caught.square = event.square;
    m_caught.emplace_back(caught, now);
}

void Session::RequestClose()
{
    m_closing = true;
}

// Holds the frame to its shortest time, sleeping until the frame's end or until a key comes; Escape
// ends the wait at once, for the next frame to take.
void Session::WaitFrameEnd(uint32_t limit)
{
    for (;;) {
        const uint32_t spent = platform::GetTickCount() - m_frameStartTick;
        if (spent >= limit || platform::IsKeyDown(platform::DefaultKeyOf(platform::VK_ESCAPE)))
            return;
        platform::IdleWait(limit - spent);
    }
}
