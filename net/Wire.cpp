/*
 * Turns packet structs into bytes and back again. Encode writes one kind byte, then the Put
 * overload for the packet's type appends the body. Read checks the total size and the kind, then
 * ReadBody runs the matching Take over a Reader and insists that no byte is left. Numbers travel
 * low byte first, strings as a 32-bit length and their bytes. Put and Take for one type must name
 * the same fields in the same order, as nothing in the bytes marks where a field begins.
 */
#include "net/Wire.h"

#include "map/MapText.h"
#include "play/Recording.h"

namespace net {

namespace {

// Sent bare, without a length: both sides count on its four bytes.
constexpr std::string_view kHelloMagic = "KBLM";

// ---- writing

void PutU8(std::string& bytes, uint8_t value) { bytes.push_back(static_cast<char>(value)); }

// Shifts rather than a memory copy, so the order does not depend on the machine: 0x0102 goes out
// as 02 01.
void PutU16(std::string& bytes, uint16_t value)
{
    PutU8(bytes, static_cast<uint8_t>(value & 0xff));
    PutU8(bytes, static_cast<uint8_t>(value >> 8));
}

void PutU32(std::string& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        PutU8(bytes, static_cast<uint8_t>((value >> shift) & 0xff));
}

// The low half goes first, which is the order Reader::U64 puts the halves together in.
void PutU64(std::string& bytes, uint64_t value)
{
    PutU32(bytes, static_cast<uint32_t>(value & 0xffffffffu));
    PutU32(bytes, static_cast<uint32_t>(value >> 32));
}

// Nothing is cut to size here; the limits on length are applied on the reading side, by
// Reader::String.
void PutString(std::string& bytes, std::string_view text)
{
    PutU32(bytes, static_cast<uint32_t>(text.size()));
    bytes.append(text);
}

// These values are part of the packet format, shared by BitsOf and InputOf. All eight bits are in
// use, so any byte is a valid input and InputOf has nothing to refuse.
enum InputBit : uint8_t {
    kUp = 0x01,
    kDown = 0x02,
    kLeft = 0x04,
    kRight = 0x08,
    kBomb = 0x10,
    kStart = 0x20,
    kPause = 0x40,
    kNewMap = 0x80,
};

// Packs the keys only; the clock reading in `now` is written separately by the Put for Inputs. Up
// and bomb held together give 0x01 | 0x10 = 0x11.
uint8_t BitsOf(const FrameInput& input)
{
    uint8_t bits = 0;
    const auto put = [&bits](bool on, InputBit bit) {
        if (on)
            bits = static_cast<uint8_t>(bits | bit);
    };
    put(input.seat.up, kUp);
    put(input.seat.down, kDown);
    put(input.seat.left, kLeft);
    put(input.seat.right, kRight);
    put(input.seat.bomb, kBomb);
    put(input.start, kStart);
    put(input.pause, kPause);
    put(input.newMap, kNewMap);
    return bits;
}

FrameInput InputOf(uint8_t bits)
{
    FrameInput input;
    input.seat.up = (bits & kUp) != 0;
    input.seat.down = (bits & kDown) != 0;
    input.seat.left = (bits & kLeft) != 0;
    input.seat.right = (bits & kRight) != 0;
    input.seat.bomb = (bits & kBomb) != 0;
    input.start = (bits & kStart) != 0;
    input.pause = (bits & kPause) != 0;
    input.newMap = (bits & kNewMap) != 0;
    return input;
}

// Puts the rules into a recording with nothing else filled in and encodes that. Take for Start
// calls this again to compare the result with what arrived, so equal rules must give equal bytes.
std::string RulesBytes(const PlayRules& rules, const MatchRules& match)
{
    Recording header;
    header.rules = rules;
    header.match = match;
    // The leading :: names the encoder of recordings, not net::Encode for packets.
    return ::Encode(header);
}

void Put(std::string& bytes, const Hello& hello)
{
    bytes.append(kHelloMagic);
    PutU16(bytes, hello.version);
    bytes.append(hello.code.data(), hello.code.size());
}

void Put(std::string& bytes, const Refused& refused) { PutU8(bytes, static_cast<uint8_t>(refused.reason)); }

void Put(std::string& bytes, const Start& start)
{
    PutU8(bytes, start.delay);
    PutU32(bytes, start.startTick);
    PutString(bytes, start.firstMap);
    PutString(bytes, RulesBytes(start.rules, start.match));
    PutU8(bytes, start.listed ? 1 : 0);
    PutU32(bytes, static_cast<uint32_t>(start.maps.size()));
    for (const SharedMap& map : start.maps) {
        PutString(bytes, map.name);
        // The flag keeps an unreadable map apart from an empty one: the first is a lone 0, the
        // second a 1 followed by a length of 0.
        PutU8(bytes, map.text ? 1 : 0);
        if (map.text)
            PutString(bytes, *map.text);
    }
}

// The clock readings as steps from the one before: a frame takes about the same time as the last.
void Put(std::string& bytes, const Inputs& inputs)
{
    PutU32(bytes, inputs.first);
    // Moved up by one so that -1, for none yet, fits an unsigned field: -1 is sent as 0 and 41 as
    // 42. Take subtracts it again.
    PutU32(bytes, static_cast<uint32_t>(inputs.confirmed + 1));
    PutU8(bytes, inputs.withTicks ? 1 : 0);
    PutU8(bytes, static_cast<uint8_t>(inputs.frames.size()));
    uint32_t last = 0;
    for (size_t i = 0; i < inputs.frames.size(); ++i) {
        const FrameInput& input = inputs.frames[i];
        PutU8(bytes, BitsOf(input));
        if (!inputs.withTicks)
            continue;
        if (i == 0) {
            PutU32(bytes, input.now);
        } else {
            // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF8 to
            // 0x00000008 is 16. It must fit 16 bits for the reader to rebuild the reading. With
            // clock readings, 32 frames take 5 + 31 * 3 = 98 bytes.
            PutU16(bytes, static_cast<uint16_t>(input.now - last));
        }
        last = input.now;
    }
}

void Put(std::string& bytes, const Hash& hash)
{
    PutU32(bytes, hash.frame);
    PutU64(bytes, hash.hash);
}

// The kind byte is the whole packet.
void Put(std::string&, const Bye&) {}

void Put(std::string& bytes, const Probe& probe)
{
    PutU32(bytes, probe.id);
    PutU32(bytes, probe.sentTick);
}

// Left without a general definition, so a packet type that has no kind of its own fails to build
// instead of going out under a wrong one.
template <typename T>
constexpr PacketKind KindFor();
template <> constexpr PacketKind KindFor<Hello>() { return PacketKind::Hello; }
template <> constexpr PacketKind KindFor<Refused>() { return PacketKind::Refused; }
template <> constexpr PacketKind KindFor<Start>() { return PacketKind::Start; }
template <> constexpr PacketKind KindFor<Inputs>() { return PacketKind::Inputs; }
template <> constexpr PacketKind KindFor<Hash>() { return PacketKind::Hash; }
template <> constexpr PacketKind KindFor<Bye>() { return PacketKind::Bye; }
template <> constexpr PacketKind KindFor<Probe>() { return PacketKind::Probe; }

// ---- reading

// Takes the bytes in order; the first fault stops it and is kept.
class Reader {
public:
    // Only a view is kept: the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }
    bool AtEnd() const { return m_position == m_bytes.size(); }

