// One side of a network game without a window, its keys scripted, for the figures of network play:
// run the host on one machine (or namespace) and the joiner on the other.
//   net_figures host PORT CODE SECONDS
//   net_figures join HOST:PORT CODE SECONDS
// Each side plays at the game's pace (a frame each 30 ms at the shortest) and prints, when the game
// ends: the frames played, whether the games went apart, the longest time between two frames played
// (a stall), the time from reading its own key to the frame that plays it, the measured round trip
// and input delay, the bytes ENet sent and took a second, and the processor time of a frame with and
// without the network (the same game stepped alone on a copy of the state).
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "map/MapShelf.h"
#include "net/Link.h"
#include "net/Lockstep.h"
#include "platform/Clock.h"

namespace {

constexpr uint32_t kFrameMs = net::Lockstep::kFrameMs;

std::string OpenField()
{
    std::string text = "0\n";
    for (int row = 0; row < 13; ++row)
        text += "0-0-0-0-0-0-0-0-0-0-0-0-0-0-0\n";
    return text;
}

// The shipped game's rules of play, as its Config.xml gives them.
PlayRules Rules()
{
    PlayRules rules;
    rules.timings = Timings{ Timing{ 200 }, Timing{ 2500 }, Timing{ 500 }, Timing{ 200 } };
    rules.cells.cells = { CellRule{ 0, true, false, true, Item::None }, CellRule{ 1, false, false, false, Item::None },
                          CellRule{ 2, false, true, false, Item::None } };
    rules.cells.eatableCount = 1;
    return rules;
}

class OneMapShelf final : public MapShelf {
public:
    std::optional<std::vector<std::string>> List() override { return std::vector<std::string>{ "open.map" }; }
    std::optional<std::string> Read(const std::string&) override { return OpenField(); }
};

double CpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Keys as a player presses them: a direction held for a while, now and then a bomb; F2 after a result.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(uint32_t seed) : m_random(seed) {}

