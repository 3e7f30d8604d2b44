/*
 * Checks the life of a bomb, from laying through fuse and blast to its end, and what a blast does
 * to the field, to other bombs and to the characters. A test sets up a map or rules, starts
 * playing, has a bomb laid and runs frames up to a chosen age, counted from laidAt. It then reads
 * the events of the last frame and the game state. Red is often moved away first, since a hit on
 * it can end the game.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/PlayFixture.h"

namespace {

using namespace playtest;

class Bombs : public PlayFixture {
protected:
    // Sets the square directly, with no step taken, so the player is out of reach before the next
    // frame.
    void Leave(Player& player, Square square) { player.square = square; }
    bool Shows(Square square, BombPicture picture) const
    {
        const std::vector<BombPicture> shown = BombsShownOn(last, square);
        return std::find(shown.begin(), shown.end(), picture) != shown.end();
    }
    bool ShowsNoBomb(Square square) const { return BombsShownOn(last, square).empty(); }
    static bool Lying(BombPicture picture) { return picture == BombPicture::Start || picture == BombPicture::Act; }
};

// Around the bomb at (6, 7), with reach 2: a wall left, a block right, an item and the background up,
// a square the catalogue does not know down.
const std::string kShapeMap = MapWith({ { 6, 6, 1 }, { 6, 8, 2 }, { 5, 7, 101 }, { 7, 7, 7 } });

// With reach 2, the wall at (6, 6) stops the left arm before that square. To the right, the block
// at (6, 8) takes an arm and stops it. Upwards, the item at (5, 7) lets it through to (4, 7),
// where the reach ends. The unknown square below stops it like a wall. The centre and three arms
// make the 4 BombShown events.
TEST_F(Bombs, BlastRunsAlongRowAndColumnUntilWallsBlocksAndItsReach)
{
    NewGame(kShapeMap);
    StartPlaying();
    Red().bombs.reachHorizontal = 2;
    Red().bombs.reachVertical = 2;
    const Bomb bomb = LayBombAt(Red(), { 6, 7 });
    Red().bombs.reachHorizontal = 5;  // a pick-up after laying changes only later bombs
    Red().bombs.reachVertical = 5;
    Leave(Red(), { 12, 14 });

    // The default fuse of 2500 has to be exceeded, not just reached, so 2501 is the first age with
    // a blast.
    RunUntilAge(bomb.laidAt, 2501);
    ASSERT_FALSE(Red().bombs.bombs.empty());
    EXPECT_EQ(BombsShownOn(last, { 6, 7 }), std::vector{ BombPicture::Centre });
    EXPECT_TRUE(ShowsNoBomb({ 6, 6 }));
    EXPECT_EQ(last.shownField.At({ 6, 6 }), 1);
    EXPECT_TRUE(ShowsNoBomb({ 6, 5 }));
    EXPECT_EQ(BombsShownOn(last, { 6, 8 }), std::vector{ BombPicture::Arm });
    EXPECT_TRUE(ShowsNoBomb({ 6, 9 }));
    EXPECT_EQ(BombsShownOn(last, { 5, 7 }), std::vector{ BombPicture::Arm });
    EXPECT_EQ(BombsShownOn(last, { 4, 7 }), std::vector{ BombPicture::Arm });
    EXPECT_TRUE(ShowsNoBomb({ 3, 7 }));
    EXPECT_TRUE(ShowsNoBomb({ 7, 7 }));
    EXPECT_TRUE(ShowsNoBomb({ 8, 7 }));
    EXPECT_EQ(EventsOf(last.events, EventKind::BombShown).size(), 4u);
    EXPECT_EQ(state.field.At({ 6, 8 }), 2);  // the block breaks only when the bomb ends

    RunUntilAge(bomb.laidAt, 2700);
    EXPECT_TRUE(Red().bombs.bombs.empty());
    EXPECT_TRUE(Red().bombs.reached.empty());
    const int32_t broken = state.field.At({ 6, 8 });
    EXPECT_TRUE(broken == 0 || broken == 101 || broken == 102) << broken;
    EXPECT_EQ(state.field.At({ 6, 6 }), 1);
    EXPECT_EQ(state.field.At({ 5, 7 }), 101);
    EXPECT_EQ(state.field.At({ 7, 7 }), 7);
    EXPECT_FALSE(Red().hit);
    EXPECT_FALSE(Green().hit);
    EXPECT_EQ(state.status, Status::Playing);
}

TEST_F(Bombs, LieForTheFuseSwappingPicturesThenBlastForTheBlastTime)
{
    PlayRules rules = TestRules();
    rules.timings.bombFuse = Timing{ 2000 };
    rules.timings.bombFlicker = Timing{ 400 };
    rules.timings.blast = Timing{ 300 };
    NewGame(rules, MapWith());
    StartPlaying();
    const Bomb bomb = LayBombAt(Red(), { 6, 7 });
    EXPECT_EQ(BombsShownOn(last, { 6, 7 }), std::vector{ BombPicture::Start });
    Leave(Red(), { 12, 14 });

    std::vector<uint32_t> swaps;
    BombPicture shown = BombPicture::Start;
    // clock.now is the start of the coming frame. A frame that starts at age 2000 exactly must
    // still show a lying bomb; the Frame call after the loop is the first beyond it and shows the
    // blast.
    while (clock.now - bomb.laidAt <= 2000) {
        Frame();
        const std::vector<BombPicture> pictures = BombsShownOn(last, { 6, 7 });
        ASSERT_EQ(pictures.size(), 1u);
        ASSERT_TRUE(Lying(pictures[0])) << testing::PrintToString(pictures[0]);
        if (pictures[0] != shown)
            swaps.push_back(lastFrameStart);
        shown = pictures[0];
    }
    ASSERT_GE(swaps.size(), 4u);
    // The check begins with the gap between the second and third swap; the one before it is not
    // held to the flicker time. Four swaps give at least two gaps to check.
    for (size_t i = 2; i < swaps.size(); ++i)
        EXPECT_GT(swaps[i] - swaps[i - 1], 400u);

    Frame();
    EXPECT_EQ(BombsShownOn(last, { 6, 7 }), std::vector{ BombPicture::Centre });
    EXPECT_EQ(BombsShownOn(last, { 6, 8 }), std::vector{ BombPicture::Arm });
    RunUntilAge(bomb.laidAt, 2300);
    EXPECT_TRUE(ShowsNoBomb({ 6, 7 }));
    EXPECT_TRUE(Red().bombs.bombs.empty());
}

TEST_F(Bombs, APauseOfAMinuteMovesTheFuseByAMinuteWhileThePicturesKeepSwapping)
{
    NewGame();
    StartPlaying();
    const Bomb laid = LayBombAt(Red(), { 6, 7 });
    Leave(Red(), { 12, 14 });
    RunUntilAge(laid.laidAt, 1500);
    PassKeyGate();
    Frame(FunctionKey(&Intents::pause));
    ASSERT_EQ(state.status, Status::Paused);
    const uint32_t ageAtPause = state.pauseTick - laid.laidAt;

    std::vector<BombPicture> seen;
    for (int i = 0; i < 60; ++i) {
        // Sixty steps of 1000 make the minute, far longer than the fuse, so a fuse that ran on
        // would show Centre among the pictures.
        clock.now += 1000;
        Frame();
        const std::vector<BombPicture> pictures = BombsShownOn(last, { 6, 7 });
        seen.insert(seen.end(), pictures.begin(), pictures.end());
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), BombPicture::Act), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), BombPicture::Start), seen.end());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), BombPicture::Centre), 0);

    Frame(FunctionKey(&Intents::pause));
    ASSERT_EQ(state.status, Status::Playing);
    const uint32_t resumed = lastFrameStart;
    // The fuse keeps its remaining time over the pause: paused at age 1520, it has 2500 - 1520 =
    // 980 left, so the blast is due 980 after resuming, however long the pause was.
    const uint32_t blastsAt = resumed + (2500 - ageAtPause);
    while (clock.now < blastsAt - 60) {
        Frame();
        ASSERT_EQ(state.pauseTick, 0u);
        ASSERT_FALSE(Shows({ 6, 7 }, BombPicture::Centre)) << clock.now - resumed;
    }
    Frames(4);
    EXPECT_TRUE(Shows({ 6, 7 }, BombPicture::Centre));
}

TEST_F(Bombs, WithALimitOfTwoAHeldKeyLaysTwoOnOneSquareAndNoThird)
{
    PlayRules rules = TestRules();
    // The long fuse keeps the first bomb lying while the second is laid, so both count against the
    // limit.
    rules.timings.bombFuse = Timing{ 5000 };
    NewGame(rules, MapWith());
    StartPlaying();
    Red().bombs.maxBombs = 2;
    Frames(60, Keys(Red(), keys::Bomb));
    const std::vector<Bomb>& bombs = Red().bombs.bombs;
    ASSERT_EQ(bombs.size(), 2u);
    EXPECT_EQ(bombs[0].square, bombs[1].square);
    EXPECT_GT(bombs[1].laidAt - bombs[0].laidAt, 500u);
    EXPECT_LT(bombs[1].laidAt - bombs[0].laidAt, 560u);
}

// With the bomb key held and room for another bomb, the game is quiet until the tick the next may be
// laid, and lays it in that very tick.
TEST_F(Bombs, AHeldKeyIsQuietUntilTheTickTheNextBombMayBeLaid)
{
    PlayRules rules = TestRules();
    // Fuse and flicker are both set far off, so the next laying is the earliest thing that can end
    // the quiet.
    rules.timings.bombFuse = Timing{ 5000 };
    rules.timings.bombFlicker = Timing{ 5000 };
    NewGame(rules, MapWith());
    StartPlaying();
    Red().bombs.maxBombs = 2;
    const Intents held = Keys(Red(), keys::Bomb);
    LayBombAt(Red(), { 6, 7 });
    EXPECT_EQ(state.QuietUntil(held, lastFrameStart), std::optional<uint32_t>(lastFrameStart)) << "it shows its first picture next";
    Frame(held);
    // The step interval has to be exceeded, hence the + 1: with an interval of 500 and a bomb laid
    // at 1000, 1500 is too early and 1501 lays the next.
    const uint32_t due = Red().bombs.lastLaid + Red().stepInterval + 1;
    EXPECT_EQ(state.QuietUntil(held, lastFrameStart), std::optional<uint32_t>(due));
    FrameAt(due - 1, held);
    EXPECT_EQ(Red().bombs.bombs.size(), 1u);
    FrameAt(due, held);
    EXPECT_EQ(Red().bombs.bombs.size(), 2u);
}

TEST_F(Bombs, ABlastPassesOverLyingBombsWithoutSettingThemOff)
{
    PlayRules rules = TestRules();
    rules.timings.bombFuse = Timing{ 1000 };
    NewGame(rules, MapWith());
    StartPlaying();
    Red().bombs.reachHorizontal = 2;
    const Bomb first = LayBombAt(Red(), { 6, 7 });
    Leave(Red(), { 12, 14 });
    // Green's bomb is laid about 500 after Red's, so when Red's is 1100 old it is near 600, well
    // inside its own fuse of 1000. If it went off now, Red's blast would be the cause.
    RunUntilAge(first.laidAt, 500);
    LayBombAt(Green(), { 6, 8 });
    Leave(Green(), { 0, 14 });
    ASSERT_EQ(Green().bombs.bombs.size(), 1u);
    const uint32_t greenLaid = Green().bombs.bombs[0].laidAt;
    RunUntilAge(first.laidAt, 1100);
    EXPECT_EQ(BombsShownOn(last, { 6, 9 }), std::vector{ BombPicture::Arm });
    EXPECT_EQ(BombsShownOn(last, { 6, 5 }), std::vector{ BombPicture::Arm });  // both arms of the row reach 2
    EXPECT_EQ(BombsShownOn(last, { 5, 7 }), std::vector{ BombPicture::Arm });  // those of the column 1
    EXPECT_TRUE(ShowsNoBomb({ 4, 7 }));
    EXPECT_EQ(Green().bombs.bombs.size(), 1u);
    EXPECT_EQ(Green().bombs.bombs[0].laidAt, greenLaid);
    // The arm passes under the green bomb, which is drawn over it.
    const std::vector<BombPicture> lying = BombsShownOn(last, { 6, 8 });
    ASSERT_EQ(lying.size(), 2u);
    EXPECT_EQ(lying[0], BombPicture::Arm);
    EXPECT_TRUE(Lying(lying[1])) << testing::PrintToString(lying[1]);
}

TEST_F(Bombs, WithoutEatableCellTypesABrokenSquareBecomesBackground)
{
    PlayRules rules = TestRules();
    // The flags and the count are stored separately, so both are changed to agree. With no item to
    // choose, a broken block can only become 0.
    for (CellRule& cell : rules.cells.cells)
        cell.eatable = false;
    rules.cells.eatableCount = 0;
    NewGame(rules, MapWith({ { 6, 8, 2 }, { 6, 6, 2 }, { 5, 7, 2 }, { 7, 7, 2 } }));
    StartPlaying();
    const Bomb bomb = LayBombAt(Red(), { 6, 7 });
    Red().square.row = 12;
    RunUntilAge(bomb.laidAt, 2700);
    EXPECT_EQ(state.field.At({ 6, 8 }), 0);
    EXPECT_EQ(state.field.At({ 6, 6 }), 0);
    EXPECT_EQ(state.field.At({ 5, 7 }), 0);
    EXPECT_EQ(state.field.At({ 7, 7 }), 0);
}

TEST_F(Bombs, ABlastUnderWayAtARestartDoesNotChangeTheNextMap)
{
    NewGame(MapWith({ { 6, 8, 2 } }));
    StartPlaying();
    const Bomb bomb = LayBombAt(Red(), { 6, 7 });
    Red().square.row = 12;
    // At age 2550 the blast is under way and its blocks are not broken yet, so reached still holds
    // squares. The new map must drop that list, or the end of a later bomb could break the block
    // at (6, 8) there.
    RunUntilAge(bomb.laidAt, 2550);
    ASSERT_FALSE(Red().bombs.reached.empty());
    PassKeyGate();
    Frame(FunctionKey(&Intents::newMap));
    EXPECT_TRUE(Red().bombs.reached.empty());

    StartPlaying();
    const Bomb next = LayBombAt(Red(), { 0, 14 });
    Red().square.row = 12;
    RunUntilAge(next.laidAt, 2700);
    EXPECT_TRUE(Red().bombs.bombs.empty());
    EXPECT_EQ(state.field.At({ 6, 8 }), 2);
}

// Three bombs of one player, the first two ending in the same frame: the third one is left.
TEST_F(Bombs, TwoBombsEndingInOneFrameLeaveTheOthers)
{
    NewGame();
    StartPlaying();
    Red().bombs.maxBombs = 3;
    const int32_t columns[] = { 3, 7, 11 };
    // Laid at 200000, 200600 and 201200, the bombs are 3300, 2700 and 2100 old in the frame at
    // 203300. The first two end together and the third stays. The two are neighbours in the list,
    // so removing one must not skip the other.
    for (int i = 0; i < 3; ++i) {
        Red().square = Square{ 6, columns[i] };
        FrameAt(200000 + 600 * static_cast<uint32_t>(i), Keys(Red(), keys::Bomb));
    }
    ASSERT_EQ(Red().bombs.bombs.size(), 3u);
    Leave(Red(), { 12, 14 });
    FrameAt(200000 + 600 + 2700);
    ASSERT_EQ(Red().bombs.bombs.size(), 1u);
    EXPECT_EQ(Red().bombs.bombs[0].square.column, 11);
}

// A blast that catches its owner stops the owner from laying in the same frame.
TEST_F(Bombs, APlayerCaughtByItsOwnBlastLaysNoMoreInThatFrame)
{
    NewGame();
    StartPlaying();
    Red().bombs.maxBombs = 2;
    Red().square = Square{ 6, 7 };
    FrameAt(200000, Keys(Red(), keys::Bomb));
    // The key is held, the limit leaves room and the interval has long passed, so it is the hit
    // that keeps a second bomb away. The bomb still counted is the first, in its blast.
    FrameAt(202501, Keys(Red(), keys::Bomb));
    EXPECT_TRUE(Red().hit);
    EXPECT_EQ(Red().bombs.bombs.size(), 1u);
}

class Hits : public Bombs {
protected:
    // The chaser stands where it is put.
    void HoldOpponentAt(Square square)
    {
        Opponent().square = square;
        // With the last step set to now and this interval, no step falls due within the few
        // thousand ticks a test runs.
        Opponent().stepInterval = 1000000;
        Opponent().lastStep = clock.now;
    }
    std::vector<Event> ResultsShown() const { return EventsOf(last.events, EventKind::ResultShown); }
};

TEST_F(Hits, APlayerOnItsOwnBombIsHitAndVanishes)
{
    NewGame();
    StartPlaying();
    const Bomb bomb = LayBombAt(Red(), { 6, 7 });
    RunUntilAge(bomb.laidAt, 2501);
    EXPECT_TRUE(Red().hit);
    EXPECT_FALSE(Green().hit);
    EXPECT_EQ(state.status, Status::Over);
    // Green is side 1, and its win is named BlueWins. The result is shown in the frame of the hit
    // and is still shown at age 3000, after the bomb has gone.
    EXPECT_EQ(state.result, Result::BlueWins);
    ASSERT_EQ(ResultsShown().size(), 1u);
    EXPECT_EQ(ResultsShown()[0].number, static_cast<int32_t>(Result::BlueWins));
    RunUntilAge(bomb.laidAt, 3000);
    EXPECT_TRUE(ShowsNoBomb({ 6, 7 }));
    const std::vector<Event> shown = CharactersShown(last);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].side, 1);
    ASSERT_EQ(ResultsShown().size(), 1u);
    EXPECT_EQ(ResultsShown()[0].number, static_cast<int32_t>(Result::BlueWins));
}

TEST_F(Hits, BothCaughtInOneFrameIsADraw)
{
    NewGame();
    StartPlaying();
    Green().square = Square{ 6, 8 };
    const Bomb bomb = LayBombAt(Red(), { 6, 7 });
    // Red goes to (5, 7) while Green stands at (6, 8), both one square from the bomb, so one frame
    // catches both.
    Red().square.row = 5;
    RunUntilAge(bomb.laidAt, 2501);
    EXPECT_TRUE(Red().hit);
    EXPECT_TRUE(Green().hit);
    EXPECT_EQ(state.result, Result::Draw);
    EXPECT_EQ(EventsOf(last.events, EventKind::Drawn).size(), 1u);
}

TEST_F(Hits, ALaterHitDoesNotChangeTheResult)
{
    NewGame();
    StartPlaying();
    const Bomb bomb = LayBombAt(Red(), { 6, 7 });
    LayBombAt(Green(), { 3, 3 });
    Leave(Green(), { 0, 14 });
    RunUntilAge(bomb.laidAt, 2501);
    ASSERT_EQ(state.result, Result::BlueWins);
    // Green is put on its own bomb's square once Red's hit has decided the game. That bomb was
    // laid a little later and goes off after this: blasts still run and hit when the status is
    // Over.
    Green().square = Square{ 3, 3 };
    RunUntilAge(bomb.laidAt, 2800);
    EXPECT_TRUE(Green().hit);
    EXPECT_EQ(state.result, Result::BlueWins);
    EXPECT_EQ(state.status, Status::Over);
}

TEST_F(Hits, OneHumanGamesIgnoreTheSecondRecordAndAreDecidedByTheOpponent)
{
    NewGame();
    SwitchToOneHuman();
    StartPlaying();
    // Green and the opponent stand on either side of the bomb and are both hit. Red still wins,
    // because Green's record does not count with one human.
    Green().square = Square{ 6, 8 };
    HoldOpponentAt({ 6, 6 });
    const Bomb bomb = LayBombAt(Red(), { 6, 7 });
    Leave(Red(), { 12, 14 });
    RunUntilAge(bomb.laidAt, 2501);
    EXPECT_TRUE(Green().hit);
    EXPECT_TRUE(Opponent().hit);
    EXPECT_EQ(state.result, Result::RedWins);
}

TEST_F(Hits, OneHumanGamesIgnoreAHitOfTheSecondRecordAlone)
{
    NewGame();
    SwitchToOneHuman();
    StartPlaying();
    Green().square = Square{ 6, 8 };
    const Bomb bomb = LayBombAt(Red(), { 6, 7 });
    Leave(Red(), { 12, 14 });
    HoldOpponentAt({ 12, 13 });
    std::vector<Event> hits;
    // last holds the events of one frame, so hits are gathered frame by frame until the blast is
    // over.
    while (lastFrameStart - bomb.laidAt < 2800) {
        Frame();
        const std::vector<Event> some = EventsOf(last.events, EventKind::CharacterHit);
        hits.insert(hits.end(), some.begin(), some.end());
    }
    EXPECT_TRUE(Green().hit);
    EXPECT_TRUE(hits.empty());  // an unseen record is not heard being caught
    EXPECT_FALSE(state.resultDecided);
    EXPECT_EQ(state.status, Status::Playing);
}

TEST_F(Hits, TwoHumanGamesIgnoreTheOpponent)
{
    NewGame();
    StartPlaying();
    // The reverse of the case before: the opponent's hit flag is set, but with two humans it
    // neither raises a CharacterHit event nor decides the game.
    Opponent().square = Square{ 6, 8 };
    const Bomb bomb = LayBombAt(Red(), { 6, 7 });
    Leave(Red(), { 12, 14 });
    std::vector<Event> hits;
    while (lastFrameStart - bomb.laidAt < 2800) {
        Frame();
        const std::vector<Event> some = EventsOf(last.events, EventKind::CharacterHit);
        hits.insert(hits.end(), some.begin(), some.end());
    }
    EXPECT_TRUE(Opponent().hit);
    EXPECT_TRUE(hits.empty());  // an unseen chaser is not heard being caught
    EXPECT_FALSE(state.resultDecided);
    EXPECT_EQ(state.status, Status::Playing);
}

}  // namespace