    // Returns false so that a caller can report and leave in one statement. An empty error means
    // no fault, so `what` must not be empty.
    bool Fail(const std::string& what)
    {
        if (!Failed())
            m_error = what;
        return false;
    }

    // Every read comes down to this one, so after a fault nothing more is taken. `taken` points
    // into the packet and is not a copy.
    bool Bytes(size_t count, std::string_view& taken)
    {
        if (Failed())
            return false;
        // The position never passes the size, so this subtraction cannot wrap, whereas adding a
        // huge count to the position could.
        if (m_bytes.size() - m_position < count)
            return Fail("cut short");
        taken = m_bytes.substr(m_position, count);
        m_position += count;
        return true;
    }

    bool U8(uint8_t& value)
    {
        std::string_view taken;
        if (!Bytes(1, taken))
            return false;
        value = static_cast<uint8_t>(taken[0]);
        return true;
    }

    bool U16(uint16_t& value)
    {
        uint8_t low = 0;
        uint8_t high = 0;
        if (!U8(low) || !U8(high))
            return false;
        value = static_cast<uint16_t>(low | (high << 8));
        return true;
    }

    bool U32(uint32_t& value)
    {
        std::string_view taken;
        if (!Bytes(4, taken))
            return false;
        value = 0;
        // Runs from the highest byte down: 10 27 00 00 gives 0x2710, which is 10000. The cast to
        // uint8_t keeps bytes of 0x80 and above from being sign-extended.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<uint8_t>(taken[static_cast<size_t>(i)]);
        return true;
    }

