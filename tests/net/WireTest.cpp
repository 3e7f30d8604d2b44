/*
 * Checks the packets two players exchange: what Encode writes, Read must give back, and bytes that
 * break the format must be refused with the right error. Two helpers, SomeStart and SomeInputs,
 * give filled-in packets for the round trip and for spoiling one field at a time. Body and U32
 * build bytes by hand where a packet's form itself must be wrong. Because the error text is
 * compared as well, a case that fails at some other check than its own does not pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/MapText.h"
#include "net/Wire.h"
#include "play/Recording.h"
#include "support/PlayFixture.h"

namespace {

using namespace net;

// One map carries its text and the other has none, so both forms of a SharedMap go through the
// round trip. The tests below spoil single fields of this packet and rely on the rest being
// acceptable to Read.
Start SomeStart()
{
    Start start;
    start.delay = 3;
    start.startTick = 0xfffffff0u;
    start.firstMap = "lanes.map";
    start.rules = playtest::TestRules();
    start.match = MatchRules{ .wins = 3, .roundSeconds = 45 };  // the host's match reaches the joiner
    start.maps = { SharedMap{ "lanes.map", testsupport::MapWith({ { 1, 1, 1 } }) }, SharedMap{ "gone.map", std::nullopt } };
    return start;
}

Inputs SomeInputs(bool withTicks)
{
    Inputs inputs;
    inputs.first = 40;
    inputs.confirmed = 38;
    inputs.withTicks = withTicks;
    FrameInput walk;
    walk.seat.left = true;
    walk.now = withTicks ? 0xffffffe0u : 0;  // the readings wrap within the packet
    FrameInput bomb;
    bomb.seat.bomb = true;
    bomb.pause = true;
    bomb.now = withTicks ? 0x00000010u : 0;
    // From 0xffffffe0 to 0x10 is a step of 48 ms across the wrap, and on to 0x30 one of 32.
    // Without ticks all the readings stay 0.
    FrameInput all{ SeatIntents{ true, true, true, true, true }, true, true, true, withTicks ? 0x00000030u : 0 };
    inputs.frames = { walk, bomb, all };
    return inputs;
}

// Puts the kind's single byte before a body written by hand, going round Encode.
std::string Body(PacketKind kind, const std::string& body)
{
    return std::string(1, static_cast<char>(kind)) + body;
}

// Lowest byte first, the order Read expects: 0x01020304 becomes 04 03 02 01.
std::string U32(uint32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xff));
    return bytes;
}

TEST(Wire, EveryKindReadsBackAsWritten)
{
    Inputs none;
    const std::vector<Packet> packets = {
        Hello{ kProtocolVersion, { 'A', 'C', 'D', 'E', 'F', 'G', 'H', 'J' } },
        Refused{ RefusedBecause::WrongCode },
        Refused{ RefusedBecause::Busy },
        SomeStart(),
        Start{},
        SomeInputs(true),
        SomeInputs(false),
        none,
        Hash{ 96, 0x0123456789abcdefull },
        Bye{},
        Probe{ 7, 123456 },
    };
    for (const Packet& packet : packets) {
        const std::string bytes = Encode(packet);
        const ReadResult read = Read(bytes);
        ASSERT_TRUE(read.packet) << "kind " << packet.index() << ": " << read.error;
        EXPECT_EQ(*read.packet, packet) << "kind " << packet.index();
        // Equal packets are not enough: writing the read packet again must give the same bytes.
        EXPECT_EQ(Encode(*read.packet), bytes);
    }
}

// Every packet cut short anywhere, and with a byte more, is refused.
TEST(Wire, CutOrLongerPacketsAreRefused)
{
    for (const Packet& packet : std::vector<Packet>{ SomeStart(), SomeInputs(true), Hello{}, Hash{}, Probe{} }) {
        const std::string bytes = Encode(packet);
        for (size_t size = 0; size < bytes.size(); ++size)
            EXPECT_FALSE(Read(bytes.substr(0, size)).packet) << "kind " << packet.index() << " cut to " << size;
        // Adds a char, which appends one zero byte; a string literal "\0" would append nothing.
        EXPECT_EQ(Read(bytes + '\0').error, "bytes left over");
    }
}

TEST(Wire, CountsAndSizesOutOfRangeAreRefusedBeforeUse)
{
    // The body is first, confirmed, the flag, a count of one byte, then a byte for each frame. The
    // frames are all there, so the count alone is at fault.
    const std::string tooManyFrames = Body(PacketKind::Inputs, U32(0) + U32(0) + '\0' + static_cast<char>(kFramesPerPacketLimit + 1)
                                                                   + std::string(kFramesPerPacketLimit + 1, '\0'));
    // Two frames from UINT32_MAX on: the second would be numbered 0 after the wrap.
    const std::string pastTheLast = Body(PacketKind::Inputs, U32(UINT32_MAX) + U32(0) + '\0' + '\2' + std::string(2, '\0'));
    // A length of 4 GiB that the bytes do not hold: nothing is made of that size.
    std::string hugeName = Body(PacketKind::Start, std::string("\1") + U32(0) + U32(0xffffffffu));
    // Encode writes the values of these spoiled packets as they are, so it is Read that must
    // refuse them.
    Start many = SomeStart();
    many.maps.assign(kMapCountLimit + 1, SharedMap{ "a.map", "0\n" });
    Start longMap = SomeStart();
    longMap.maps[0].text = std::string(kMapTextLimit + 1, '0');
    Start noDelay = SomeStart();
    noDelay.delay = 0;
    Start slowDelay = SomeStart();
    slowDelay.delay = kDelayLimit + 1;
    std::string badRules = Encode(SomeStart());
    // Skips kind (1), delay (1), start tick (4), name length (4), the 9 letters of "lanes.map" and
    // the length of the rules (4), which gives index 23. XOR with a value other than 0 is sure to
    // change the byte.
    badRules[1 + 1 + 4 + 4 + SomeStart().firstMap.size() + 4] ^= 0x55;  // the magic of the rules
    std::string badFlag = Encode(SomeInputs(true));
    // The flag follows the kind and the two numbers of 4 bytes, at index 9.
    badFlag[1 + 8] = 2;
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        { "empty", "", "an empty packet" },
        { "unknown kind", std::string(1, '\x7f'), "an unknown kind of packet" },
        { "kind 0", std::string(1, '\0'), "an unknown kind of packet" },
        { "too many frames", tooManyFrames, "too many frames" },
        { "frames past the last", pastTheLast, "frames past the last" },
        { "a huge name", hugeName, "a map name too long" },
        { "too many maps", Encode(many), "too many maps" },
        { "a map too long", Encode(longMap), "a map too long" },
        { "no delay", Encode(noDelay), "an input delay out of range" },
        { "a delay too long", Encode(slowDelay), "an input delay out of range" },
        { "a bad flag", badFlag, "a flag that is neither 0 nor 1" },
        { "a packet too large", std::string(kPacketLimit + 1, '\4'), "a packet too large" },
        { "an unknown reason", Body(PacketKind::Refused, "\x09"), "an unknown reason" },
        { "not a greeting", Body(PacketKind::Hello, "HTTP/1.1xx"), "not a Kabloom greeting" },
    };
    for (const Case& test : cases) {
        const ReadResult read = Read(test.bytes);
        EXPECT_FALSE(read.packet) << test.name;
        EXPECT_EQ(read.error, test.error) << test.name;
    }
    const ReadResult rules = Read(badRules);
    EXPECT_FALSE(rules.packet);
    // rfind from position 0 matches at the start only; what follows the prefix is left open.
    EXPECT_EQ(rules.error.rfind("the rules: ", 0), 0u) << rules.error;
}

// The rules travel as a replay's header: one that reads but is not what this version writes (an older
// version's, or one naming an opponent) would come back as other bytes than were sent, and is refused.
TEST(Wire, RulesOnlyAsThisVersionWritesThem)
{
    // Delay 3, tick 0 and an empty map name around the given rules, so that only the rules differ
    // between the calls.
    const auto startWith = [](const std::string& rules) {
        return Body(PacketKind::Start, std::string("\3") + U32(0) + U32(0) + U32(static_cast<uint32_t>(rules.size())) + rules
                                           + '\1' + U32(0));
    };
    Recording header;
    header.rules = playtest::TestRules();
    header.match = MatchRules{ .wins = 3, .roundSeconds = 45 };
    // The recording's own Encode from the global namespace, not the packets' one in net.
    const std::string written = ::Encode(header);
    ASSERT_TRUE(Read(startWith(written)).packet) << Read(startWith(written)).error;

    Recording withOpponent = header;
    withOpponent.opponent = Opponent::Bomber;
    // Version 1 had neither the opponent nor the match: its header ends before them.
    std::string versionOne = written.substr(0, written.size() - 4) + '\0';
    // The version is the byte after the first line break.
    versionOne[written.find('\n') + 1] = 1;
    // The old header must be readable by itself; otherwise the refusal below could come from a
    // failed decode instead of the comparison with what is written now.
    ASSERT_TRUE(Decode(versionOne).recording) << Decode(versionOne).error;
    for (const std::string& rules : { ::Encode(withOpponent), versionOne }) {
        const ReadResult read = Read(startWith(rules));
        EXPECT_FALSE(read.packet);
        EXPECT_EQ(read.error, "the rules not as this version writes them");
    }
}

}  // namespace
