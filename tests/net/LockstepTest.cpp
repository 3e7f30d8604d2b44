#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <random>

#include "net/Lockstep.h"
#include "support/NetFixture.h"
#include "support/PlayFixture.h"

namespace {

using namespace net;
using namespace nettest;

constexpr uint32_t kStartTick = 50000;

// The host's folder: two maps, one with a wall where green starts walking.
playtest::MemoryShelf HostShelf()
{
    playtest::MemoryShelf shelf;
    shelf.Put("open.map", testsupport::MapWith());
    shelf.Put("walled.map", testsupport::MapWith({ { 0, 3, 1 } }));
    return shelf;
}

struct Side {
    std::unique_ptr<Lockstep> link;
    GameState state;
    std::vector<uint64_t> hashes;  // after each frame played
    std::vector<Outcome> outcomes;

    // One pass of the loop at `now`: true when a frame was played.
    bool Pass(const Intents& intents, uint32_t now)
    {
        std::optional<Outcome> outcome = link->Advance(state, intents, now, 0);
        if (!outcome)
            return false;
        hashes.push_back(HashOf(state));
        outcomes.push_back(std::move(*outcome));
        return true;
    }
};

// A host and a joiner in step over loopback, each with the first game started: the joiner's own
// rules differ, and the host's rule.
struct Pair {
    Side host;
    Side joiner;
    Start sent;
};

std::unique_ptr<Pair> Connect(const std::string& firstMap = "walled.map")
{
    auto pair = std::make_unique<Pair>();
    TestHost host = Listen("ACDEFGHJ");
    const Address address = Loopback(host);
    std::future<Joined> joining = std::async(std::launch::async, [address] { return Join(address, Code("ACDEFGHJ"), 3000); });
    std::unique_ptr<Channel> channel = ServeUntilIn(host, 1000, 10);
    if (!channel)
        return nullptr;
    playtest::MemoryShelf shelf = HostShelf();
    pair->sent = MakeStart(playtest::TestRules(), shelf, firstMap, MeasureRoundTrip(*channel, 4, 1000), kStartTick);
    channel->Send(pair->sent, true);
    channel->Flush();
    Joined joined = joining.get();
    if (!joined.channel)
        return nullptr;
    pair->host.link = std::make_unique<Lockstep>(std::move(channel), Role::Host, pair->sent);
    pair->joiner.link = std::make_unique<Lockstep>(std::move(joined.channel), Role::Joiner, *joined.start);
    pair->host.state = GameState(pair->sent.rules);
    pair->host.state.nextMap = pair->sent.firstMap;
    pair->joiner.state = GameState(joined.start->rules);
    pair->joiner.state.nextMap = joined.start->firstMap;
    std::vector<Event> events;
    if (!pair->host.link->StartGame(pair->host.state, events) || !pair->joiner.link->StartGame(pair->joiner.state, events))
        return nullptr;
    return pair;
}

Intents HostKeys(int pass)
{
    Intents intents;
    intents.start = pass < 3;
    // red walks up from its corner and lays a bomb on the way
    intents.Of(Seat::TwoPlayersRed).up = pass >= 10 && pass < 200;
    intents.Of(Seat::TwoPlayersRed).bomb = pass == 120;
    intents.switchMode = pass == 60;  // F4 does nothing in a network game
    return intents;
}

// The joiner drives green with whichever seat's keys it holds.
Intents JoinerKeys(int pass)
{
    Intents intents;
    intents.Of(Seat::TwoPlayersRed).right = pass >= 30 && pass < 100;
    intents.Of(Seat::AgainstComputerRed).down = pass >= 100 && pass < 160;
    return intents;
}

// Both sides pass through the loop at 30 ms steps of their clocks until both have played `frames`.
void PlayBoth(Pair& pair, size_t frames, uint32_t from = kStartTick)
{
    for (int pass = 0; pass < 20 * static_cast<int>(frames); ++pass) {
        const uint32_t now = from + static_cast<uint32_t>(pass) * Lockstep::kFrameMs;
        if (pair.host.hashes.size() < frames)
            pair.host.Pass(HostKeys(static_cast<int>(pair.host.hashes.size())), now);
        if (pair.joiner.hashes.size() < frames)
            pair.joiner.Pass(JoinerKeys(static_cast<int>(pair.joiner.hashes.size())), now + 7);
        if (pair.host.hashes.size() >= frames && pair.joiner.hashes.size() >= frames)
            return;
    }
}

// A frame whose input from the other side is in plays at once; one whose input is not waits for it and
// says so, for the game's loop to start that frame when the input came.
TEST(Lockstep, AFrameSaysWhetherItWaitedForTheOtherSidesInput)
{
    std::unique_ptr<Pair> pair = Connect();
    ASSERT_TRUE(pair);
    Side& host = pair->host;
    ASSERT_TRUE(host.link->Advance(host.state, {}, kStartTick, 5)) << "frame 0 holds nothing on both sides";
    EXPECT_FALSE(host.link->WaitedForTheirs());
    EXPECT_FALSE(host.link->Advance(host.state, {}, kStartTick + 30, 5)) << "the joiner sent nothing for frame 1";
    EXPECT_TRUE(host.link->WaitedForTheirs());
    ASSERT_TRUE(pair->joiner.Pass({}, kStartTick + 30));
    ASSERT_TRUE(host.link->Advance(host.state, {}, kStartTick + 60, 500));
    EXPECT_FALSE(host.link->WaitedForTheirs()) << "the joiner's input was in before the pass";
}

TEST(Lockstep, BothSidesPlayTheSameGameOnTheHostsRulesAndMap)
{
    std::unique_ptr<Pair> pair = Connect();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->host.state, pair->joiner.state);
    EXPECT_EQ(pair->joiner.state.field.At(Square{ 0, 3 }), 1) << "the host's map";
    EXPECT_EQ(pair->sent.delay, 1) << "the round trip of loopback fits in a frame";

