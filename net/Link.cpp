/*
 * Connects two games over ENet, from the join code to an open channel. The hosting side opens a
 * Listener and calls Serve repeatedly; it gathers peers and their greetings in m_pending, and
 * Answer turns the first acceptable one into a Channel, which takes over the ENet host and leaves
 * the Listener without one. The joining side calls Join, which sends the greeting and echoes
 * probes until a start or a refusal arrives. ENet does its network work only when serviced, so a
 * Channel has to be polled regularly to stay alive.
 */
#include "net/Link.h"

#include <enet/enet.h>

#include <algorithm>
#include <random>

#include "platform/Clock.h"

namespace net {

namespace {

// One slot more than the pending limit, so that a peer arriving when the list is full can still
// connect and be told the port is busy.
constexpr size_t kPeerSlots = Listener::kPendingLimit + 1;
constexpr size_t kChannels = 1;
constexpr size_t kEventsPerPoll = 256;  // a flood waits for the next poll, never holds up a frame
// ENet's limits on what one peer may make the other hold.
constexpr size_t kWaitingDataLimit = 2 * kPacketLimit;
// Silence after which ENet gives the other side up.
constexpr uint32_t kTimeoutMinimumMs = 1000;
constexpr uint32_t kTimeoutMaximumMs = 2000;

bool EnetReady()
{
    // The static runs the initialization once, on first use, and a failure is remembered rather
    // than tried again.
    static const bool ready = enet_initialize() == 0;
    return ready;
}

void Limit(ENetHost* host)
{
    host->maximumPacketSize = kPacketLimit;
    host->maximumWaitingData = kWaitingDataLimit;
}

void SendBytesTo(ENetPeer* peer, std::string_view bytes, bool reliable)
{
    // ENet copies the bytes here, so the caller's buffer may be a temporary. Unreliable packets go
    // unsequenced: they can be lost or arrive out of order.
    ENetPacket* enetPacket = enet_packet_create(bytes.data(), bytes.size(),
                                                reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    // A successful send hands the packet to ENet. Only after a failed one is it still ours to
    // destroy.
    if (enetPacket && enet_peer_send(peer, 0, enetPacket) != 0)
        enet_packet_destroy(enetPacket);
}

void SendTo(ENetPeer* peer, const Packet& packet, bool reliable)
{
    SendBytesTo(peer, Encode(packet), reliable);
}

std::string_view BytesOf(const ENetPacket* packet)
{
    // The view points into the packet, so it has to be read before enet_packet_destroy.
    return { reinterpret_cast<const char*>(packet->data), packet->dataLength };
}

// Compares every character whatever the first difference, so the time taken tells nothing.
bool SameCode(const JoinCode& a, const JoinCode& b)
{
    unsigned difference = 0;
    for (size_t i = 0; i < kCodeLength; ++i)
        difference |= static_cast<unsigned>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
    return difference == 0;
}

}  // namespace

JoinCode NewJoinCode()
{
    std::random_device source;
    // Both bounds are inclusive, hence the size minus one.
    std::uniform_int_distribution<size_t> pick(0, kCodeAlphabet.size() - 1);
    JoinCode code{};
    for (char& c : code)
        c = kCodeAlphabet[pick(source)];
    return code;
}

std::optional<JoinCode> ParseJoinCode(std::string_view text)
{
    if (text.size() != kCodeLength)
        return std::nullopt;
    JoinCode code{};
    for (size_t i = 0; i < kCodeLength; ++i) {
        char c = text[i];
        // Small letters are raised before the alphabet check, so a code may be typed in either
        // case and still compare equal to the host's.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (kCodeAlphabet.find(c) == std::string_view::npos)
            return std::nullopt;
        code[i] = c;
    }
    return code;
}

std::string CodeText(const JoinCode& code)
{
    return std::string(code.data(), code.size());
}

std::optional<uint16_t> ParsePort(std::string_view text)
{
    // Five digits reach 99999 at most, so the sum below cannot overflow. The range check comes
    // before the narrowing, or 65537 would turn into port 1.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    uint32_t port = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        port = port * 10 + static_cast<uint32_t>(c - '0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return static_cast<uint16_t>(port);
}

// Splits HOST, HOST:PORT or [HOST]:PORT. For "[x]:70" the bracket closes at 2, so the host is the
// one character from 1 and the port starts at 4. Without a port, address.port keeps its default;
// when nothing is returned, error says why.
std::optional<Address> ParseAddress(std::string_view text, std::string& error)
{
    Address address;
    std::string_view host = text;
    std::string_view port;
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close == std::string_view::npos || (close + 1 < text.size() && text[close + 1] != ':')) {
            error = "an address in brackets needs its closing bracket, then at most :PORT";
            return std::nullopt;
        }
        host = text.substr(1, close - 1);
        if (close + 1 < text.size())
            port = text.substr(close + 2);
        else
            port = {};
        // A colon with nothing after it must not pass for a missing port. The "-" is no number, so
        // ParsePort turns it down below.
        if (close + 1 < text.size() && port.empty())
            port = "-";
    } else if (const size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        // The first and last colon differ, so there are several, and where the port would begin is
        // unclear.
        if (text.find(':') != colon) {
            error = "an IPv6 address goes in brackets: [ADDRESS]:PORT";
            return std::nullopt;
        }
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty())
            port = "-";
    }
    if (host.empty()) {
        error = "no host named";
        return std::nullopt;
    }
    if (!port.empty()) {
        const std::optional<uint16_t> number = ParsePort(port);
        if (!number) {
            error = "a port is a number from 1 to 65535";
            return std::nullopt;
        }
        address.port = *number;
    }
    address.host = std::string(host);
    return address;
}

