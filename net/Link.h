#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/Wire.h"

// The transport between two games: ENet over one UDP port. The host listens and lets in the one
// joiner that greets it with the protocol's version and the join code; the joiner connects and greets.

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace net {

constexpr uint16_t kDefaultPort = 34127;

// Capital letters and digits that are not easily taken for one another.
inline constexpr std::string_view kCodeAlphabet = "ACDEFGHJKMNPQRTUVWXY34679";

// A fresh code, drawn from the system's random source.
JoinCode NewJoinCode();
// The code as typed (small letters taken as capitals); nothing when it is not 8 characters of the alphabet.
std::optional<JoinCode> ParseJoinCode(std::string_view text);
std::string CodeText(const JoinCode& code);

struct Address {
    std::string host;
    uint16_t port = kDefaultPort;
};
// HOST or HOST:PORT (an IPv6 address in brackets: [::1]:34127); nothing, with `error` set, otherwise.
std::optional<Address> ParseAddress(std::string_view text, std::string& error);
// A port from 1 to 65535.
std::optional<uint16_t> ParsePort(std::string_view text);

// The one other game, once it is in.
class Channel {
public:
    Channel(ENetHost* host, ENetPeer* peer);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Reliable packets arrive once and in order; the others may be lost, and come late or twice.
    void Send(const Packet& packet, bool reliable);
    // Any bytes as one packet (the tests' hostile peer).
    void SendBytes(std::string_view bytes, bool reliable);

    struct Received {
        std::vector<Packet> packets;  // those that read well, in order
        size_t damaged = 0;           // those that did not, left unread
        bool disconnected = false;    // the other game is gone
    };
    // What has come: waits up to `waitMs` for the first event, then takes what is there without
    // waiting, a bounded number of events in all. Anyone else who connects is refused as busy.
    Received Poll(uint32_t waitMs);
    // Sends what is queued now.
    void Flush();
    // Lets the other game know this one is going, after what is queued is sent: waits up to `waitMs`
    // for the other side to confirm it all.
    void Close(uint32_t waitMs);

    uint32_t RoundTrip() const;  // ms, as ENet measures it
    uint32_t RoundTripVariance() const;
    uint64_t BytesSent() const { return m_bytesSent; }
    uint64_t BytesReceived() const { return m_bytesReceived; }

private:
    void Count();

    ENetHost* m_host;
    ENetPeer* m_peer;
    uint64_t m_bytesSent = 0;
    uint64_t m_bytesReceived = 0;
};

using LogLine = std::function<void(const std::string&)>;

// The host's port while it waits for its joiner.
class Listener {
public:
    // Nothing, with `error` set, when the port cannot be had.
    static std::unique_ptr<Listener> Open(uint16_t port, const JoinCode& code, std::string& error);
    ~Listener();
    Listener(const Listener&) = delete;
    uint16_t Port() const;
    Listener& operator=(const Listener&) = delete;

    // Serves who comes for up to `waitMs`: one who greets with the right version and code gets the
    // channel; anyone else is refused, with a line in the log that never shows the code. After
    // kWrongCodesBeforeLockout wrong codes no greeting is answered for kLockoutMs.
    std::unique_ptr<Channel> Serve(uint32_t waitMs, uint32_t now, const LogLine& log);

    static constexpr int kWrongCodesBeforeLockout = 5;
    static constexpr uint32_t kLockoutMs = 10000;
    static constexpr uint32_t kGreetingTimeoutMs = 5000;  // a peer that does not greet is let go
    static constexpr size_t kPendingLimit = 8;

private:
    struct Pending {
        ENetPeer* peer = nullptr;
        uint32_t since = 0;
        std::optional<Hello> hello;
    };

    Listener(ENetHost* host, const JoinCode& code) : m_host(host), m_code(code) {}
    void Take(ENetPeer* peer, std::string_view bytes, uint32_t now, const LogLine& log);
    std::unique_ptr<Channel> Answer(uint32_t now, const LogLine& log);
    void Refuse(ENetPeer* peer, RefusedBecause reason);
    void Forget(ENetPeer* peer);

    ENetHost* m_host;
    JoinCode m_code;
    std::vector<Pending> m_pending;
    int m_wrongCodes = 0;
    std::optional<uint32_t> m_lockedSince;
};

struct RoundTrip {
    uint32_t mean = 0;    // ms
    uint32_t spread = 0;  // ms: the largest distance of a sample from the mean
};
// The host's measure, by `samples` probes the joiner sends back, within `timeoutMs`; probes lost count
// as the timeout.
RoundTrip MeasureRoundTrip(Channel& channel, uint32_t samples, uint32_t timeoutMs);

struct Joined {
    std::unique_ptr<Channel> channel;
    std::optional<Start> start;
    std::string error;  // for the player, when there is no channel
};

// Connects, greets and waits for the host's start, all within `timeoutMs` (and the host's lockout).
Joined Join(const Address& address, const JoinCode& code, uint32_t timeoutMs, uint16_t version = kProtocolVersion);

}  // namespace net