    PlayBoth(*pair, 300);
    ASSERT_EQ(pair->host.hashes.size(), 300u);
    ASSERT_EQ(pair->joiner.hashes.size(), 300u);
    EXPECT_EQ(pair->host.hashes, pair->joiner.hashes);
    EXPECT_EQ(pair->host.state, pair->joiner.state);
    EXPECT_EQ(pair->host.link->Ended(), Ending::None);
    EXPECT_EQ(pair->joiner.link->Ended(), Ending::None);
    // both players moved, and the mode stayed
    const GameState& state = pair->host.state;
    EXPECT_NE(state.players[0].square, (Square{ Field::kRows - 1, 0 }));
    EXPECT_NE(state.players[1].square, (Square{ 0, 0 }));
    EXPECT_EQ(state.mode, Mode::TwoPlayers);
}

// The joiner's key is played in the frame `delay` after the pass that read it, on both sides.
TEST(Lockstep, AKeyIsPlayedOnBothSidesAfterTheDelay)
{
    std::unique_ptr<Pair> pair = Connect("open.map");
    ASSERT_TRUE(pair);
    PlayBoth(*pair, 120);
    const auto firstGreenMove = [](const Side& side) {
        for (size_t frame = 0; frame < side.outcomes.size(); ++frame)
            for (const Event& event : side.outcomes[frame].events)
                if (event.kind == EventKind::CharacterShown && event.side == 1 && event.square != (Square{ 0, 0 }))
                    return frame;
        return side.outcomes.size();
    };
    // the right arrow is read from pass 30 on
    EXPECT_EQ(firstGreenMove(pair->host), 30u + pair->sent.delay);
    EXPECT_EQ(firstGreenMove(pair->joiner), 30u + pair->sent.delay);
}

TEST(Lockstep, ADifferenceOfTheStatesEndsBothNamingTheFrame)
{
    std::unique_ptr<Pair> pair = Connect();
    ASSERT_TRUE(pair);
    PlayBoth(*pair, 40);
    pair->joiner.state.players[0].bombs.maxBombs = 7;  // a value no frame changes back
    PlayBoth(*pair, 120, kStartTick + 40 * 30);
    for (const Side* side : { &pair->host, &pair->joiner }) {
        EXPECT_EQ(side->link->Ended(), Ending::WentApart);
        EXPECT_EQ(side->link->EndText(), "Network: the two games went apart at frame 64");
        EXPECT_LE(side->hashes.size(), 66u + pair->sent.delay);
    }
}