// ---- the channel

Channel::Channel(ENetHost* host, ENetPeer* peer) : m_host(host), m_peer(peer)
{
    // The channel owns the ENet host from here on. The 0 keeps ENet's default retry limit, while
    // the two times bound how long a silent peer is kept.
    enet_peer_timeout(m_peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
}

Channel::~Channel()
{
    // Tells the other side at once without waiting for an answer. The host goes last, because its
    // peers live inside it.
    if (m_peer)
        enet_peer_disconnect_now(m_peer, 0);
    enet_host_flush(m_host);
    enet_host_destroy(m_host);
}

void Channel::Send(const Packet& packet, bool reliable)
{
    // After a disconnect, packets are dropped silently. Otherwise they are only queued, and leave
    // at the next Flush or Poll.
    if (m_peer)
        SendTo(m_peer, packet, reliable);
}

void Channel::SendBytes(std::string_view bytes, bool reliable)
{
    if (m_peer)
        SendBytesTo(m_peer, bytes, reliable);
}

void Channel::Count()
{
    // Moves ENet's counters into the channel's totals and zeroes them, so that no byte is counted
    // twice and ENet's counters do not overflow.
    m_bytesSent += m_host->totalSentData;
    m_bytesReceived += m_host->totalReceivedData;
    m_host->totalSentData = 0;
    m_host->totalReceivedData = 0;
}

// Only the first pass may wait, for up to waitMs. Packets from the channel's own peer are decoded,
// and those that cannot be read are counted as damaged.
Channel::Received Channel::Poll(uint32_t waitMs)
{
    Received received;
    ENetEvent event;
    for (size_t count = 0; count < kEventsPerPoll; ++count) {
        // one pass over the socket, then the events it brought
        const int got = count == 0 ? enet_host_service(m_host, &event, waitMs) : enet_host_check_events(m_host, &event);
        if (got <= 0)
            break;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (event.peer != m_peer) {
                // The refusal is reliable and the disconnect a later one, so that the newcomer
                // gets the reason before the connection closes.
                SendTo(event.peer, Refused{ RefusedBecause::Busy }, true);
                enet_peer_disconnect_later(event.peer, 0);
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (event.peer == m_peer) {
                ReadResult read = Read(BytesOf(event.packet));
                if (read.packet)
                    received.packets.push_back(std::move(*read.packet));
                else
                    ++received.damaged;
            }
            // Packets from other peers are destroyed too, unread, since a received packet belongs
            // to the receiver.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (event.peer == m_peer) {
                // ENet can reuse the peer's slot for a newcomer, so the old pointer must not be
                // kept for comparison.
                m_peer = nullptr;
                received.disconnected = true;
            }
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    // Repeats the news on each later poll, so a caller that missed it once still learns of it.
    if (!m_peer)
        received.disconnected = true;
    Count();
    return received;
}

void Channel::Flush()
{
    enet_host_flush(m_host);
    Count();
}

void Channel::Close(uint32_t waitMs)
{
    if (!m_peer)
        return;
    // Lets queued packets go out before the disconnect. The loop below then services the host
    // until the peer confirms or waitMs is over; if it never confirms, the destructor cuts the
    // connection.
    enet_peer_disconnect_later(m_peer, 0);
    enet_host_flush(m_host);
    const uint32_t begin = platform::GetTickCount();
    ENetEvent event;
    while (m_peer && platform::GetTickCount() - begin < waitMs) {
        if (enet_host_service(m_host, &event, 10) <= 0)
            continue;
        if (event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
        else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == m_peer)
            m_peer = nullptr;
    }
    Count();
}

uint32_t Channel::RoundTrip() const
{
    // A result of 0 can mean that the peer is gone, not that the link is fast.
    return m_peer ? m_peer->roundTripTime : 0;
}

uint32_t Channel::RoundTripVariance() const
{
    return m_peer ? m_peer->roundTripTimeVariance : 0;
}

// ---- the host's port

std::unique_ptr<Listener> Listener::Open(uint16_t port, const JoinCode& code, std::string& error)
{
    if (!EnetReady()) {
        error = "the network library could not start";
        return nullptr;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // The two zeros set no bandwidth limit in either direction.
    ENetHost* host = enet_host_create(&address, kPeerSlots, kChannels, 0, 0);
    if (!host) {
        error = "cannot listen on UDP port " + std::to_string(port) + " (is another game there?)";
        return nullptr;
    }
    Limit(host);
    return std::unique_ptr<Listener>(new Listener(host, code));
}

Listener::~Listener()
{
    // Null once Answer has given the host to a channel, which then destroys it.
    if (m_host)
        enet_host_destroy(m_host);
}

uint16_t Listener::Port() const
{
    return m_host ? m_host->address.port : 0;
}

void Listener::Refuse(ENetPeer* peer, RefusedBecause reason)
{
    SendTo(peer, Refused{ reason }, true);
    enet_peer_disconnect_later(peer, 0);
    Forget(peer);
}

void Listener::Forget(ENetPeer* peer)
{
    std::erase_if(m_pending, [peer](const Pending& pending) { return pending.peer == peer; });
}

// Only a greeting is read from a peer that is not in: anything else, or a second greeting, lets it go.
void Listener::Take(ENetPeer* peer, std::string_view bytes, uint32_t now, const LogLine& log)
{
    const auto pending = std::find_if(m_pending.begin(), m_pending.end(),
                                      [peer](const Pending& candidate) { return candidate.peer == peer; });
    // A refused peer is already off the list but may still be connected, so what it sends is
    // ignored.
    if (pending == m_pending.end())
        return;
    // The kind is checked first, so that only greetings from unadmitted peers are decoded. Another
    // kind yields an empty result and is handled like a damaged one.
    ReadResult read = KindOf(bytes) == PacketKind::Hello ? Read(bytes) : ReadResult{};
    if (!read.packet || pending->hello) {
        log("Network: a peer that did not greet as a Kabloom game was let go");
        enet_peer_disconnect_now(peer, 0);
        Forget(peer);
        return;
    }
    pending->hello = std::get<Hello>(*read.packet);
    pending->since = now;
}

// Answers each greeting waiting, unless the port is locked after too many wrong codes.
std::unique_ptr<Channel> Listener::Answer(uint32_t now, const LogLine& log)
{
    // While locked, no entry is looked at: greetings wait unanswered and silent peers are not
    // timed out until the lock ends.
    if (m_lockedSince && now - *m_lockedSince < kLockoutMs)
        return nullptr;
    m_lockedSince.reset();
    for (size_t i = 0; i < m_pending.size();) {
        // A copy, because Forget and Refuse erase the entry from the vector. The index moves on
        // only where the entry stays.
        const Pending pending = m_pending[i];
        if (!pending.hello) {
            if (now - pending.since > kGreetingTimeoutMs) {
                enet_peer_disconnect_now(pending.peer, 0);
                Forget(pending.peer);
            } else {
                ++i;
            }
            continue;
        }
        // Checked before the code, so a game of another version does not add to the wrong codes.
        if (pending.hello->version != kProtocolVersion) {
            log("Network: a game of another protocol version was refused");
            Refuse(pending.peer, RefusedBecause::WrongVersion);
            continue;
        }
        if (!SameCode(pending.hello->code, m_code)) {
            log("Network: a player with a wrong join code was refused");
            Refuse(pending.peer, RefusedBecause::WrongCode);
            // The count runs over all peers, so reconnecting does not clear it. It restarts at the
            // lock, and greetings still in the list wait for the lock to end.
            if (++m_wrongCodes >= kWrongCodesBeforeLockout) {
                m_wrongCodes = 0;
                m_lockedSince = now;
                log("Network: too many wrong join codes; no answer for 10 s");
                return nullptr;
            }
            continue;
        }
        Forget(pending.peer);
        for (const Pending& other : m_pending)
            Refuse(other.peer, RefusedBecause::Busy);
        m_pending.clear();
        auto channel = std::make_unique<Channel>(m_host, pending.peer);
        // The channel now owns the host. Clearing the pointer keeps the destructor from freeing it
        // again and makes later Serve calls return nothing.
        m_host = nullptr;
        return channel;
    }
    return nullptr;
}

std::unique_ptr<Channel> Listener::Serve(uint32_t waitMs, uint32_t now, const LogLine& log)
{
    if (!m_host)
        return nullptr;  // the port went to the channel of the one let in
    ENetEvent event;
    for (size_t count = 0; count < kEventsPerPoll; ++count) {
        // Only the first pass waits. Each later one uses a zero wait and so reads the socket again
        // without blocking.
        if (enet_host_service(m_host, &event, count == 0 ? waitMs : 0) <= 0)
            break;
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (m_pending.size() >= kPendingLimit) {
                Refuse(event.peer, RefusedBecause::Busy);
            } else {
                enet_peer_timeout(event.peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
                m_pending.push_back(Pending{ event.peer, now, std::nullopt });
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            Take(event.peer, BytesOf(event.packet), now, log);
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            Forget(event.peer);
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }
    return Answer(now, log);
}

// Times probes that the other side echoes, as Join does. For 10 samples it sends at most 10 + 5 +
// 1 = 16. Packets of other kinds arriving meanwhile are discarded, so call it when none are
// expected.
RoundTrip MeasureRoundTrip(Channel& channel, uint32_t samples, uint32_t timeoutMs)
{
    constexpr uint32_t kProbeGapMs = 10;
    // A few more probes than samples, so that one lost does not hold the measure up.
    const uint32_t probes = samples + samples / 2 + 1;
    std::vector<uint32_t> taken;
    const uint32_t begin = platform::GetTickCount();
    uint32_t sent = 0;
    uint32_t lastSent = begin;
    while (taken.size() < samples && platform::GetTickCount() - begin < timeoutMs) {
        const uint32_t now = platform::GetTickCount();
        // The unsigned difference holds when the clock wraps: from 4294967290 to 4 it gives 10.
        if (sent < probes && (sent == 0 || now - lastSent >= kProbeGapMs)) {
            channel.Send(Probe{ sent++, now }, false);
            channel.Flush();
            lastSent = now;
        }
        const Channel::Received received = channel.Poll(kProbeGapMs / 2);
        // The echo carries its own send time, so no table of probes is kept. An id not yet sent is
        // ignored.
        for (const Packet& packet : received.packets)
            if (const Probe* probe = std::get_if<Probe>(&packet); probe && probe->id < sent)
                taken.push_back(platform::GetTickCount() - probe->sentTick);
        if (received.disconnected)
            break;
    }
    RoundTrip trip;
    if (taken.empty()) {
        // With no echo at all, the mean is the whole timeout, so the link counts as slow rather
        // than instant.
        trip.mean = timeoutMs;
        return trip;
    }
    uint64_t sum = 0;
    for (const uint32_t sample : taken)
        sum += sample;
    trip.mean = static_cast<uint32_t>(sum / taken.size());
    // The spread is the largest distance from the mean. Samples 20, 22 and 30 give mean 24 and
    // spread 6. The smaller value is subtracted from the larger because the numbers are unsigned.
    for (const uint32_t sample : taken)
        trip.spread = std::max(trip.spread, sample > trip.mean ? sample - trip.mean : trip.mean - sample);
    return trip;
}

// ---- joining

Joined Join(const Address& address, const JoinCode& code, uint32_t timeoutMs, uint16_t version)
{
    Joined joined;
    if (!EnetReady()) {
        joined.error = "the network library could not start";
        return joined;
    }
    ENetAddress to{};
    // The name lookup can block, and its time is not part of timeoutMs, which is counted from
    // after the connect call.
    if (enet_address_set_host(&to, address.host.c_str()) != 0) {
        joined.error = "cannot find the host " + address.host;
        return joined;
    }
    to.port = address.port;
    ENetHost* host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host) {
        joined.error = "cannot open a UDP port";
        return joined;
    }
    Limit(host);
    ENetPeer* peer = enet_host_connect(host, &to, kChannels, 0);
    if (!peer) {
        // No channel exists yet to own the host. From the next step on, any early return cleans up
        // through the channel's destructor.
        enet_host_destroy(host);
        joined.error = "cannot connect";
        return joined;
    }
    auto channel = std::make_unique<Channel>(host, peer);
    const uint32_t begin = platform::GetTickCount();
    bool connected = false;
    ENetEvent event;
    while (platform::GetTickCount() - begin < timeoutMs) {
        const uint32_t left = timeoutMs - (platform::GetTickCount() - begin);
        // Until connected, the host is serviced directly, because Poll does not report the connect
        // event of its own peer and the greeting must wait for it.
        if (!connected) {
            if (enet_host_service(host, &event, std::min<uint32_t>(left, 50)) <= 0)
                continue;
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
                channel->Send(Hello{ version, code }, true);
                channel->Flush();
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                break;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            }
            continue;
        }
        Channel::Received received = channel->Poll(std::min<uint32_t>(left, 50));
        for (Packet& packet : received.packets) {
            if (const Refused* refused = std::get_if<Refused>(&packet)) {
                joined.error = refused->reason == RefusedBecause::WrongCode  ? "the host refused the join code"
                               : refused->reason == RefusedBecause::Busy     ? "the host has a player already"
                                                                             : "the host plays another version of the game";
                return joined;
            }
            if (const Probe* probe = std::get_if<Probe>(&packet)) {
                // The probe goes back unchanged and is flushed at once, since waiting for the next
                // poll would lengthen the measured round trip.
                channel->Send(*probe, false);
                channel->Flush();
            }
            if (Start* start = std::get_if<Start>(&packet)) {
                joined.start = std::move(*start);
                // Ownership passes to the caller, so the connection outlives this function only on
                // this path.
                joined.channel = std::move(channel);
                return joined;
            }
        }
        if (received.disconnected)
            break;
    }
    // Tells a host that connected but stayed silent from one that was never reached.
    joined.error = connected ? "the host did not answer" : "no game answered at " + address.host + ":" + std::to_string(address.port);
    return joined;
}

}  // namespace net
