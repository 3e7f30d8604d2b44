#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "map/MapShelf.h"
#include "net/Link.h"
#include "net/Wire.h"
#include "play/GameState.h"

// Two games in step: both play the same state with the inputs of both players for each frame. A side
// reads its player's keys for the frame `delay` frames ahead and sends them; a frame is played once
// both sides' inputs for it are in, with the host's clock reading for it, so both states pass through
// the same values. Now and then each side sends the hash of its state, and a difference ends the game.

namespace net {

enum class Role { Host, Joiner };

// The host's map folder as it stood when the joiner came in: both sides start every game from it.
class SharedShelf final : public MapShelf {
public:
    explicit SharedShelf(const Start& start) : m_start(start) {}
    std::optional<std::vector<std::string>> List() override;
    std::optional<std::string> Read(const std::string& name) override;

private:
    const Start& m_start;
};

// What the host sends: its rules, what its folder holds of maps (at most kMapCountLimit), and the
// delay fitted to the round trip measured so far.
Start MakeStart(const PlayRules& rules, MapShelf& shelf, const std::string& firstMap, const RoundTrip& trip,
                uint32_t now);

// The input delay, in frames of `frameMs`, that lets a frame's input cross before the other side
// plays it: half the round trip and its spread, and half a frame, within 1 and kDelayLimit.
uint8_t DelayFor(const RoundTrip& trip, uint32_t frameMs);

// The frame's input that one side sends: its player is whichever seat its keys drive.
FrameInput InputOf(const Intents& local, Role role, uint32_t now);
// The intents of a frame as both sides play it: the host red, the joiner green; either side starts
// and pauses, only the host picks a new map, and the mode stays two players.
Intents Merge(const FrameInput& host, const FrameInput& joiner);

enum class Ending { None, Left, Lost, WentApart };

class Lockstep {
public:
    static constexpr uint32_t kFrameMs = 30;
    static constexpr uint32_t kHashEvery = 32;  // frames between two hashes sent
    static constexpr uint32_t kSilenceLimitMs = 2000;  // nothing heard for this long: the other side is gone
    static constexpr uint32_t kWindow = 64;  // frames of the other side's input held ahead
    static constexpr uint32_t kLeaveWaitMs = 500;  // for the other side to confirm that this one leaves

    Lockstep(std::unique_ptr<Channel> channel, Role role, Start start);

    const Start& Setup() const { return m_start; }
    Role Side() const { return m_role; }
    MapShelf& Shelf() { return m_shelf; }

    // The first game, on the shared shelf with the host's clock at the start.
    bool StartGame(GameState& state, std::vector<Event>& events);

    // One pass of the game's loop, at `now` on this side's clock: sends this side's input once per
    // frame played, takes what came (waiting up to `waitMs` for the frame's input) and plays the next
    // frame when both inputs are in. Nothing when no frame was played (the other side is late, or the
    // game has ended).
    std::optional<Outcome> Advance(GameState& state, const Intents& local, uint32_t now, uint32_t waitMs);

    // This side's player leaves: the other side is told (waiting up to kLeaveWaitMs for its answer).
    void Leave();

    // Whether the last Advance had to wait for the other side's input of the frame it plays.
    bool WaitedForTheirs() const { return m_waited; }

    Ending Ended() const { return m_ending; }
    // For the log: why the game ended, naming the frame when the games went apart.
    const std::string& EndText() const { return m_endText; }
    uint32_t ApartAt() const { return m_apartAt; }  // the frame whose hashes differed

    uint32_t FramesPlayed() const { return m_nextStep; }
    uint8_t Delay() const { return m_start.delay; }
    size_t DamagedPackets() const { return m_damaged; }
    size_t UnconfirmedFrames() const { return m_own.size(); }  // this side's inputs kept to send again
    const Channel& Link() const { return *m_channel; }

private:
    struct Held {
        bool present = false;
        uint32_t frame = 0;
        FrameInput input;
    };

    void Take(const Packet& packet);
    void TakeInputs(const Inputs& inputs);
    void TakeHash(const Hash& hash);
    void Compare(uint32_t frame, uint64_t mine, uint64_t theirs);
    void End(Ending ending, std::string text);
    void Receive(uint32_t waitMs, uint32_t now);
    bool HaveTheirs(uint32_t frame) const;
    int64_t TheirsConfirmed() const;
    void SendInputs();
    Outcome Play(GameState& state);

    std::unique_ptr<Channel> m_channel;
    Role m_role;
    Start m_start;
    SharedShelf m_shelf;
    uint32_t m_nextStep = 0;    // the next frame to play
    uint32_t m_nextOwn = 0;     // the next frame this side's input is read for
    std::deque<FrameInput> m_own;  // this side's inputs the other has not confirmed, from m_ownFirst
    uint32_t m_ownFirst = 0;
    std::array<Held, kWindow> m_theirs{};
    std::array<FrameInput, kWindow> m_mine{};  // this side's inputs by frame, until played
    std::vector<Hash> m_myHashes;     // the last few sent
    std::vector<Hash> m_theirHashes;  // those come for frames not played yet
    uint32_t m_lastHeard = 0;
    bool m_heardOnce = false;
    bool m_waited = false;
    size_t m_damaged = 0;
    Ending m_ending = Ending::None;
    std::string m_endText;
    uint32_t m_apartAt = 0;
};

}  // namespace net