TEST(Lockstep, ThePlayerWhoLeavesIsToldOnTheOtherSide)
{
    for (const bool hostLeaves : { true, false }) {
        std::unique_ptr<Pair> pair = Connect();
        ASSERT_TRUE(pair);
        PlayBoth(*pair, 10);
        Side& leaving = hostLeaves ? pair->host : pair->joiner;
        Side& staying = hostLeaves ? pair->joiner : pair->host;
        leaving.link->Leave();
        for (int pass = 0; pass < 200 && staying.link->Ended() == Ending::None; ++pass) {
            staying.link->Advance(staying.state, {}, kStartTick + 400, 5);
        }
        EXPECT_EQ(staying.link->Ended(), Ending::Left) << hostLeaves;
        EXPECT_EQ(staying.link->EndText(), "Network: the other player left");
    }
}

TEST(Lockstep, ALostConnectionIsNoticed)
{
    // the other side is gone without a word
    std::unique_ptr<Pair> pair = Connect();
    ASSERT_TRUE(pair);
    PlayBoth(*pair, 10);
    pair->joiner.link.reset();
    for (int pass = 0; pass < 200 && pair->host.link->Ended() == Ending::None; ++pass)
        pair->host.link->Advance(pair->host.state, {}, kStartTick + 1000, 5);
    EXPECT_EQ(pair->host.link->Ended(), Ending::Lost);

    // the other side is silent: nothing comes for longer than the limit on this side's clock
    pair = Connect();
    ASSERT_TRUE(pair);
    PlayBoth(*pair, 10);
    const uint32_t heard = kStartTick + 10 * 30;
    pair->host.link->Advance(pair->host.state, {}, heard, 5);  // what was on its way
    pair->host.link->Advance(pair->host.state, {}, heard + Lockstep::kSilenceLimitMs, 0);
    EXPECT_EQ(pair->host.link->Ended(), Ending::None) << "still within the limit";
    pair->host.link->Advance(pair->host.state, {}, heard + Lockstep::kSilenceLimitMs + 400, 0);
    EXPECT_EQ(pair->host.link->Ended(), Ending::Lost);
    EXPECT_EQ(pair->host.link->EndText(), "Network: nothing heard from the other player for 2 s: the connection is lost");
}

