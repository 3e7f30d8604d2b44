#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "config/Rules.h"
#include "play/Match.h"
#include "play/Intents.h"

// The packets two games exchange, and their bytes. Every packet begins with its kind; a reader checks
// the kind, every length and every range before it takes a value, and sizes nothing by a number it has
// not checked against the bytes that are really there.

namespace net {

constexpr uint16_t kProtocolVersion = 1;
constexpr size_t kCodeLength = 8;
// The most frames of input one packet carries: the sender's frames the other side has not confirmed.
constexpr size_t kFramesPerPacketLimit = 32;
// What the host's map folder may hold for a network game: enough for any folder of maps we ship.
constexpr size_t kMapCountLimit = 64;
constexpr size_t kMapNameLimit = 255;
constexpr size_t kRulesBytesLimit = 64 * 1024;
constexpr uint8_t kDelayLimit = 16;  // frames of input delay
// The largest packet any side sends or takes.
constexpr size_t kPacketLimit = 256 * 1024;

enum class PacketKind : uint8_t { Hello = 1, Refused = 2, Start = 3, Inputs = 4, Hash = 5, Bye = 6, Probe = 7 };

using JoinCode = std::array<char, kCodeLength>;

// The joiner's first packet: nothing else is read from a peer before it is checked.
struct Hello {
    uint16_t version = kProtocolVersion;
    JoinCode code{};

    bool operator==(const Hello&) const = default;
};

enum class RefusedBecause : uint8_t { WrongVersion = 1, WrongCode = 2, Busy = 3 };

struct Refused {
    RefusedBecause reason = RefusedBecause::WrongCode;

    bool operator==(const Refused&) const = default;
};

// One map file of the host's folder as the host read it.
struct SharedMap {
    std::string name;
    std::optional<std::string> text;  // nothing when the host could not read it

    bool operator==(const SharedMap&) const = default;
};

// Everything of the host's files the game needs, and how the game starts: sent to the joiner when it
// is let in.
struct Start {
    uint8_t delay = 1;       // frames between reading a key and the frame that takes it
    uint32_t startTick = 0;  // the host's clock as the first game starts
    std::string firstMap;    // the map named for the first game, or empty
    PlayRules rules;
    MatchRules match;        // the host's matches: the rounds to win and the round time
    bool listed = true;      // whether the host's folder could be listed at all
    std::vector<SharedMap> maps;

    bool operator==(const Start&) const = default;
};

// What one side asks for in one frame: its player's moves and bomb, and the function keys.
struct FrameInput {
    SeatIntents seat;
    bool start = false;
    bool pause = false;
    bool newMap = false;
    uint32_t now = 0;  // the host's clock reading for the frame (the host's packets only)

    bool operator==(const FrameInput&) const = default;
};

// A side's inputs for the frames first, first + 1, ...; and the last frame of the other side's it
// holds with every frame before it (its acknowledgement), or -1 for none yet.
struct Inputs {
    uint32_t first = 0;
    int64_t confirmed = -1;
    bool withTicks = false;  // the host's: each frame carries the clock reading
    std::vector<FrameInput> frames;

    bool operator==(const Inputs&) const = default;
};

// The hash of the state after a frame, for the other side to compare with its own.
struct Hash {
    uint32_t frame = 0;
    uint64_t hash = 0;

    bool operator==(const Hash&) const = default;
};

// The player has left (Escape).
struct Bye {
    bool operator==(const Bye&) const = default;
};

// The host's measure of the round trip before the game starts: the joiner sends each one back as it came.
struct Probe {
    uint32_t id = 0;
    uint32_t sentTick = 0;

    bool operator==(const Probe&) const = default;
};

using Packet = std::variant<Hello, Refused, Start, Inputs, Hash, Bye, Probe>;

std::string Encode(const Packet& packet);

struct ReadResult {
    std::optional<Packet> packet;
    std::string error;  // what is wrong, when there is no packet
};

// Reads one packet; anything else (another kind, bytes cut short or left over, a count or a size out
// of its range) gives no packet and the error.
ReadResult Read(std::string_view bytes);

// The kind a packet says it is, without reading the rest: nothing for an empty packet or an unknown kind.
std::optional<PacketKind> KindOf(std::string_view bytes);

}  // namespace net