    bool U64(uint64_t& value)
    {
        uint32_t low = 0;
        uint32_t high = 0;
        if (!U32(low) || !U32(high))
            return false;
        value = (static_cast<uint64_t>(high) << 32) | low;
        return true;
    }

    bool Flag(bool& value)
    {
        uint8_t byte = 0;
        if (!U8(byte))
            return false;
        if (byte > 1)
            return Fail("a flag that is neither 0 nor 1");
        value = byte == 1;
        return true;
    }

    // A string no longer than `limit`: the length is checked against the limit and the bytes left
    // before anything is made of it.
    bool String(std::string& value, size_t limit, const char* what)
    {
        uint32_t size = 0;
        if (!U32(size))
            return false;
        if (size > limit)
            return Fail(std::string(what) + " too long");
        std::string_view taken;
        if (!Bytes(size, taken))
            return false;
        value.assign(taken);
        return true;
    }

private:
    std::string_view m_bytes;
    size_t m_position = 0;
    std::string m_error;
};

bool Take(Reader& reader, Hello& hello)
{
    std::string_view magic;
    if (!reader.Bytes(kHelloMagic.size(), magic))
        return false;
    if (magic != kHelloMagic)
        return reader.Fail("not a Kabloom greeting");
    std::string_view code;
    // The version and the code are taken as they come; neither is compared with anything here.
    if (!reader.U16(hello.version) || !reader.Bytes(kCodeLength, code))
        return false;
    // Bytes gave exactly kCodeLength characters, so the copy fills the array and no more.
    std::copy(code.begin(), code.end(), hello.code.begin());
    return true;
}

bool Take(Reader& reader, Refused& refused)
{
    uint8_t reason = 0;
    if (!reader.U8(reason))
        return false;
    // The check relies on the reasons being numbered without gaps; one added after Busy must move
    // the upper bound.
    if (reason < static_cast<uint8_t>(RefusedBecause::WrongVersion) || reason > static_cast<uint8_t>(RefusedBecause::Busy))
        return reader.Fail("an unknown reason");
    refused.reason = static_cast<RefusedBecause>(reason);
    return true;
}

bool Take(Reader& reader, Start& start)
{
    std::string rules;
    if (!reader.U8(start.delay) || !reader.U32(start.startTick)
        || !reader.String(start.firstMap, kMapNameLimit, "a map name") || !reader.String(rules, kRulesBytesLimit, "the rules"))
        return false;
    if (start.delay < 1 || start.delay > kDelayLimit)
        return reader.Fail("an input delay out of range");
    DecodeResult decoded = Decode(rules);
    if (!decoded.recording)
        return reader.Fail("the rules: " + decoded.error);
    // A recording can also hold frames and a first map. The packet has its own field for the map,
    // so both must be empty here.
    if (!decoded.recording->frames.empty() || !decoded.recording->firstMap.empty())
        return reader.Fail("the rules carry more than rules");
    start.rules = std::move(decoded.recording->rules);
    start.match = decoded.recording->match;
    // Only the form a game of this version writes: an older version or an opponent (which the host
    // never sends, F4 being off in a network game) would be read as something else than was sent.
    if (RulesBytes(start.rules, start.match) != rules)
        return reader.Fail("the rules not as this version writes them");
    uint32_t count = 0;
    if (!reader.Flag(start.listed) || !reader.U32(count))
        return false;
    // A folder that could not be listed must come with no maps. Otherwise 64 are accepted and 65
    // refused.
    if (count > kMapCountLimit || (!start.listed && count != 0))
        return reader.Fail("too many maps");
    for (uint32_t i = 0; i < count; ++i) {
        SharedMap map;
        bool read = false;
        if (!reader.String(map.name, kMapNameLimit, "a map name") || !reader.Flag(read))
            return false;
        if (read) {
            // The string must exist before it can be read into; without the flag, `text` stays
            // empty of any value.
            map.text.emplace();
            if (!reader.String(*map.text, kMapTextLimit, "a map"))
                return false;
        }
        start.maps.push_back(std::move(map));
    }
    return true;
}

bool Take(Reader& reader, Inputs& inputs)
{
    uint32_t confirmed = 0;
    uint8_t count = 0;
    if (!reader.U32(inputs.first) || !reader.U32(confirmed) || !reader.Flag(inputs.withTicks) || !reader.U8(count))
        return false;
    if (count > kFramesPerPacketLimit)
        return reader.Fail("too many frames");
    // Added in 64 bits, as 32 would wrap: from frame 4294967290, five frames are accepted and six
    // refused.
    if (static_cast<uint64_t>(inputs.first) + count > UINT32_MAX)
        return reader.Fail("frames past the last");
    inputs.confirmed = static_cast<int64_t>(confirmed) - 1;
    uint32_t last = 0;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t bits = 0;
        if (!reader.U8(bits))
            return false;
        FrameInput input = InputOf(bits);
        if (inputs.withTicks) {
            if (i == 0) {
                if (!reader.U32(input.now))
                    return false;
            } else {
                uint16_t step = 0;
                if (!reader.U16(step))
                    return false;
                // Undoes the steps made by Put, wrapping in the same way: 1000, then steps 16 and
                // 17, give 1016 and 1033.
                input.now = last + step;
            }
            last = input.now;
        }
        inputs.frames.push_back(input);
    }
    return true;
}

bool Take(Reader& reader, Hash& hash) { return reader.U32(hash.frame) && reader.U64(hash.hash); }

bool Take(Reader&, Bye&) { return true; }

bool Take(Reader& reader, Probe& probe) { return reader.U32(probe.id) && reader.U32(probe.sentTick); }

// Take may fail with the body half filled; the body is then dropped and only the error goes back.
template <typename T>
ReadResult ReadBody(Reader& reader)
{
    T body;
    if (!Take(reader, body))
        return { std::nullopt, reader.Error() };
    // A packet must be used up exactly: a Bye with even one byte after its kind is refused.
    if (!reader.AtEnd())
        return { std::nullopt, "bytes left over" };
    return { Packet(std::move(body)), {} };
}

}  // namespace