// A joiner that sends, beside its true inputs (no key at all), packets that would lay green's bombs:
// replays of frames it sent, frames far ahead, inputs with the host's clock, cut and random bytes; that
// never confirms the host's frames; and a flood of datagrams on the host's port from another socket.
// The host plays every frame with the true inputs, and holds no more than it must.
TEST(Lockstep, AHostilePeerChangesNothing)
{
    TestHost host = Listen("ACDEFGHJ");
    const Address address = Loopback(host);
    std::future<Joined> joining = std::async(std::launch::async, [address] { return Join(address, Code("ACDEFGHJ"), 3000); });
    std::unique_ptr<Channel> channel = ServeUntilIn(host, 1000, 10);
    ASSERT_TRUE(channel);
    playtest::MemoryShelf shelf = HostShelf();
    const Start start = MakeStart(playtest::TestRules(), shelf, "open.map", RoundTrip{ 40, 0 }, kStartTick);
    channel->Send(start, true);
    channel->Flush();
    Joined joined = joining.get();
    ASSERT_TRUE(joined.channel);
    Channel& peer = *joined.channel;
    Side side;
    side.link = std::make_unique<Lockstep>(std::move(channel), Role::Host, start);
    side.state = GameState(start.rules);
    side.state.nextMap = "open.map";
    std::vector<Event> events;
    ASSERT_TRUE(side.link->StartGame(side.state, events));

    const int flood = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(flood, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(address.port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::mt19937 random(21);
    const auto bytes = [&random](size_t size) {
        std::string text(size, '\0');
        for (char& c : text)
            c = static_cast<char>(random());
        return text;
    };

    FrameInput bomb;
    bomb.seat.bomb = true;
    for (int pass = 0; pass < 2000 && side.hashes.size() < 200; ++pass) {
        const uint32_t played = side.link->FramesPlayed();
        // never confirming a frame of the host's: the host keeps no more than its window to send again
        Inputs real{ played, -1, false, std::vector<FrameInput>(start.delay + 1) };
        peer.Send(real, false);
        Inputs replayed = real;
        replayed.frames.assign(real.frames.size(), bomb);
        peer.Send(replayed, false);
        Inputs ahead{ played + Lockstep::kWindow, -1, false, { bomb } };
        peer.Send(ahead, false);
        Inputs withTicks = replayed;
        withTicks.first = played + start.delay + 1;
        withTicks.withTicks = true;
        peer.Send(withTicks, false);
        const std::string encoded = Encode(Inputs{ played + start.delay + 1, -1, false, { bomb, bomb } });
        peer.SendBytes(encoded.substr(0, encoded.size() - 1), false);
        peer.SendBytes(bytes(random() % 64), pass % 2 == 0);
        peer.Send(Hash{ played + 3, random() }, false);  // for a frame no hash is sent for
        peer.Flush();
        peer.Poll(0);
        for (int datagram = 0; datagram < 20; ++datagram) {
            const std::string junk = bytes(1 + random() % 1400);
            sendto(flood, junk.data(), junk.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        }
        Intents keys;
        keys.start = pass < 3;
        side.Pass(keys, kStartTick + static_cast<uint32_t>(pass) * 30);
    }
    close(flood);
    EXPECT_EQ(side.hashes.size(), 200u);
    EXPECT_EQ(side.link->Ended(), Ending::None) << side.link->EndText();
    EXPECT_GT(side.link->DamagedPackets(), 0u);
    EXPECT_EQ(side.link->UnconfirmedFrames(), Lockstep::kWindow);
    EXPECT_EQ(side.state.status, Status::Playing);
    for (const Outcome& outcome : side.outcomes)
        for (const Event& event : outcome.events)
            ASSERT_FALSE(event.kind == EventKind::BombLaid && event.side == 1);
}

TEST(Lockstep, TheDelayFitsTheRoundTrip)
{
    struct Case {
        uint32_t mean;
        uint32_t spread;
        uint8_t delay;
    };
    for (const Case& test : { Case{ 0, 0, 1 }, Case{ 2, 1, 1 }, Case{ 60, 0, 2 }, Case{ 100, 25, 3 }, Case{ 100, 26, 4 },
                              Case{ 5000, 0, kDelayLimit } })
        EXPECT_EQ(DelayFor(RoundTrip{ test.mean, test.spread }, 30), test.delay) << test.mean << " " << test.spread;
}

TEST(Lockstep, TheMergedIntentsGiveTheHostRedAndTheJoinerGreen)
{
    Intents host;
    host.Of(Seat::TwoPlayersGreen).left = true;  // the host's green keys drive red too
    host.switchMode = true;
    host.quit = true;
    host.mute = true;
    Intents joiner;
    joiner.Of(Seat::AgainstComputerRed).bomb = true;
    joiner.newMap = true;  // only the host picks a map
    joiner.pause = true;
    const Intents merged = Merge(InputOf(host, Role::Host, 5), InputOf(joiner, Role::Joiner, 9));
    Intents expected;
    expected.Of(Seat::TwoPlayersRed).left = true;
    expected.Of(Seat::TwoPlayersGreen).bomb = true;
    expected.pause = true;
    EXPECT_EQ(merged, expected);
    host.newMap = true;
    EXPECT_TRUE(Merge(InputOf(host, Role::Host, 5), InputOf(Intents{}, Role::Joiner, 9)).newMap);
    EXPECT_EQ(InputOf(host, Role::Host, 5).now, 5u);
    EXPECT_EQ(InputOf(joiner, Role::Joiner, 9).now, 0u);
}

}  // namespace
