/*
 * Plays matches frame by frame and checks how rounds end, score and follow one another, and how
 * the field closes square by square once the round time is used up. The MatchGame tests put match
 * rules into the fixture's state between its new game and the start of play, run frames, and
 * compare the closed squares, the score and the logged lines with values worked out from the time
 * played and the spiral. The other tests do without the fixture: they check the spiral's path, the
 * log lines, the state hash, and that a recording carries the match rules and replays with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "play/Recording.h"
#include "support/PlayFixture.h"
#include "support/ScriptedRun.h"

// Matches: rounds that follow each other by themselves, the score, the end of the match, the round
// time and the sudden death that closes the field in.

namespace {

using namespace playtest;

constexpr int32_t kWall = 1;  // of the test rules

TEST(SuddenDeathSpiral, ClosesEverySquareOnceEachNextToTheOneBefore)
{
    std::set<Square> seen;
    for (int32_t i = 0; i < kSpiralLength; ++i) {
        const Square square = SpiralSquare(i);
        ASSERT_TRUE(Field::Contains(square)) << i;
        EXPECT_TRUE(seen.insert(square).second) << "square " << i << " closes twice";
        // The first square has no predecessor; from then on row and column distances must add up
        // to 1, which rules out diagonal steps and jumps between rings.
        if (i > 0) {
            const Square before = SpiralSquare(i - 1);
            EXPECT_EQ(std::abs(square.row - before.row) + std::abs(square.column - before.column), 1) << i;
        }
    }
    // With every square inside the field and none repeated, an equal count proves that the spiral
    // leaves no square out.
    EXPECT_EQ(seen.size(), static_cast<size_t>(Field::kRows * Field::kColumns));

    // The outer ring clockwise from the top left corner, then each ring inside it from its own.
    struct Turn {
        int32_t index;
        Square square;
    };
    // The corners follow from the ring sizes: the outer ring of 15 by 13 squares has 2 * (15 + 13)
    // - 4 = 52, so index 52 is the first of the next ring, at (1, 1). What remains at the end is
    // one row of three squares, 192 to 194.
    const Turn turns[] = {
        { 0, { 0, 0 } },    { 14, { 0, 14 } }, { 26, { 12, 14 } }, { 40, { 12, 0 } },  { 51, { 1, 0 } },
        { 52, { 1, 1 } },   { 64, { 1, 13 } }, { 74, { 11, 13 } }, { 86, { 11, 1 } },  { 95, { 2, 1 } },
        { 192, { 6, 6 } },  { 194, { 6, 8 } },
    };
    for (const Turn& turn : turns)
        EXPECT_EQ(SpiralSquare(turn.index), turn.square) << turn.index;
}

class MatchGame : public PlayFixture {
protected:
    // A two-player match on the open field, in play.
    void StartMatch(int32_t wins, int32_t roundSeconds)
    {
        NewGame();
        // The rules go in after NewGame, because the fixture's NewGame leaves a single game, and
        // before play starts, so that the first round already runs under them.
        state.match.rules = MatchRules{ .wins = wins, .roundSeconds = roundSeconds };
        StartPlaying();
    }

    // Frames until a result stands; the lines they logged.
    std::vector<std::string> PlayUntilResult()
    {
        std::vector<std::string> lines;
        // The frame limit turns a round that never ends into a failed expectation below instead of
        // a test that hangs.
        for (int frame = 0; frame < 20000 && state.status != Status::Over; ++frame) {
            for (const std::string& line : Lines(Frame()))
                lines.push_back(line);
        }
        EXPECT_EQ(state.status, Status::Over);
        return lines;
    }

    // The squares closed, in the order of the spiral, are wall and nothing else is.
    void ExpectClosed(int32_t closed)
    {
        // Reads 0 as open ground, so it holds only on a map without walls of its own. A failed
        // assertion leaves this helper only; the calling test runs on.
        for (int32_t i = 0; i < kSpiralLength; ++i)
            ASSERT_EQ(state.field.At(SpiralSquare(i)), i < closed ? kWall : 0) << "square " << i << " of " << closed;
    }
};

TEST_F(MatchGame, SuddenDeathClosesTheSpiralFourSquaresASecondOnceTheRoundTimeHasRunOutButNotWhilePaused)
{
    StartMatch(2, 1);
    // Out of the way until the last ring: green goes at square 192, red would at 193.
    Red().square = SpiralSquare(193);
    // Squares 192 and 193 are neighbours in the last row, so the round lasts through nearly the
    // whole spiral and a single further square would change the result.
    Green().square = SpiralSquare(192);

    bool pausedOnce = false;
    for (int frame = 0; frame < 20000 && state.status != Status::Over; ++frame) {
        // Square 60 closes at 1000 + 59 * 250 = 15750 ms of play, so the pause falls in the middle
        // of the closing, where a clock that kept running would show as extra squares.
        if (!pausedOnce && state.match.closedSquares >= 60) {
            pausedOnce = true;
            PassKeyGate();
            Frame(FunctionKey(&Intents::pause));
            ASSERT_EQ(state.status, Status::Paused);
            // Taken after the pausing frame, since the frames before it still count as play.
            const uint32_t played = state.match.playedMillis;
            const int32_t closed = state.match.closedSquares;
            Frames(40);
            EXPECT_EQ(state.match.playedMillis, played) << "the round time runs while paused";
            EXPECT_EQ(state.match.closedSquares, closed);
            PassKeyGate();
            Frame(FunctionKey(&Intents::pause));
            ASSERT_EQ(state.status, Status::Playing);
            // The frame that ends the pause adds nothing itself. Were the paused time made up for
            // here, several squares would close at once.
            EXPECT_EQ(state.match.playedMillis, played) << "the pause counts once the round goes on";
        }
        Frame();
        const uint32_t played = state.match.playedMillis;
        // The first square is due at exactly 1000 ms and one more every 250 ms: 999 gives 0, 1000
        // gives 1, 1249 still 1, 1250 gives 2. The test for less than 1000 comes first because the
        // subtraction is unsigned and would wrap.
        const int32_t due = played < 1000 ? 0 : std::min<int32_t>(kSpiralLength, static_cast<int32_t>((played - 1000) / 250 + 1));
        ASSERT_EQ(state.match.closedSquares, due) << "after " << played << " ms";
        ExpectClosed(due);
    }
    // Without this the test could pass with the pause never tried.
    EXPECT_TRUE(pausedOnce);
    EXPECT_EQ(state.result, Result::RedWins);
    // A count, not an index: squares 0 to 192 are closed, the last of them green's, and red's
    // square 193 is still open.
    EXPECT_EQ(state.match.closedSquares, 193);
    EXPECT_TRUE(Green().hit);
    EXPECT_FALSE(Red().hit);
}

TEST_F(MatchGame, AClosingSquareCatchesWhoStandsOnItAndTakesTheBombAndTheBrokenCrateThere)
{
    struct Case {
        const char* name;
        Square red;
        Square green;
        Result result;
        std::array<int32_t, 2> score;
    };
    // Square 5 is the sixth to close, 2250 ms into the round, while 193 is out of reach by then.
    // When both are caught in the same closing the round is a draw and neither side scores.
    const Case cases[] = {
        { "green caught", SpiralSquare(193), SpiralSquare(5), Result::RedWins, { 1, 0 } },
        { "red caught", SpiralSquare(5), SpiralSquare(193), Result::BlueWins, { 0, 1 } },
        { "both caught on one square", SpiralSquare(5), SpiralSquare(5), Result::Draw, { 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three wins are needed, so the one win of a case cannot end the match. Each case starts
        // over, which also clears the score of the case before.
        StartMatch(3, 1);
        Red().square = c.red;
        Green().square = c.green;
        Bomb bomb;
        bomb.square = SpiralSquare(3);
        bomb.laidAt = clock.now;  // it would blast long after its square has closed
        Red().bombs.bombs.push_back(bomb);
        // The bomb on square 3 and the reached square 4 both come before square 5 in the spiral,
        // so they must be gone by the time the result falls.
        Red().bombs.reached.push_back(SpiralSquare(4));

        const std::vector<std::string> lines = PlayUntilResult();
        EXPECT_EQ(state.match.closedSquares, 6);
        EXPECT_TRUE(Red().bombs.bombs.empty());
        EXPECT_TRUE(Red().bombs.reached.empty());
        ExpectClosed(6);
        EXPECT_EQ(state.result, c.result);
        EXPECT_EQ(state.match.score, c.score);
        EXPECT_FALSE(state.match.over);
        EXPECT_FALSE(HasLine(lines, "Match Over"));
    }
}

TEST_F(MatchGame, RoundsFollowByThemselvesUntilASideHasWonThenF2StartsANewMatch)
{
    // Green starts on the first square to close: red wins every round when the time runs out.
    StartMatch(2, 1);
    PlayUntilResult();
    ASSERT_EQ(state.result, Result::RedWins);
    EXPECT_EQ(state.match.score, (std::array<int32_t, 2>{ 1, 0 }));
    // The delay to the next round is measured from the start of the frame that brought the result,
    // not from its end.
    const uint32_t resultAt = lastFrameStart;
    EXPECT_FALSE(state.WaitsForKeys());  // the next round comes without a key

    std::vector<std::string> lines;
    for (int frame = 0; frame < 1000 && state.status == Status::Over; ++frame) {
        for (const std::string& line : Lines(Frame()))
            lines.push_back(line);
    }
    EXPECT_GE(lastFrameStart - resultAt, Match::kNextRoundDelay);
    // The round must start in the very first frame at or past the delay, hence less than one frame
    // late.
    EXPECT_LT(lastFrameStart - resultAt, Match::kNextRoundDelay + kFrameTime);
    EXPECT_EQ(lines, std::vector<std::string>{ "Round 2 Start" });
    // A new map, everyone back on the start squares, in play at once.
    EXPECT_EQ(state.status, Status::Playing);
    EXPECT_EQ(state.match.round, 2);
    EXPECT_EQ(state.field.At(SpiralSquare(0)), 0);
    EXPECT_EQ(Red().square, (Square{ 12, 0 }));
    EXPECT_EQ(Green().square, (Square{ 0, 0 }));
    EXPECT_FALSE(Green().hit);
    // The frame that starts the round counts no time; the round clock moves from the next frame
    // on.
    EXPECT_EQ(state.match.playedMillis, 0u);

    lines = PlayUntilResult();
    // The second win logs the end of the match and nothing else, so no further round is announced.
    EXPECT_EQ(lines, std::vector<std::string>{ "Match Over" });
    EXPECT_EQ(state.match.score, (std::array<int32_t, 2>{ 2, 0 }));
    EXPECT_TRUE(state.match.over);
    EXPECT_EQ(state.match.Winner(), 0);
    ASSERT_TRUE(last.match);
    EXPECT_EQ(last.match->winner, 0);

    // The match result stays.
    Frames(300);
    EXPECT_EQ(state.status, Status::Over);
    EXPECT_TRUE(state.WaitsForKeys());
    EXPECT_EQ(state.match.round, 2);

    // The 300 frames above have also let the key gate open, so the key is taken at once.
    const Outcome& started = Frame(FunctionKey(&Intents::start));
    EXPECT_EQ(Lines(started), std::vector<std::string>{ "Game Start" });
    EXPECT_EQ(state.status, Status::Playing);
    EXPECT_EQ(state.match.round, 1);
    EXPECT_EQ(state.match.score, (std::array<int32_t, 2>{ 0, 0 }));
    EXPECT_FALSE(state.match.over);
}

TEST_F(MatchGame, F2StartsTheNextRoundAtOnceAndF1ANewMatch)
{
    StartMatch(2, 1);
    PlayUntilResult();
    PassKeyGate();
    // The key has to arrive before the round would start by itself; otherwise the round would
    // already be in play and this frame would log nothing.
    EXPECT_EQ(Lines(Frame(FunctionKey(&Intents::start))), std::vector<std::string>{ "Round 2 Start" });
    EXPECT_EQ(state.status, Status::Playing);
    EXPECT_EQ(state.match.score, (std::array<int32_t, 2>{ 1, 0 }));

    PassKeyGate();
    Frame(FunctionKey(&Intents::newMap));
    EXPECT_EQ(state.status, Status::Ready);
    EXPECT_EQ(state.match.round, 1);
    EXPECT_EQ(state.match.score, (std::array<int32_t, 2>{ 0, 0 }));
    // A new map clears the round and the score but keeps the rules the match is played by.
    EXPECT_EQ(state.match.rules.wins, 2);
}

TEST_F(MatchGame, WithoutARoundTimeNothingCloses)
{
    // One win is enough to make this a match, so the frame still carries match data; a round time
    // of 0 means no limit, shown as -1 seconds left.
    StartMatch(1, 0);
    Frames(5000);
    EXPECT_EQ(state.status, Status::Playing);
    EXPECT_EQ(state.match.closedSquares, 0);
    ASSERT_TRUE(last.match);
    EXPECT_EQ(last.match->secondsLeft, -1);
}

TEST_F(MatchGame, TheFrameShowsTheScoreAndTheRoundTimeLeftAfterThePanel)
{
    StartMatch(3, 2);
    const Outcome& first = Frame();
    ASSERT_TRUE(first.match);
    EXPECT_EQ(first.match->secondsLeft, 2);
    EXPECT_EQ(first.match->wins, 3);
    const std::vector<Event> shown = EventsOf(first.events, EventKind::MatchShown);
    ASSERT_EQ(shown.size(), 1u);
    // Exactly one panel event is required here, so the search below is sure to find it.
    ASSERT_EQ(EventsOf(first.events, EventKind::PanelShown).size(), 1u);
    const auto panel = std::find_if(first.events.begin(), first.events.end(),
                                    [](const Event& e) { return e.kind == EventKind::PanelShown; });
    EXPECT_EQ((panel + 1)->kind, EventKind::MatchShown);
    // The seconds left are rounded up: at 1001 ms of a 2 second round 999 ms remain, and 1 is
    // shown rather than 0.
    while (state.match.playedMillis < 1001)
        Frame();
    EXPECT_EQ(last.match->secondsLeft, 1);

    // Single games show none of it.
    NewGame();
    StartPlaying();
    EXPECT_FALSE(Frame().match);
    EXPECT_TRUE(EventsOf(last.events, EventKind::MatchShown).empty());
}

TEST(MatchLog, NamesTheRoundAndTheEndOfTheMatch)
{
    EXPECT_EQ(LogLineOf(Event{ .kind = EventKind::RoundStarted, .number = 3 }), "Round 3 Start");
    EXPECT_EQ(LogLineOf(Event{ .kind = EventKind::MatchOver, .side = 1 }), "Match Over");
    // The score display is an event for drawing only and has no log line.
    EXPECT_EQ(LogLineOf(Event{ .kind = EventKind::MatchShown }), std::nullopt);
}

TEST(MatchHash, SingleGamesHashAsBeforeAndAMatchHashesEveryMember)
{
    GameState single;
    GameState stale = single;
    stale.match.round = 5;  // nothing a single game moves, and not in its hash
    EXPECT_EQ(HashOf(stale), HashOf(single));

    GameState match;
    match.match.rules.wins = 2;
    EXPECT_NE(HashOf(match), HashOf(single));
    // The plus sign turns each lambda into a plain function pointer; lambdas have types of their
    // own, and the list needs one common type.
    const auto changes = {
        +[](Match& m) { ++m.rules.roundSeconds; }, +[](Match& m) { ++m.round; },
        +[](Match& m) { ++m.score[1]; },           +[](Match& m) { ++m.playedMillis; },
        +[](Match& m) { ++m.clockTick; },           +[](Match& m) { m.clockRunning = true; },
        +[](Match& m) { ++m.resultTick; },          +[](Match& m) { ++m.closedSquares; },
        +[](Match& m) { m.over = true; },
    };
    for (void (*change)(Match&) : changes) {
        // Each change is made to a fresh copy, so a member left out of the hash cannot hide behind
        // an earlier change.
        GameState changed = match;
        change(changed.match);
        EXPECT_NE(HashOf(changed), HashOf(match));
    }
}

// A match recorded as it is played replays as recorded; without its match rules it would not.
TEST(MatchRecording, CarriesTheMatchRulesAndReplays)
{
    testsupport::ScriptedClock clock(100000);
    testsupport::ScriptedShelf shelf = testsupport::TwoMaps();
    GameState state(testsupport::ScriptedRules());
    state.match.rules = MatchRules{ .wins = 2, .roundSeconds = 2 };
    Recorder recorder(state, clock, shelf);
    recorder.BeginNewGame();
    std::vector<Event> events;
    state.NewGame(recorder.FrameClock(), recorder.FrameShelf(), events);
    recorder.EndFrame(state);
    for (size_t frame = 0; frame < 3000 && !state.match.over; ++frame) {
        clock.Advance(20);
        Intents intents;
        // Start is pressed in frame 5 alone, so the later rounds have to follow without a key, in
        // the recording as in the replay.
        intents.start = frame == 5;
        // One reading serves both the recorder and the step, so the recorded frame time is the one
        // the state was played with.
        const uint32_t now = clock.Read();
        recorder.BeginFrame(intents, now);
        state.Step(intents, now, recorder.FrameClock(), recorder.FrameShelf());
        recorder.EndFrame(state);
    }
    ASSERT_TRUE(state.match.over) << "no side won within the frames";

    const DecodeResult decoded = Decode(recorder.Finish());
    ASSERT_TRUE(decoded.recording) << decoded.error;
    EXPECT_EQ(decoded.recording->match, state.match.rules);
    EXPECT_TRUE(Verify(*decoded.recording).Ok());

    Recording withoutMatch = *decoded.recording;
    // Default rules have no wins to reach, which makes the replay a single game that departs from
    // the recorded match.
    withoutMatch.match = MatchRules{};
    EXPECT_FALSE(Verify(withoutMatch).Ok());
}

TEST(MatchRecording, AFileOfVersionOneIsReadAsSingleGames)
{
    Recording recording;
    recording.firstMap = "a.map";
    recording.match = MatchRules{ .wins = 3, .roundSeconds = 7 };
    std::string bytes = Encode(recording);
    Recording single;
    single.firstMap = "a.map";
    // Nothing but the first map is set, so the end of the header lies directly before the end mark
    // and can be cut off by counting bytes from the back.
    const std::string current = Encode(single);
    // Version 1: the same header without the opponent and the match rules at its end.
    const size_t versionAt = std::string_view("KABLOOM REPLAY\n").size();
    std::string old = current.substr(0, current.size() - 1);  // without the end mark
    old.resize(old.size() - 4);                                // the chaser, wins 0 and 120 seconds
    old[versionAt] = 1;
    // The end mark is a zero byte; it was cut off with the tail and has to close the shortened
    // file again.
    old += '\0';
    const DecodeResult decoded = Decode(old);
    ASSERT_TRUE(decoded.recording) << decoded.error;
    EXPECT_EQ(decoded.recording->version, 1u);
    EXPECT_EQ(decoded.recording->firstMap, "a.map");
    EXPECT_EQ(decoded.recording->match, MatchRules{});

    const DecodeResult read = Decode(bytes);
    ASSERT_TRUE(read.recording) << read.error;
    EXPECT_EQ(read.recording->match, recording.match);

    Recording tooMany;
    // Encode writes the number as it is; it is Decode that refuses it and names it in the error.
    tooMany.match.wins = 10;
    EXPECT_EQ(Decode(Encode(tooMany)).error.find("a match of 10 wins") != std::string::npos, true);
}

}  // namespace
