#include "shell/Session.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "base/Log.h"
#include "sound/Sound.h"

namespace {

constexpr uint32_t kFrameTime = 30;  // the shortest frame, in ms

}  // namespace

uint32_t Session::TickClock::Read()
{
    return platform::GetTickCount();
}

Session::Session(platform::Window* window, int32_t width, int32_t height, Config config, std::string firstMap)
    : m_window(window),
      m_width(width),
      m_height(height),
      m_config(std::move(config)),
      m_painter(m_config, m_pictures, m_display),
      m_maps(GetAppFolder() + "/map"),
      m_state(m_config.play)
{
    m_state.nextMap = std::move(firstMap);
}

Session::~Session()
{
    Free();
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
    if (!m_pictures.LoadPanel(m_config)) {
        WriteLog("ControlPanelSurface Init error");
        return false;
    }
    Outcome first;
    const bool started = m_state.NewGame(m_clock, m_maps, first.events);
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

    if (m_closing) {
        WriteLog("WindowClose");
        return false;
    }
    if (intents.quit) {
        WriteLog("Game: Escape is press");
        RequestClose();
        return false;
    }
    if (!m_display.IsReady() || !platform::IsWindow(m_window)) {
        WriteLog("Init is not ok");
        return false;
    }

    return Show(Advance(intents, now), now);
}

Outcome Session::Advance(const Intents& intents, uint32_t now)
{
    return m_state.Step(intents, now, m_clock, m_maps);
}

// Tells what the step did and draws the frame it shows, with the status line showing the time since
// `now`; false when the frame has no picture. `changed`: the screen does not show this frame yet.
bool Session::Draw(const Outcome& outcome, uint32_t now, bool& changed)
{
    if (outcome.composed)
        m_painter.BeginFrame(outcome);
    Tell(outcome);
    if (outcome.chaserMaze)
        platform::ReplaceFileContents(GetAppFolder() + "/result.dat", *outcome.chaserMaze);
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
