#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/Rules.h"
#include "play/GameState.h"
#include "play/Intents.h"

// A recording of a run of the game: everything that went into its state, frame by frame, and the hash
// of the state after each frame. A fresh state built from its rules and its first map, fed the same
// inputs, passes through the same states; so a recording both replays a run and proves that the rules
// still play it the same way.

// What the map shelf answered, once.
struct ShelfAnswer {
    enum class Kind : uint8_t { List, Read };

    Kind kind = Kind::List;
    std::optional<std::vector<std::string>> names;  // List: the names, or nothing when it failed
    std::string name;                               // Read: the name asked
    std::optional<std::string> text;                // Read: the text, or nothing when it failed

    static ShelfAnswer OfList(std::optional<std::vector<std::string>> listed)
    {
        ShelfAnswer answer;
        answer.names = std::move(listed);
        return answer;
    }
    static ShelfAnswer OfRead(std::string asked, std::optional<std::string> read)
    {
        ShelfAnswer answer;
        answer.kind = Kind::Read;
        answer.name = std::move(asked);
        answer.text = std::move(read);
        return answer;
    }

    bool operator==(const ShelfAnswer&) const = default;
};

// The calls a run makes into its state: a frame, or a new game outside any frame (the first game of
// the run).
enum class Call : uint8_t { Step, NewGame };

struct RecordedFrame {
    Call call = Call::Step;
    Intents intents;                    // Step only
    uint32_t now = 0;                   // Step only: the frame's reading of the clock
    std::vector<uint32_t> readings;     // every reading of the clock the call made, in order
    std::vector<ShelfAnswer> answers;   // every answer of the shelf, in order
    uint64_t hash = 0;                  // HashOf the state after the call

    bool operator==(const RecordedFrame&) const = default;
};

struct Recording {
    // Version 2 adds the opponent and the match rules to the header; a file of version 1 was played
    // against the chaser, without a match.
    static constexpr uint32_t kVersion = 2;
    static constexpr uint32_t kOldestVersion = 1;

    uint32_t version = kVersion;
    PlayRules rules;
    std::string firstMap;  // the nextMap of the fresh state: the map named for the first game, or empty
    Opponent opponent = Opponent::Chaser;  // of the fresh state
    MatchRules match;      // of the fresh state
    std::vector<RecordedFrame> frames;

    bool operator==(const Recording&) const = default;
};

// The file: a magic line, the version, the rules, the first map, the opponent and the match rules,
// then each frame and an end mark.
// Most of a frame is its hash: the intents are bits and written only when they change, the readings
// are small distances from the frame's `now`.
std::string Encode(const Recording& recording);

// The pieces of Encode, for a file written while the run goes on: the header once, then each frame
// in order through one FrameWriter, then the end.
std::string EncodeHeader(const Recording& recording);  // its frames are not written
class FrameWriter {
public:
    void Append(const RecordedFrame& frame, std::string& bytes);
    static void AppendEnd(std::string& bytes);

private:
    Intents m_intents;  // of the last Step written
    uint32_t m_now = 0;
};

struct DecodeResult {
    std::optional<Recording> recording;
    std::string error;  // one line naming what is wrong, when there is no recording
};

// Reads what Encode wrote. Anything else (another kind of file, another version, bytes cut short or
// left over, a size the bytes cannot hold, a value written another way than Encode writes it) gives
// no recording and the error.
DecodeResult Decode(std::string_view bytes);

// Wraps the real clock and shelf of a run: each answer is passed on, and kept in the frame.
class RecordingClock final : public Clock {
public:
    RecordingClock(Clock& clock, RecordedFrame& frame) : m_clock(clock), m_frame(frame) {}
    uint32_t Read() override;

private:
    Clock& m_clock;
    RecordedFrame& m_frame;
};