std::string Encode(const Packet& packet)
{
    std::string bytes;
    std::visit(
        [&bytes](const auto& body) {
            // The visitor sees a const reference, while KindFor is specialised for the plain
            // types, hence the decay.
            PutU8(bytes, static_cast<uint8_t>(KindFor<std::decay_t<decltype(body)>>()));
            Put(bytes, body);
        },
        packet);
    return bytes;
}

std::optional<PacketKind> KindOf(std::string_view bytes)
{
    if (bytes.empty())
        return std::nullopt;
    const auto kind = static_cast<uint8_t>(bytes[0]);
    // Depends on the kinds running without gaps from Hello to Probe; a kind added after Probe must
    // move this bound.
    if (kind < static_cast<uint8_t>(PacketKind::Hello) || kind > static_cast<uint8_t>(PacketKind::Probe))
        return std::nullopt;
    return static_cast<PacketKind>(kind);
}

ReadResult Read(std::string_view bytes)
{
    if (bytes.size() > kPacketLimit)
        return { std::nullopt, "a packet too large" };
    const std::optional<PacketKind> kind = KindOf(bytes);
    if (!kind)
        return { std::nullopt, bytes.empty() ? "an empty packet" : "an unknown kind of packet" };
    // KindOf has already turned away an empty packet, so there is a first byte to skip.
    Reader reader(bytes.substr(1));
    switch (*kind) {
    case PacketKind::Hello:
        return ReadBody<Hello>(reader);
    case PacketKind::Refused:
        return ReadBody<Refused>(reader);
    case PacketKind::Start:
        return ReadBody<Start>(reader);
    case PacketKind::Inputs:
        return ReadBody<Inputs>(reader);
    case PacketKind::Hash:
        return ReadBody<Hash>(reader);
    case PacketKind::Bye:
        return ReadBody<Bye>(reader);
    case PacketKind::Probe:
        return ReadBody<Probe>(reader);
    }
    // KindOf lets through only the kinds handled above, so this is reached only if it comes to
    // accept one that has no case here.
    return { std::nullopt, "an unknown kind of packet" };
}

}  // namespace net
