/*
 * Two sources of recordings feed these tests. Sampler builds one by hand for the file format:
 * Encode turns it into bytes, Decode has to give back an equal value, and damaged bytes have to
 * yield an error text instead. BusyRun decodes a long scripted game for the replay tests, where
 * Verify runs it again and the result names a frame and a kind of mismatch. One change is made to
 * a fresh copy before a replay, so the frame named can be compared with the frame changed. The
 * last test drives a Recorder beside a live GameState and joins the byte pieces in the order they
 * were taken.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "map/MapText.h"
#include "play/Recording.h"
#include "support/ScriptedRun.h"

// Recordings: the file reads back as what was written, a damaged or foreign file is refused, and a
// replay names the first frame that goes another way than recorded.

namespace {

using namespace std::string_literals;
using testsupport::RecordBusyRun;

using SeatKey = bool SeatIntents::*;
using FunctionKey = bool Intents::*;
// Pointers to members let Sampler press one key at a time in a loop. A key that is missing from
// these two lists is not tried alone, so a new key has to be added here too.
constexpr SeatKey kSeatKeys[] = { &SeatIntents::up, &SeatIntents::down, &SeatIntents::left, &SeatIntents::right,
                                  &SeatIntents::bomb };
constexpr FunctionKey kFunctionKeys[] = { &Intents::start,      &Intents::pause, &Intents::newMap,
                                          &Intents::switchMode, &Intents::mute,  &Intents::quit };

// The hash is made from the tick, so steps at different ticks carry different hashes and a
// mixed-up frame shows. At 1016 (0x3f8) the low half 0x89abcdef becomes 0x89abce17, while the high
// half stays as it is.
RecordedFrame StepAt(uint32_t now, Intents intents = {})
{
    RecordedFrame frame;
    frame.intents = intents;
    frame.now = now;
    frame.hash = 0x0123456789abcdefull ^ now;
    return frame;
}

// Every kind of thing a recording holds, with the values that are easy to get wrong: each key alone,
// readings before `now`, a clock that wraps, failed answers, empty names and lists.
Recording Sampler()
{
    Recording recording;
    recording.rules = testsupport::ScriptedRules();
    // Negative numbers have to survive the file as well, here a timing of -7 and a cell index of
    // -3 below.
    recording.rules.timings.blast = Timing{ -7, true };
    recording.rules.cells.cells.push_back(testsupport::Cell(-3, false, true, false, Item::BiggerBlast));
    recording.firstMap = "crates.map";
    recording.opponent = Opponent::Bomber;

    RecordedFrame opening;
    opening.call = Call::NewGame;
    opening.readings = { 5 };
    // The empty name sits between two others, so a reader that drops it or stops at it gives back
    // a different list.
    opening.answers = { ShelfAnswer::OfList(std::vector<std::string>{ "a.map", "", "b c.map" }),
                        ShelfAnswer::OfRead("a.map", "0\n1-2\n") };
    opening.hash = UINT64_MAX;
    recording.frames.push_back(opening);

    uint32_t now = 1000;
    // The tick is raised before it is used, so the first of these frames is at 1016 and the rest
    // follow 16 apart.
    for (const SeatKey key : kSeatKeys) {
        for (size_t seat = 0; seat < kSeatCount; ++seat) {
            Intents intents;
            intents.seats[seat].*key = true;
            recording.frames.push_back(StepAt(now += 16, intents));
        }
    }
    // The second frame of a pair has the same intents as the first. The format refuses intents
    // that are written but unchanged, so this covers the frame that has to leave them out.
    for (const FunctionKey key : kFunctionKeys) {
        Intents intents;
        intents.*key = true;
        recording.frames.push_back(StepAt(now += 16, intents));
        recording.frames.push_back(StepAt(now += 16, intents));  // held
    }

    // The readings lie on both sides of `now`: equal to it, 3 before it, then past the wrap, where
    // 1 comes 7 after UINT32_MAX - 5, and last a far jump. Differences have to be taken modulo
    // 2^32 to read back.
    RecordedFrame readings = StepAt(UINT32_MAX - 2);
    readings.readings = { UINT32_MAX - 2, UINT32_MAX - 5, 1, 0x7fffffff };
    recording.frames.push_back(readings);
    RecordedFrame answers = StepAt(40);  // the clock has wrapped
    // A failed list and an empty list are different answers, and so are a map that could not be
    // read and one with an empty text. Reading one back as the other would break the comparison.
    answers.answers = { ShelfAnswer::OfList(std::nullopt), ShelfAnswer::OfList(std::vector<std::string>{}),
                        ShelfAnswer::OfRead("gone.map", std::nullopt), ShelfAnswer::OfRead("", "") };
    recording.frames.push_back(answers);
    // A new game may also come in the middle of a recording. Its reading of 30 lies before the
    // last step's tick of 40, and the step after it has that same tick of 40 again.
    RecordedFrame later;
    later.call = Call::NewGame;
    later.readings = { 30 };
    recording.frames.push_back(later);
    recording.frames.push_back(StepAt(40));
    return recording;
}

TEST(RecordingFile, ReadsBackAsWritten)
{
    const Recording recording = Sampler();
    const std::string bytes = Encode(recording);
    const DecodeResult decoded = Decode(bytes);
    ASSERT_TRUE(decoded.recording) << decoded.error;
    EXPECT_EQ(*decoded.recording, recording);
    // Encoding the decoded value has to give the same bytes, not just an equal value. This goes
    // with the refusals further down: a recording has one spelling, and other spellings of it are
    // errors.
    EXPECT_EQ(Encode(*decoded.recording), bytes);

    const DecodeResult empty = Decode(Encode(Recording{}));
    ASSERT_TRUE(empty.recording) << empty.error;
    EXPECT_EQ(*empty.recording, Recording{});
}

// A file of version 1 has no opponent in its header: its games were played against the chaser. An
// opponent the game does not know is refused.
TEST(RecordingFile, ReadsVersionOneAsPlayedAgainstTheChaser)
{
    Recording recording = Sampler();
    recording.opponent = Opponent::Chaser;
    const std::string header = EncodeHeader(recording);
    // The header's length is the only thing that tells where the frames begin, so it is measured
    // by encoding the header by itself.
    const std::string frames = Encode(recording).substr(header.size());
    // the header ends with the opponent (one byte) and the match rules (wins 0 and 120 seconds: three)
    std::string old = header.substr(0, header.size() - 4) + frames;
    // Byte 15 is the version. It has to be lowered along with the cut, because the version tells
    // Decode not to expect the four bytes that were taken out.
    old[15] = 1;
    const DecodeResult decoded = Decode(old);
    ASSERT_TRUE(decoded.recording) << decoded.error;
    EXPECT_EQ(decoded.recording->version, 1u);
    EXPECT_EQ(decoded.recording->opponent, Opponent::Chaser);
    EXPECT_EQ(decoded.recording->frames, recording.frames);
    EXPECT_EQ(StartOf(*decoded.recording).opponent, Opponent::Chaser);

    recording.opponent = Opponent::Bomber;
    EXPECT_EQ(StartOf(recording).opponent, Opponent::Bomber);
    std::string unknown = Encode(recording);
    // The header was measured with the other opponent, but an opponent takes one byte either way,
    // so the offset still holds.
    unknown[header.size() - 4] = 2;  // the opponent's byte
    EXPECT_FALSE(Decode(unknown).recording);
}

TEST(RecordingFile, HeaderThenFramesIsTheWholeFile)
{
    const Recording recording = Sampler();
    std::string bytes = EncodeHeader(recording);
    // One writer serves the whole run of frames, since what a frame may leave out depends on the
    // frame before it. The end mark needs no such memory and is written by a static function.
    FrameWriter writer;
    for (const RecordedFrame& frame : recording.frames)
        writer.Append(frame, bytes);
    FrameWriter::AppendEnd(bytes);
    EXPECT_EQ(bytes, Encode(recording));
}

// A game of 20,000 frames (some 10 minutes) holds a few hundred KB, the most of it the hashes; less
// when the clock stands still within a frame, as it mostly does.
TEST(RecordingFile, StaysSmall)
{
    // The limits are 18 and 14 bytes a frame, 360,000 and 280,000 in all. Eight bytes of a frame
    // are its hash, which leaves 10 and 6 on average for the rest.
    EXPECT_LT(RecordBusyRun(20000, 7, 1).size(), 20000u * 18);
    EXPECT_LT(RecordBusyRun(20000, 7, 0).size(), 20000u * 14);
}

struct Damage {
    const char* name;
    std::string bytes;
    const char* error;  // a part of the error text
};

// Eight filler bytes take the place of a frame's 64-bit hash, so that a bad frame is not merely
// one that ends too early.
std::string Hash() { return std::string(8, '\x5a'); }

TEST(RecordingFile, RefusesDamagedAndForeignFiles)
{
    const std::string good = Encode(Sampler());
    // The handmade frames follow the header of an empty recording, so the bad frame is frame 0 and
    // has no earlier keys to refer to.
    const std::string header = EncodeHeader(Recording{});
    std::string flipped = good;
    // Byte 3 lies within the magic line, which fills the first 15 bytes.
    flipped[3] ^= 0x20;
    std::string future = good;
    future[15] = 3;  // the version, right after the magic line

    // A frame opens with a byte of flags: 1 step, 2 new game, 4 intents, 8 readings, 0x10 answers,
    // 0x20 readings equal to `now`. Numbers follow with seven bits a byte, lowest first: 0x81 0x20
    // is 1 + 32 * 128 = 4097, and 0xe0 0x7f is 96 + 127 * 128 = 16352, which matches the 0x3fe0
    // characters after it. The `s` suffix keeps zero bytes inside a literal, and the last zero is
    // added as a char because a plain "\0" would add nothing.
    const std::vector<Damage> damages = {
        { "empty", "", "not a Kabloom replay" },
        { "another file", "<?xml version=\"1.0\"?>\n<Config/>\n", "not a Kabloom replay" },
        { "magic flipped", flipped, "not a Kabloom replay" },
        { "future version", future, "version 3" },
        { "trailing byte", good + '\0', "bytes after the end" },
        { "no end mark", header, "cut short (in frame 0)" },
        { "cut in a hash", header + "\x01\x10"s + std::string(7, 'h'), "cut short" },
        { "unknown frame", header + "\x20"s + Hash() + '\0', "unknown kind of frame" },
        { "step and new game", header + "\x03\x00"s + Hash() + '\0', "unknown kind of frame" },
        { "intents of a new game", header + "\x06"s + Hash() + '\0', "intents for a new game" },
        { "unknown keys", header + "\x05\x80\x80\x80\x01\x00"s + Hash() + '\0', "too large" },
        { "intents unchanged", header + "\x05\x00\x00"s + Hash() + '\0', "intents written unchanged" },
        { "number written long", header + "\x01\x80\x00"s + Hash() + '\0', "written long" },
        { "number too large", header + "\x01\xff\xff\xff\xff\x7f"s + Hash() + '\0', "too large" },
        { "count beyond the file", header + "\x09\x00\xff\xff\xff\xff\x0f"s + Hash() + '\0', "count larger" },
        { "huge count", header + "\x11\x00\x01\x01\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01"s + Hash() + '\0',
          "count larger" },
        { "empty readings", header + "\x09\x00\x00"s + Hash() + '\0', "empty list of readings" },
        { "no readings at now", header + "\x21\x00\x00"s + Hash() + '\0', "empty list of readings" },
        { "readings at now the long way", header + "\x09\x00\x02\x00\x00"s + Hash() + '\0', "the long way" },
        { "readings two ways", header + "\x29\x00\x01"s + Hash() + '\0', "two ways" },
        { "too many readings at now", header + "\x21\x00\x81\x20"s + Hash() + '\0', "too large" },
        { "empty answers", header + "\x11\x00\x00"s + Hash() + '\0', "empty list of answers" },
        { "unknown answer", header + "\x11\x00\x01\x07"s + Hash() + '\0', "unknown answer" },
        { "map text too long", header + "\x12\x01\x03\x00\xe0\x7f"s + std::string(0x3fe0, '0') + Hash() + '\0',
          "text too long" },
    };
    // An error is matched by a part of its text, so a file refused for the wrong reason fails too.
    // The text also has to stay on one line.
    for (const Damage& damage : damages) {
        const DecodeResult decoded = Decode(damage.bytes);
        EXPECT_FALSE(decoded.recording) << damage.name;
        EXPECT_NE(decoded.error.find(damage.error), std::string::npos) << damage.name << ": " << decoded.error;
        EXPECT_EQ(decoded.error.find('\n'), std::string::npos) << damage.name;
    }

    // Each proper prefix of a good file is tried, from no bytes to all but the last one, so a cut
    // at a frame's edge is refused like one inside a number.
    for (size_t length = 0; length < good.size(); ++length) {
        const DecodeResult decoded = Decode(std::string_view(good).substr(0, length));
        EXPECT_FALSE(decoded.recording) << "cut at " << length;
        EXPECT_FALSE(decoded.error.empty()) << "cut at " << length;
    }
}

// The run the tests replay: a busy game of two players and of one against the computer, with pauses
// and new maps.
const Recording& BusyRun()
{
    // The run is recorded and decoded once, on first use, and then shared. Tests that change it
    // work on a copy. The lambda returns a value, so it cannot use ASSERT and reports a failed
    // decode with EXPECT.
    static const Recording recording = [] {
        DecodeResult decoded = Decode(RecordBusyRun(3200, 3));
        EXPECT_TRUE(decoded.recording) << decoded.error;
        return decoded.recording.value_or(Recording{});
    }();
    return recording;
}

// The first frame at or after `from` that `fits`.
size_t FirstFrame(const Recording& recording, size_t from, const std::function<bool(const RecordedFrame&)>& fits)
{
    for (size_t i = from; i < recording.frames.size(); ++i) {
        if (fits(recording.frames[i]))
            return i;
    }
    // Zero is also a valid frame number, so a search that finds nothing is reported as a failure
    // here and not left to the caller.
    ADD_FAILURE() << "no such frame";
    return 0;
}

TEST(RecordingVerify, PassesTheRecordedRun)
{
    const Recording& recording = BusyRun();
    // 3200 steps plus the new game that opens the recording as frame 0.
    ASSERT_EQ(recording.frames.size(), 3201u);
    EXPECT_EQ(recording.frames[0].call, Call::NewGame);
    const VerifyResult result = Verify(recording);
    EXPECT_TRUE(result.Ok()) << DescribeVerify(result, recording.frames.size());

    // The run goes through more than one game and both modes: new maps, a mode switch.
    size_t newGames = 0;
    // A frame with answers is one in which the game asked the map shelf, so this counts the
    // opening and the later frames that fetched a map.
    for (const RecordedFrame& frame : recording.frames)
        newGames += frame.answers.empty() ? 0 : 1;
    EXPECT_GT(newGames, 5u);
}

struct Tampering {
    const char* name;
    std::function<size_t(Recording&)> tamper;  // changes the recording; the frame it changed
    Mismatch mismatch;
};

TEST(RecordingVerify, NamesTheFirstFrameThatGoesAnotherWay)
{
    const auto withReadings = [](const RecordedFrame& frame) { return frame.readings.size() > 1; };
    // A step that fetched a map holds two answers in the order they were asked for: the list of
    // names, then the text of the map chosen. Swapping them or dropping the second relies on that
    // order.
    const auto withRead = [](const RecordedFrame& frame) {
        return frame.call == Call::Step && frame.answers.size() == 2;
    };
    // Changed values that still fit the game's questions show only in the hash. Too few or too
    // many readings or answers have mismatches of their own, and an answer that does not fit the
    // question is reported as another map asked for. The lambdas return the changed frame because
    // some of them have to search for a suitable one first.
    const std::vector<Tampering> tamperings = {
        { "a hash", [](Recording& r) { r.frames[1500].hash ^= 1; return size_t{ 1500 }; }, Mismatch::HashDiffers },
        { "the last hash", [](Recording& r) { r.frames.back().hash ^= 1 << 20; return r.frames.size() - 1; },
          Mismatch::HashDiffers },
        { "the readings", [&](Recording& r) {
              // All readings of the frame move 300 ms on while their number stays the same, so the
              // clock neither runs out nor has any left over.
              const size_t i = FirstFrame(r, 100, withReadings);
              for (uint32_t& reading : r.frames[i].readings)
                  reading += 300;
              return i;
          }, Mismatch::HashDiffers },
        { "a reading dropped", [&](Recording& r) {
              const size_t i = FirstFrame(r, 100, withReadings);
              r.frames[i].readings.pop_back();
              return i;
          }, Mismatch::ClockRanOut },
        { "a reading added", [](Recording& r) { r.frames[700].readings.push_back(1); return size_t{ 700 }; },
          Mismatch::ClockLeftOver },
        { "the first map", [](Recording& r) { r.firstMap = "open.map"; return size_t{ 0 }; },
          Mismatch::AskedAnotherMap },
        { "the map list", [&](Recording& r) {
              const size_t i = FirstFrame(r, 1, withRead);
              std::swap(r.frames[i].answers[0], r.frames[i].answers[1]);
              return i;
          }, Mismatch::AskedAnotherMap },
        { "an answer dropped", [&](Recording& r) {
              const size_t i = FirstFrame(r, 1, withRead);
              r.frames[i].answers.pop_back();
              return i;
          }, Mismatch::ShelfRanOut },
        { "an answer added", [](Recording& r) {
              r.frames[900].answers.push_back(ShelfAnswer{});
              return size_t{ 900 };
          }, Mismatch::ShelfLeftOver },
        { "a map text", [&](Recording& r) {
              const size_t i = FirstFrame(r, 1, withRead);
              *r.frames[i].answers[1].text = testsupport::ScriptedMap(1);
              return i;
          }, Mismatch::HashDiffers },
    };
    for (const Tampering& tampering : tamperings) {
        // A fresh copy for each case keeps one change from hiding behind an earlier one.
        Recording recording = BusyRun();
        const size_t frame = tampering.tamper(recording);
        const VerifyResult result = Verify(recording);
        EXPECT_EQ(result.frame, frame) << tampering.name;
        EXPECT_EQ(result.mismatch, tampering.mismatch) << tampering.name;
    }
}

// A key pressed where none was: the replay goes another way from that very frame.
TEST(RecordingVerify, NamesTheFrameOfAChangedKey)
{
    for (const size_t frame : { size_t{ 120 }, size_t{ 1701 } }) {
        Recording recording = BusyRun();
        // If pause were already pressed in this frame, setting it would change nothing and the
        // replay would rightly pass.
        ASSERT_FALSE(recording.frames[frame].intents.pause);
        recording.frames[frame].intents.pause = true;
        const VerifyResult result = Verify(recording);
        EXPECT_FALSE(result.Ok()) << frame;
        EXPECT_EQ(result.frame, frame);
    }
}

TEST(RecordingVerify, TellsTheResultInOneLine)
{
    EXPECT_EQ(DescribeVerify(VerifyResult{}, 12), "all 12 frames as recorded");
    EXPECT_EQ(DescribeVerify(VerifyResult{ Mismatch::AskedAnotherMap, 3 }, 12),
              "frame 3 of 12: the game asked the map shelf for another map than recorded");
}

// The recorder passes the real answers on and keeps them; a map text no longer than the game reads.
TEST(RecordingVerify, RecorderKeepsWhatTheGameWasToldFrameByFrame)
{
    testsupport::ScriptedClock clock(50);
    testsupport::ScriptedShelf shelf;
    // The 5000 line ends push the text past kMapTextLimit. As the only map on the shelf it has to
    // be the one chosen, which makes the answers of the opening predictable.
    shelf.maps["long.map"] = testsupport::ScriptedMap(2) + std::string(5000, '\n');
    GameState state(testsupport::ScriptedRules());
    Recorder recorder(state, clock, shelf);
    // Taken before any frame, this piece begins the file. TakeBytes hands over what has gathered
    // since the last call, so the pieces have to be joined in order.
    std::string bytes = recorder.TakeBytes();

    recorder.BeginNewGame();
    std::vector<Event> events;
    // The game has to read the clock and the shelf through the recorder, between the begin and the
    // end of a frame. What it asked elsewhere would be missing from the recording.
    ASSERT_TRUE(state.NewGame(recorder.FrameClock(), recorder.FrameShelf(), events));
    recorder.EndFrame(state);
    bytes += recorder.TakeBytes();
    std::vector<uint64_t> hashes = { HashOf(state) };
    Intents intents;
    for (uint32_t frame = 0; frame < 30; ++frame) {
        intents.start = frame == 2;
        intents.Of(Seat::TwoPlayersRed).right = frame > 3;
        const uint32_t now = clock.Read();
        // The clock moves on after `now` is read, so what the game reads during the step is 20 ms
        // later than `now`, and the readings differ from it.
        clock.Advance(20);
        recorder.BeginFrame(intents, now);
        state.Step(intents, now, recorder.FrameClock(), recorder.FrameShelf());
        recorder.EndFrame(state);
        hashes.push_back(HashOf(state));
        bytes += recorder.TakeBytes();
    }
    bytes += recorder.Finish();
    EXPECT_EQ(recorder.FrameCount(), 31u);

    const DecodeResult decoded = Decode(bytes);
    ASSERT_TRUE(decoded.recording) << decoded.error;
    const Recording& recording = *decoded.recording;
    ASSERT_EQ(recording.frames.size(), 31u);
    EXPECT_EQ(recording.rules, testsupport::ScriptedRules());
    const RecordedFrame& opening = recording.frames[0];
    EXPECT_EQ(opening.readings, std::vector<uint32_t>{ 50 });
    ASSERT_EQ(opening.answers.size(), 2u);
    EXPECT_EQ(opening.answers[0].names, std::vector<std::string>{ "long.map" });
    EXPECT_EQ(opening.answers[1].name, "long.map");
    ASSERT_TRUE(opening.answers[1].text);
    EXPECT_EQ(opening.answers[1].text->size(), kMapTextLimit);
    for (size_t i = 0; i < hashes.size(); ++i)
        EXPECT_EQ(recording.frames[i].hash, hashes[i]) << i;
    // The opening is frame 0, so recorded frame 6 is round 5 of the loop, where right is held (5 >
    // 3).
    EXPECT_TRUE(recording.frames[6].intents.Of(Seat::TwoPlayersRed).right);
    EXPECT_FALSE(recording.frames[6].readings.empty());
    // The replay has only the shortened map text to go by, so passing shows that the cut took away
    // nothing the game had used.
    EXPECT_TRUE(Verify(recording).Ok());
}

}  // namespace