    Intents Next(const GameState& state)
    {
        Intents intents;
        if (m_hold == 0) {
            m_direction = static_cast<int>(m_random() % 5);
            m_hold = 5 + static_cast<int>(m_random() % 25);
        }
        --m_hold;
        SeatIntents& seat = intents.Of(Seat::TwoPlayersRed);
        seat.up = m_direction == 0;
        seat.down = m_direction == 1;
        seat.left = m_direction == 2;
        seat.right = m_direction == 3;
        seat.bomb = m_random() % 40 == 0;
        intents.start = state.status != Status::Playing && m_random() % 20 == 0;
        return intents;
    }

private:
    std::mt19937 m_random;
    int m_direction = 4;
    int m_hold = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 || (std::string(argv[1]) != "host" && std::string(argv[1]) != "join")) {
        std::cerr << "usage: net_figures host PORT CODE SECONDS | net_figures join HOST:PORT CODE SECONDS\n";
        return 2;
    }
    const bool hosting = std::string(argv[1]) == "host";
    const std::optional<net::JoinCode> code = net::ParseJoinCode(argv[3]);
    const uint32_t seconds = static_cast<uint32_t>(std::atoi(argv[4]));
    if (!code || seconds == 0) {
        std::cerr << "net_figures: a code of the join alphabet and a number of seconds, please\n";
        return 2;
    }
    const char* side = hosting ? "host" : "joiner";
    std::unique_ptr<net::Lockstep> game;
    OneMapShelf shelf;
    net::RoundTrip trip;
    if (hosting) {
        const std::optional<uint16_t> port = net::ParsePort(argv[2]);
        std::string error;
        std::unique_ptr<net::Listener> listener = port ? net::Listener::Open(*port, *code, error) : nullptr;
        if (!listener) {
            std::cerr << "net_figures: " << error << "\n";
            return 1;
        }
        std::cout << "port " << *port << ", code " << argv[3] << std::endl;
        std::unique_ptr<net::Channel> channel;
        for (int i = 0; i < 2000 && !channel; ++i)
            channel = listener->Serve(kFrameMs, platform::GetTickCount(), [](const std::string& line) { std::cerr << line << "\n"; });
        if (!channel) {
            std::cerr << "net_figures: nobody joined within a minute\n";
            return 1;
        }
        trip = net::MeasureRoundTrip(*channel, 8, 1500);
        net::Start start = net::MakeStart(Rules(), shelf, "open.map", trip, platform::GetTickCount());
        channel->Send(start, true);
        channel->Flush();
        game = std::make_unique<net::Lockstep>(std::move(channel), net::Role::Host, std::move(start));
    } else {
        std::string error;
        const std::optional<net::Address> address = net::ParseAddress(argv[2], error);
        net::Joined joined = address ? net::Join(*address, *code, 15000) : net::Joined{ {}, {}, error };
        if (!joined.channel) {
            std::cerr << "net_figures: cannot join: " << joined.error << "\n";
            return 1;
        }
        game = std::make_unique<net::Lockstep>(std::move(joined.channel), net::Role::Joiner, std::move(*joined.start));
    }

    GameState state(game->Setup().rules);
    state.nextMap = game->Setup().firstMap;
    std::vector<Event> events;
    if (!game->StartGame(state, events)) {
        std::cerr << "net_figures: the first game did not start\n";
        return 1;
    }
    ScriptedPlayer player(hosting ? 1 : 2);
    // when each frame's own key was read, by frame: the pass that plays frame f reads the key for
    // f + delay (a pass that plays nothing reads none)
    std::vector<std::optional<uint32_t>> readAt;
    std::vector<uint32_t> latencies;
    uint32_t longestGap = 0;
    uint32_t lastPlayed = platform::GetTickCount();
    double networkCpu = 0;
    double aloneCpu = 0;
    size_t costFrames = 0;
    const uint32_t begin = platform::GetTickCount();
    bool left = false;
    while (game->Ended() == net::Ending::None) {
        const uint32_t frameStart = platform::GetTickCount();
        if (!left && frameStart - begin >= seconds * 1000) {
            game->Leave();
            left = true;
            break;
        }
        const Intents keys = player.Next(state);
        const size_t readFor = game->FramesPlayed() + game->Delay();
        if (readAt.size() <= readFor)
            readAt.resize(readFor + 1);
        if (!readAt[readFor])
            readAt[readFor] = frameStart;
        GameState alone = state;
        const uint32_t frame = game->FramesPlayed();
        const double before = CpuMicroseconds();
        const std::optional<Outcome> outcome = game->Advance(state, keys, frameStart, kFrameMs - 5);
        const double after = CpuMicroseconds();
        // as the game's loop paces it: a frame that waited for the other side's input starts when it came
        uint32_t paceFrom = frameStart;
        if (outcome) {
            const uint32_t now = platform::GetTickCount();
            if (game->WaitedForTheirs())
                paceFrom = now;
            longestGap = std::max(longestGap, now - lastPlayed);
            lastPlayed = now;
            if (frame < readAt.size() && readAt[frame])
                latencies.push_back(now - *readAt[frame]);
            // the same frame stepped alone, as a local game steps it
            class Fixed final : public Clock {
            public:
                explicit Fixed(uint32_t value) : m_value(value) {}
                uint32_t Read() override { return m_value; }

            private:
                uint32_t m_value;
            };
            Fixed clock(frameStart);
            const double aloneBefore = CpuMicroseconds();
            (void)alone.Step(Intents{}, frameStart, clock, game->Shelf());
            aloneCpu += CpuMicroseconds() - aloneBefore;
            networkCpu += after - before;
            ++costFrames;
        }
        const uint32_t spent = platform::GetTickCount() - paceFrom;
        if (spent < kFrameMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(kFrameMs - spent));
    }
    const double elapsed = static_cast<double>(platform::GetTickCount() - begin) / 1000.0;
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&latencies](double share) {
        return latencies.empty() ? 0u : latencies[static_cast<size_t>(share * static_cast<double>(latencies.size() - 1))];
    };
    const net::Ending ending = game->Ended();
    std::printf("%s: %u frames in %.1f s; %s\n", side, game->FramesPlayed(), elapsed,
                ending == net::Ending::WentApart ? game->EndText().c_str()
                : ending == net::Ending::Lost    ? "the connection was lost"
                                                 : "no desync");
    std::printf("%s: longest time between two frames played: %u ms\n", side, longestGap);
    std::printf("%s: own key to the frame that plays it: median %u ms, 99th percentile %u ms, most %u ms (input delay %u frames)\n",
                side, at(0.5), at(0.99), at(1.0), static_cast<unsigned>(game->Delay()));
    if (hosting)
        std::printf("%s: round trip measured at the start: %u ms, spread %u ms\n", side, trip.mean, trip.spread);
    std::printf("%s: ENet sent %.0f B/s, received %.0f B/s (UDP payloads; add 28 B a datagram for IP)\n", side,
                static_cast<double>(game->Link().BytesSent()) / elapsed, static_cast<double>(game->Link().BytesReceived()) / elapsed);
    std::printf("%s: processor time of a frame: %.1f us in step with the other side, %.1f us stepped alone\n", side,
                costFrames ? networkCpu / static_cast<double>(costFrames) : 0.0, costFrames ? aloneCpu / static_cast<double>(costFrames) : 0.0);
    std::printf("%s: damaged packets %zu\n", side, game->DamagedPackets());
    return ending == net::Ending::WentApart || ending == net::Ending::Lost ? 1 : 0;
}