class RecordingShelf final : public MapShelf {
public:
    RecordingShelf(MapShelf& shelf, RecordedFrame& frame) : m_shelf(shelf), m_frame(frame) {}
    std::optional<std::vector<std::string>> List() override;
    // Keeps no more of the text than the game reads (kMapTextLimit bytes).
    std::optional<std::string> Read(const std::string& name) override;

private:
    MapShelf& m_shelf;
    RecordedFrame& m_frame;
};

// Why a replayed call went another way than the recorded one.
enum class Mismatch : uint8_t {
    None,
    HashDiffers,       // the state after the call is not the recorded one
    ClockRanOut,       // the call read the clock more often than it did when recorded
    ClockLeftOver,     // ... or less often
    ShelfRanOut,       // the call asked the shelf more often than it did when recorded
    ShelfLeftOver,     // ... or less often
    AskedAnotherMap,   // the call asked the shelf something else (another name, or a list for a read)
};

// Answers from a recorded frame. Once the call asks for more than was recorded, or for something else,
// the answer is the nearest thing recorded (or nothing) and the mismatch stays noted.
class ReplayClock final : public Clock {
public:
    explicit ReplayClock(const RecordedFrame& frame) : m_frame(frame) {}
    uint32_t Read() override;
    // Also notes the readings recorded and not asked for.
    Mismatch Finish() const;

private:
    const RecordedFrame& m_frame;
    size_t m_next = 0;
    Mismatch m_mismatch = Mismatch::None;
};

class ReplayShelf final : public MapShelf {
public:
    explicit ReplayShelf(const RecordedFrame& frame) : m_frame(frame) {}
    std::optional<std::vector<std::string>> List() override;
    std::optional<std::string> Read(const std::string& name) override;
    Mismatch Finish() const;

private:
    const ShelfAnswer* Next(ShelfAnswer::Kind kind, const std::string* name);

    const RecordedFrame& m_frame;
    size_t m_next = 0;
    Mismatch m_mismatch = Mismatch::None;
};

// The fresh state a recording starts from.
GameState StartOf(const Recording& recording);

struct ReplayedFrame {
    Outcome outcome;  // of a NewGame call: its events, and no picture
    Mismatch mismatch = Mismatch::None;  // the first found: the inputs first, then the hash
};

// Makes the recorded call on the state, with the recorded inputs, and compares what it asked and the
// hash of the state after it with the recording.
ReplayedFrame ReplayFrame(GameState& state, const RecordedFrame& frame);

struct VerifyResult {
    Mismatch mismatch = Mismatch::None;  // None: every frame went as recorded
    size_t frame = 0;                    // the first frame that did not, counted from 0

    bool Ok() const { return mismatch == Mismatch::None; }
};

// Replays every frame of the recording from its fresh state, as fast as it goes.
VerifyResult Verify(const Recording& recording);

// "frame 12 of 400: the state differs from the recording", or "every frame ... as recorded".
std::string DescribeVerify(const VerifyResult& result, size_t frameCount);

// Records a run as it is played. Per call into the state: BeginFrame (or BeginNewGame), make the call
// with Clock() and Shelf(), then EndFrame with the state. The bytes come out as they are made:
// TakeBytes hands out what is new (the header, then each frame ended since), Finish adds the end; a
// shell may write the file after every frame or once at the end.
class Recorder {
public:
    // `start` is the fresh state the run begins from: its rules, nextMap and match rules are recorded.
    Recorder(const GameState& start, Clock& clock, MapShelf& shelf);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void BeginFrame(const Intents& intents, uint32_t now);
    void BeginNewGame();
    Clock& FrameClock() { return m_clock; }
    MapShelf& FrameShelf() { return m_shelf; }
    void EndFrame(const GameState& state);

    size_t FrameCount() const { return m_frameCount; }
    std::string TakeBytes();
    // The rest of the bytes, with the end mark; nothing may be recorded after it.
    std::string Finish();

private:
    RecordedFrame m_frame;
    RecordingClock m_clock;
    RecordingShelf m_shelf;
    FrameWriter m_writer;
    std::string m_bytes;
    size_t m_frameCount = 0;
};
