/*
 * Runs one side of a two-player game in which both sides compute the same state from the same
 * inputs. Each Advance reads this side's input for a later frame if one is due, sends the inputs
 * still unconfirmed, takes in what came and plays the next frame once the other side's input for
 * it is held. Two rings indexed by frame number modulo kWindow hold the inputs, and m_nextStep and
 * m_nextOwn mark the next frame to play and the next to read. Hashes of the state are compared as
 * frames are played. Once an ending is set, Advance plays no more.
 */
#include "net/Lockstep.h"

#include <algorithm>

#include "map/MapText.h"

namespace net {

namespace {

// At one hash every 32 frames, eight reach back about 256 frames. A hash that comes for an older
// frame finds no partner and is not compared.
constexpr size_t kHashesKept = 8;

// Every reading of the clock in a frame is the frame's own: the host's reading, the same on both sides.
class FrameClock final : public Clock {
public:
    explicit FrameClock(uint32_t now) : m_now(now) {}
    uint32_t Read() override { return m_now; }

private:
    uint32_t m_now;
};

SeatIntents Either(const SeatIntents& a, const SeatIntents& b)
{
    return SeatIntents{ a.up || b.up, a.down || b.down, a.left || b.left, a.right || b.right, a.bomb || b.bomb };
}

}  // namespace

std::optional<std::vector<std::string>> SharedShelf::List()
{
    if (!m_start.listed)
        return std::nullopt;
    std::vector<std::string> names;
    for (const SharedMap& map : m_start.maps)
        names.push_back(map.name);
    return names;
}

// A map that is not in the list and one listed without text give the same answer: nothing. If a
// name occurs twice, the first entry counts.
std::optional<std::string> SharedShelf::Read(const std::string& name)
{
    for (const SharedMap& map : m_start.maps)
        if (map.name == name)
            return map.text;
    return std::nullopt;
}

// Rounds up to whole frames. With a mean of 80, a spread of 10 and frames of 30 ms, one way is 50,
// and (50 + 15 + 29) / 30 gives 3 frames. A trip of zero still gives 1.
uint8_t DelayFor(const RoundTrip& trip, uint32_t frameMs)
{
    const uint32_t oneWay = trip.mean / 2 + trip.spread;
    // half a frame more: the two loops do not pass at the same moment
    const uint32_t frames = (oneWay + frameMs / 2 + frameMs - 1) / frameMs;
    return static_cast<uint8_t>(std::clamp<uint32_t>(frames, 1, kDelayLimit));
}

Start MakeStart(const PlayRules& rules, MapShelf& shelf, const std::string& firstMap, const RoundTrip& trip,
                uint32_t now)
{
    Start start;
    start.delay = DelayFor(trip, Lockstep::kFrameMs);
    start.startTick = now;
    // A first map's name over the limit is replaced by an empty one, not cut, since a shortened
    // name could match another map or none.
    start.firstMap = firstMap.size() <= kMapNameLimit ? firstMap : std::string();
    start.rules = rules;
    const std::optional<std::vector<std::string>> names = shelf.List();
    start.listed = names.has_value();
    if (!names)
        return start;
    for (const std::string& name : *names) {
        // The limit counts the maps taken, so names skipped for their length do not use it up.
        if (start.maps.size() == kMapCountLimit)
            break;
        if (name.size() > kMapNameLimit)
            continue;
        // A map whose text cannot be read is still listed, without text, so the joiner sees the
        // same list of names as the host.
        std::optional<std::string> text = shelf.Read(name);
        if (text && text->size() > kMapTextLimit)
            text->resize(kMapTextLimit);
        start.maps.push_back(SharedMap{ name, std::move(text) });
    }
    return start;
}

FrameInput InputOf(const Intents& local, Role role, uint32_t now)
{
    FrameInput input;
    for (const SeatIntents& seat : local.seats)
        input.seat = Either(input.seat, seat);
    input.start = local.start;
    input.pause = local.pause;
    input.newMap = local.newMap;
    // Only the host's clock drives the game, so the joiner's reading is left at 0; Play takes the
    // time from the host's input on both sides.
    input.now = role == Role::Host ? now : 0;
    return input;
}

// The arguments go by role, not by which side is calling. Passing "mine" and "theirs" instead
// would swap the seats on one side and the states would differ.
Intents Merge(const FrameInput& host, const FrameInput& joiner)
{
    Intents intents;
    intents.Of(Seat::TwoPlayersRed) = host.seat;
    intents.Of(Seat::TwoPlayersGreen) = joiner.seat;
    intents.start = host.start || joiner.start;
    intents.pause = host.pause || joiner.pause;
    intents.newMap = host.newMap;
    return intents;
}

// The shelf refers to the member m_start, so it reads the maps from there and not from the
// parameter, which has been moved from. With a delay of 3, frames 0 to 2 are filled in here and
// the first input read is for frame 3.
Lockstep::Lockstep(std::unique_ptr<Channel> channel, Role role, Start start)
    : m_channel(std::move(channel)), m_role(role), m_start(std::move(start)), m_shelf(m_start)
{
    // The first frames, before any key was read for them, hold nothing on both sides.
    FrameInput still;
    still.now = m_start.startTick;
    for (uint32_t frame = 0; frame < m_start.delay; ++frame) {
        m_mine[frame % kWindow] = still;
        m_theirs[frame % kWindow] = Held{ true, frame, still };
    }
    m_nextOwn = m_start.delay;
    m_ownFirst = m_start.delay;
}

bool Lockstep::StartGame(GameState& state, std::vector<Event>& events)
{
    // The shared start tick is used rather than this side's clock, so both sides build the first
    // state from the same reading.
    FrameClock clock(m_start.startTick);
    return state.NewGame(clock, m_shelf, events);
}

std::optional<Outcome> Lockstep::Advance(GameState& state, const Intents& local, uint32_t now, uint32_t waitMs)
{
    if (m_ending != Ending::None)
        return std::nullopt;
    if (!m_heardOnce) {
        m_heardOnce = true;
        m_lastHeard = now;
    }
    // True once per frame played. With a delay of 3 and frame 0 still to play, the input for frame
    // 3 is read and m_nextOwn becomes 4; passes that only wait read nothing more until frame 0 is
    // played.
    if (m_nextOwn == m_nextStep + m_start.delay) {
        const FrameInput input = InputOf(local, m_role, now);
        m_mine[m_nextOwn % kWindow] = input;
        m_own.push_back(input);
        ++m_nextOwn;
        // a side in step confirms far sooner; one that never does holds no more than the window
        while (m_own.size() > kWindow) {
            m_own.pop_front();
            ++m_ownFirst;
        }
    }
    // Sent on every pass, even with no new input: this repeats what may have been lost, and
    // carries the confirmation the other side needs to drop its own.
    SendInputs();
    Receive(0, now);
    m_waited = waitMs > 0 && m_ending == Ending::None && !HaveTheirs(m_nextStep);
    if (m_waited)
        Receive(waitMs, now);
    if (m_ending != Ending::None)
        return std::nullopt;
    // Tested before the silence limit, so frames whose inputs are already held are still played
    // after the other side falls quiet.
    if (HaveTheirs(m_nextStep))
        return Play(state);
    // The unsigned difference stays right when the millisecond clock wraps round to 0.
    if (now - m_lastHeard > kSilenceLimitMs)
        End(Ending::Lost, "Network: nothing heard from the other player for 2 s: the connection is lost");
    return std::nullopt;
}

Outcome Lockstep::Play(GameState& state)
{
    const uint32_t frame = m_nextStep;
    Held& theirs = m_theirs[frame % kWindow];
    const FrameInput& mine = m_mine[frame % kWindow];
    const FrameInput& host = m_role == Role::Host ? mine : theirs.input;
    const FrameInput& joiner = m_role == Role::Host ? theirs.input : mine;
    FrameClock clock(host.now);
    Outcome outcome = state.Step(Merge(host, joiner), host.now, clock, m_shelf);
    theirs.present = false;
    ++m_nextStep;
    // The hash is taken after the step, for frames 0, 32, 64 and so on. Both sides must hash at
    // the same point, or equal games would seem to differ.
    if (frame % kHashEvery == 0) {
        const Hash own{ frame, HashOf(state) };
        m_channel->Send(own, true);
        m_myHashes.push_back(own);
        if (m_myHashes.size() > kHashesKept)
            m_myHashes.erase(m_myHashes.begin());
        // The other side may have played this frame first; its hash then waited in m_theirHashes
        // until this side had one to set against it.
        const auto early = std::find_if(m_theirHashes.begin(), m_theirHashes.end(),
                                        [frame](const Hash& hash) { return hash.frame == frame; });
        if (early != m_theirHashes.end()) {
            const uint64_t theirHash = early->hash;
            m_theirHashes.erase(early);
            Compare(frame, own.hash, theirHash);
        }
    }
    return outcome;
}

void Lockstep::Leave()
{
    if (m_ending != Ending::None)
        return;
    m_channel->Send(Bye{}, true);
    m_channel->Close(kLeaveWaitMs);
    End(Ending::Left, "Network: this player left");
}

void Lockstep::End(Ending ending, std::string text)
{
    m_ending = ending;
    m_endText = std::move(text);
}

void Lockstep::Receive(uint32_t waitMs, uint32_t now)
{
    Channel::Received received = m_channel->Poll(waitMs);
    m_damaged += received.damaged;
    // Only packets that read well count as a sign of life; damaged ones do not put off the silence
    // limit.
    if (!received.packets.empty())
        m_lastHeard = now;
    for (const Packet& packet : received.packets) {
        Take(packet);
        if (m_ending != Ending::None)
            return;
    }
    // Looked at after the packets, so a Bye that comes together with the disconnection ends the
    // game as Left and not as Lost.
    if (received.disconnected)
        End(Ending::Lost, "Network: the connection to the other player is lost");
}

void Lockstep::Take(const Packet& packet)
{
    if (const Inputs* inputs = std::get_if<Inputs>(&packet))
        TakeInputs(*inputs);
    else if (const Hash* hash = std::get_if<Hash>(&packet))
        TakeHash(*hash);
    else if (std::holds_alternative<Bye>(packet))
        End(Ending::Left, "Network: the other player left");
    // a greeting, a start or a probe has nothing more to say once the game runs
}

// Only frames not played yet and not too far ahead are taken, each once: a packet that comes again,
// late or out of order changes nothing.
void Lockstep::TakeInputs(const Inputs& inputs)
{
    // Inputs with ticks come from the host alone, so a packet of the wrong kind for this side's
    // role is counted as damaged and dropped whole, its confirmation included.
    if (inputs.withTicks != (m_role == Role::Joiner)) {
        ++m_damaged;
        return;
    }
    // Signed, because -1 means that no frame is confirmed yet. With m_ownFirst at 3, a
    // confirmation of 4 drops frames 3 and 4, and one of 2 drops nothing.
    const int64_t confirmed = std::min<int64_t>(inputs.confirmed, static_cast<int64_t>(m_nextOwn) - 1);
    while (!m_own.empty() && static_cast<int64_t>(m_ownFirst) <= confirmed) {
        m_own.pop_front();
        ++m_ownFirst;
    }
    for (size_t i = 0; i < inputs.frames.size(); ++i) {
        const uint32_t frame = inputs.first + static_cast<uint32_t>(i);
        // The first test keeps the subtraction from wrapping. With frame 10 next, frames 10 to 73
        // are taken; 74 would fall in the slot of 10.
        if (frame < m_nextStep || frame - m_nextStep >= kWindow || HaveTheirs(frame))
            continue;
        m_theirs[frame % kWindow] = Held{ true, frame, inputs.frames[i] };
    }
}

void Lockstep::TakeHash(const Hash& hash)
{
    if (hash.frame < m_nextStep) {
        for (const Hash& own : m_myHashes)
            if (own.frame == hash.frame)
                Compare(hash.frame, own.hash, hash.hash);
        return;
    }
    const bool known = std::any_of(m_theirHashes.begin(), m_theirHashes.end(),
                                   [&hash](const Hash& held) { return held.frame == hash.frame; });
    // The frame is not below m_nextStep here, so the difference cannot wrap. Duplicates, frames
    // too far ahead and hashes beyond kHashesKept are dropped.
    if (!known && hash.frame - m_nextStep < kWindow && m_theirHashes.size() < kHashesKept)
        m_theirHashes.push_back(hash);
}

void Lockstep::Compare(uint32_t frame, uint64_t mine, uint64_t theirs)
{
    if (mine == theirs)
        return;
    m_apartAt = frame;
    End(Ending::WentApart, "Network: the two games went apart at frame " + std::to_string(frame));
}

// Frames 64 apart share a slot, such as 5 and 69, so the stored number must match too.
bool Lockstep::HaveTheirs(uint32_t frame) const
{
    const Held& held = m_theirs[frame % kWindow];
    return held.present && held.frame == frame;
}

// The last frame of the unbroken run held from m_nextStep on. With 10 next and 10, 11 and 13 held
// it is 11, so the other side keeps sending 12. With nothing held it is the last frame played, or
// -1 before the first.
int64_t Lockstep::TheirsConfirmed() const
{
    int64_t confirmed = static_cast<int64_t>(m_nextStep) - 1;
    while (confirmed + 1 - static_cast<int64_t>(m_nextStep) < kWindow && HaveTheirs(static_cast<uint32_t>(confirmed + 1)))
        ++confirmed;
    return confirmed;
}

void Lockstep::SendInputs()
{
    Inputs inputs;
    inputs.first = m_ownFirst;
    inputs.confirmed = TheirsConfirmed();
    inputs.withTicks = m_role == Role::Host;
    // The oldest unconfirmed inputs go first, since the other side cannot play past a gap. Each
    // packet repeats them until confirmed, which is why it can go unreliably.
    const size_t count = std::min(m_own.size(), kFramesPerPacketLimit);
    inputs.frames.assign(m_own.begin(), m_own.begin() + static_cast<std::ptrdiff_t>(count));
    m_channel->Send(inputs, false);
}

}  // namespace net
