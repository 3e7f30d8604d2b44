// The parts of the session a network game adds: the host's wait for its joiner, the frame played in
// step with the other game, and the end that the other side brings.
#include <algorithm>

#include "base/Log.h"
#include "graphics/Texts.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "shell/Session.h"

namespace {

constexpr uint32_t kNetFrameTime = net::Lockstep::kFrameMs;  // the shortest frame, as in a local game
constexpr uint32_t kNoticeHoldMs = 2000;  // how long the end of a network game stays on the screen
constexpr uint32_t kRoundTripSamples = 8;
constexpr uint32_t kRoundTripTimeoutMs = 1500;
constexpr int32_t kNoticeX = 40;
constexpr int32_t kNoticeY = 240;
constexpr int32_t kNoticeLineHeight = 30;
constexpr uint32_t kNoticeBackground = 0;
constexpr platform::Rgb kNoticeColour{ 255, 255, 0 };

bool EscapeAsked(const platform::FrameEvents& events)
{
    const int escape = platform::DefaultKeyOf(platform::VK_ESCAPE);
    return platform::IsKeyDown(escape)
           || std::find(events.keysPressed.begin(), events.keysPressed.end(), escape) != events.keysPressed.end();
}

}  // namespace

void Session::ShowNotice(const std::vector<std::string>& lines)
{
    m_display.Fill(kNoticeBackground);
    int32_t y = kNoticeY;
    for (const std::string& line : lines) {
        m_display.Text(kNoticeX, y, line, kNoticeColour);
        y += kNoticeLineHeight;
    }
    m_display.Present({ platform::Rect{ 0, 0, m_width, m_height } });
    // the next frame of the game is drawn whole
    m_painter.Forget();
}

bool Session::WaitForJoiner()
{
    NetPlay& play = *m_tape.net;
    const std::vector<std::string> notice = {
        std::string(m_texts(kWaitingForJoinerText)),
        std::string(m_texts(kPortLabel)) + std::to_string(play.port) + "   " + std::string(m_texts(kJoinCodeLabel))
            + net::CodeText(play.code),
    };
    ShowNotice(notice);
    std::unique_ptr<net::Channel> channel;
    while (!channel) {
        const platform::FrameEvents events = platform::PollEvents();
        if (events.closeRequested) {
            WriteLog("WindowClose");
            return false;
        }
        if (EscapeAsked(events)) {
            WriteLog("Network: the host stopped waiting for the other player");
            return false;
        }
        if (m_display.IsStale())
            ShowNotice(notice);
        channel = play.listener->Serve(kNetFrameTime, platform::GetTickCount(), [](const std::string& line) { WriteLog(line); });
    }
    const net::RoundTrip trip = net::MeasureRoundTrip(*channel, kRoundTripSamples, kRoundTripTimeoutMs);
    net::Start start = net::MakeStart(m_config.play, m_maps, m_state.nextMap, trip, platform::GetTickCount());
    start.match = m_state.match.rules;
    channel->Send(start, true);
    channel->Flush();
    play.listener.reset();
    WriteLog("Network: the other player joined; round trip " + std::to_string(trip.mean) + " ms, input delay "
             + std::to_string(start.delay) + " frames");
    play.game = std::make_unique<net::Lockstep>(std::move(channel), net::Role::Host, std::move(start));
    Outcome first;
    const bool started = StartFirstGame(first);
    Tell(first);
    if (!started)
        WriteLog("GameStatus Init error");
    return started;
}

// The frame is played once the other side's input for it is in; until then the screen keeps the last
// frame, and the loop goes on at its pace.
bool Session::NetFrame(const Intents& intents, uint32_t now)
{
    net::Lockstep& game = *m_tape.net->game;
    if (intents.quit) {
        game.Leave();
        WriteLog("Game: Escape is press");
        RequestClose();
        return false;
    }
    if (!m_display.IsReady() || !platform::IsWindow(m_window)) {
        WriteLog("Init is not ok");
        return false;
    }
    const uint32_t spent = platform::GetTickCount() - m_frameStartTick;
    const std::optional<Outcome> outcome = game.Advance(m_state, intents, now, spent < kNetFrameTime ? kNetFrameTime - spent : 0);
    if (game.Ended() != net::Ending::None) {
        EndNetGame(game);
        return false;
    }
    if (!outcome) {
        WaitFrameEnd(kNetFrameTime);
        return false;
    }
    const uint32_t inputsIn = platform::GetTickCount();
    // A frame that had to wait for the other side's input starts when it came: the next frame then
    // finds it in, and the loop sleeps once a frame, as a local one does, not for the input and again
    // for the frame's end.
    if (game.WaitedForTheirs())
        m_frameStartTick = inputsIn;
    // The status line shows the time the frame took to make, as in a local game: a wait for the other
    // side's input is no part of it (and, changing from frame to frame, would redraw the line each frame).
    return Show(*outcome, inputsIn);
}

// The other side left, went silent or played otherwise: told on the screen and in the log, and the
// game ends as Escape ends it.
void Session::EndNetGame(const net::Lockstep& game)
{
    WriteLog(game.EndText());
    std::string text(m_texts(kOtherPlayerLeftText));
    if (game.Ended() == net::Ending::Lost)
        text = m_texts(kConnectionLostText);
    else if (game.Ended() == net::Ending::WentApart)
        text = std::string(m_texts(kGamesApartText)) + std::to_string(game.ApartAt());
    ShowNotice({ text });
    const uint32_t shown = platform::GetTickCount();
    while (platform::GetTickCount() - shown < kNoticeHoldMs) {
        const platform::FrameEvents events = platform::PollEvents();
        if (events.closeRequested || EscapeAsked(events))
            break;
        platform::IdleWait(kNetFrameTime);
    }
    RequestClose();
}
