/*
 * Runs a host and a joiner against each other over loopback. The join blocks on a thread of its
 * own while the test's thread serves the listener, so neither side gets on unless the loops here
 * keep the host running. When a channel comes out, the host has to send its start before the test
 * waits on the future, because the join delivers that start with its result. The host's clock is a
 * number handed to each pass, which lets a lockout of seconds go by without sleeping.
 */
#include <gtest/gtest.h>

#include <future>

#include "net/Link.h"
#include "support/NetFixture.h"

namespace {

using namespace net;
using namespace nettest;

// The future comes from std::async, so its destructor waits for the join: a test that stops at a
// failed ASSERT still ends, at the latest when the join gives up.
std::future<Joined> JoinAsync(const Address& address, const char* code, uint32_t timeoutMs = 3000)
{
    // The code is made before the thread starts and captured by value, as is the address, so the
    // thread holds nothing of the caller's.
    const JoinCode joinCode = Code(code);
    return std::async(std::launch::async, [address, joinCode, timeoutMs] { return Join(address, joinCode, timeoutMs); });
}

// The host's side of a join with the right code: the round trip measured, the start sent.
Start Welcome(Channel& channel)
{
    const RoundTrip trip = MeasureRoundTrip(channel, 4, 1000);
    Start start;
    // No game is played from this start; its fields only have to arrive unchanged.
    start.delay = 2;
    start.startTick = trip.mean;
    start.firstMap = "x.map";
    channel.Send(start, true);
    // The tests wait for the join right after this without polling the channel again, so the start
    // has to leave now.
    channel.Flush();
    return start;
}

TEST(JoinCode, DrawnFreshFromTheClearAlphabetAndReadBack)
{
    const JoinCode a = NewJoinCode();
    const JoinCode b = NewJoinCode();
    EXPECT_NE(a, b);  // one chance in 25^8 that this fails
    for (const char c : CodeText(a))
        EXPECT_NE(kCodeAlphabet.find(c), std::string_view::npos) << c;
    EXPECT_EQ(ParseJoinCode(CodeText(a)), a);
    EXPECT_EQ(ParseJoinCode("acdefghj"), ParseJoinCode("ACDEFGHJ"));
    for (const char* bad : { "", "ACDEFGH", "ACDEFGHJK", "ACDEFGH0", "ACDEFGHI", "ACDE-GHJ" })
        EXPECT_FALSE(ParseJoinCode(bad)) << bad;
}

TEST(Address, HostAndPort)
{
    struct Case {
        const char* text;
        const char* host;
        uint16_t port;
    };
    // Brackets part an IPv6 host from its port: "[::1]:5" gives ::1 and 5, while "[fe80::1]" takes
    // the default port.
    for (const Case& test : { Case{ "example.org", "example.org", kDefaultPort }, Case{ "10.0.0.2:4000", "10.0.0.2", 4000 },
                              Case{ "[::1]:5", "::1", 5 }, Case{ "[fe80::1]", "fe80::1", kDefaultPort } }) {
        std::string error;
        const std::optional<Address> address = ParseAddress(test.text, error);
        ASSERT_TRUE(address) << test.text << ": " << error;
        EXPECT_EQ(address->host, test.host);
        EXPECT_EQ(address->port, test.port);
    }
    // 0 and 65536 lie just outside the ports accepted, and a bare "::1" is refused because its
    // colons could also begin a port.
    for (const char* bad : { "", ":4000", "host:", "host:0", "host:65536", "host:12a", "::1", "[::1", "[::1]x" }) {
        std::string error;
        EXPECT_FALSE(ParseAddress(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Handshake, TheRightCodeGetsInAndTheStart)
{
    TestHost host = Listen("ACDEFGHJ");
    ASSERT_TRUE(host.listener);
    std::future<Joined> joining = JoinAsync(Loopback(host), "ACDEFGHJ");
    std::unique_ptr<Channel> channel = ServeUntilIn(host, 1000, 10);
    ASSERT_TRUE(channel);
    const Start sent = Welcome(*channel);
    const Joined joined = joining.get();
    ASSERT_TRUE(joined.channel) << joined.error;
    EXPECT_EQ(joined.start, sent);
    EXPECT_TRUE(host.log.empty());
}

// The code is never in the log, and the joiner is told why it was refused.
TEST(Handshake, AWrongCodeIsRefusedWithOneLineThatHidesTheCode)
{
    TestHost host = Listen("ACDEFGHJ");
    std::future<Joined> joining = JoinAsync(Loopback(host), "ACDEFGHK");
    // wait_for with zero seconds only asks whether the join has ended. The cap of 300 passes keeps
    // a stuck join from looping forever; get() then waits for its timeout.
    for (int i = 0; i < 300 && joining.wait_for(std::chrono::seconds(0)) != std::future_status::ready; ++i)
        EXPECT_FALSE(host.listener->Serve(10, 1000, host.Log()));
    const Joined joined = joining.get();
    EXPECT_FALSE(joined.channel);
    EXPECT_EQ(joined.error, "the host refused the join code");
    // Comparing the whole log also proves that no second line was written.
    ASSERT_EQ(host.log, std::vector<std::string>{ "Network: a player with a wrong join code was refused" });
}

// After five wrong codes nobody is answered for 10 s on the host's clock, not even the right code;
// then the right code gets in.
TEST(Handshake, FiveWrongCodesLockTheDoorForTenSeconds)
{
    TestHost host = Listen("ACDEFGHJ");
    // The clock stands at 1000 through all the attempts, so the lockout counts from there. The
    // last wrong code is still answered with a refusal.
    for (int attempt = 0; attempt < Listener::kWrongCodesBeforeLockout; ++attempt) {
        std::future<Joined> joining = JoinAsync(Loopback(host), "ACDEFGHK");
        for (int i = 0; i < 300 && joining.wait_for(std::chrono::seconds(0)) != std::future_status::ready; ++i)
            host.listener->Serve(10, 1000, host.Log());
        EXPECT_EQ(joining.get().error, "the host refused the join code");
    }
    EXPECT_EQ(host.log.back(), "Network: too many wrong join codes; no answer for 10 s");

    // This join waits in real time while the host's clock is stepped, hence a timeout longer than
    // the default.
    std::future<Joined> joining = JoinAsync(Loopback(host), "ACDEFGHJ", 6000);
    // 9.9 s of the host's clock pass, the joiner waiting
    for (int i = 0; i < 99; ++i)
        ASSERT_FALSE(host.listener->Serve(10, 1000 + static_cast<uint32_t>(i) * 100, host.Log())) << i;
    // The clock jumps to the end of the lockout, and the join that was kept waiting gets in
    // without a new attempt.
    std::unique_ptr<Channel> channel = ServeUntilIn(host, 1000 + Listener::kLockoutMs, 10);
    ASSERT_TRUE(channel);
    Welcome(*channel);
    EXPECT_TRUE(joining.get().channel);
}

TEST(Handshake, AnotherVersionIsRefused)
{
    TestHost host = Listen("ACDEFGHJ");
    const Address address = Loopback(host);
    // The code is right, so the version alone causes the refusal.
    std::future<Joined> joining = std::async(std::launch::async, [address] {
        return Join(address, Code("ACDEFGHJ"), 3000, static_cast<uint16_t>(kProtocolVersion + 1));
    });
    for (int i = 0; i < 300 && joining.wait_for(std::chrono::seconds(0)) != std::future_status::ready; ++i)
        EXPECT_FALSE(host.listener->Serve(10, 1000, host.Log()));
    EXPECT_EQ(joining.get().error, "the host plays another version of the game");
    EXPECT_EQ(host.log, std::vector<std::string>{ "Network: a game of another protocol version was refused" });
}

// Once a joiner is in, anyone else who comes is refused as busy, and the game goes on.
TEST(Handshake, OnePeerAtATime)
{
    TestHost host = Listen("ACDEFGHJ");
    const Address address = Loopback(host);
    std::future<Joined> first = JoinAsync(address, "ACDEFGHJ");
    std::unique_ptr<Channel> channel = ServeUntilIn(host, 1000, 10);
    ASSERT_TRUE(channel);
    Welcome(*channel);
    const Joined joined = first.get();
    ASSERT_TRUE(joined.channel);

    std::future<Joined> second = JoinAsync(address, "ACDEFGHJ");
    // The listener is not served here: the newcomer gets its answer while the host's channel is
    // polled.
    for (int i = 0; i < 300 && second.wait_for(std::chrono::seconds(0)) != std::future_status::ready; ++i) {
        EXPECT_FALSE(channel->Poll(10).disconnected);
        joined.channel->Poll(0);
    }
    EXPECT_EQ(second.get().error, "the host has a player already");
    // A packet that still arrives shows that the refusal left the first connection working.
    joined.channel->Send(Bye{}, true);
    joined.channel->Flush();
    bool heard = false;
    for (int i = 0; i < 100 && !heard; ++i)
        for (const Packet& packet : channel->Poll(10).packets)
            heard = heard || std::holds_alternative<Bye>(packet);
    EXPECT_TRUE(heard);
}

}  // namespace
