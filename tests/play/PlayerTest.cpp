/*
 * Drives the human players through frames with chosen keys held and checks their squares, facings
 * and bomb limits as well as the frame's events and log lines. A typical test lays out a map,
 * starts play, makes a step and then reads the live players and field. `last` keeps just the
 * latest frame's output, so events are checked right after the step that raised them. Games here
 * have two human players unless a test switches to one.
 */
#include <gtest/gtest.h>

#include "support/PlayFixture.h"

namespace {

using namespace playtest;

class Players : public PlayFixture {};

TEST_F(Players, StartOnTheirCornersWithTheConfiguredStepAndNoBombs)
{
    PlayRules rules = TestRules();
    // The wall test below runs with steps of 500 ms, so 300 here shows that the value comes from
    // the rules handed to NewGame. They have to be changed before that call.
    rules.timings.step = Timing{ 300 };
    rules.timings.bombFuse = Timing{ 4000 };
    NewGame(rules, MapWith());

    EXPECT_EQ(Red().stepInterval, 300u);
    EXPECT_EQ(Green().stepInterval, 300u);
    EXPECT_EQ(Red().square, (Square{ 12, 0 }));
    EXPECT_EQ(Green().square, (Square{ 0, 0 }));
    for (const Player& player : state.players) {
        EXPECT_EQ(player.facing, Facing::Down);
        EXPECT_TRUE(player.bombs.bombs.empty());
        EXPECT_EQ(player.bombs.fuse, 4000u);
    }
    EXPECT_TRUE(Red().first);
    EXPECT_FALSE(Green().first);
}

// `player` is the index whose result is checked, 0 for red and 1 for green, and need not belong to
// `seat`. A case in which the seat must have no effect expects the starting square and Down.
struct StepCase {
    const char* name;
    Mode mode;
    Seat seat;
    SeatIntents keys;
    int player;
    Square square;
    Facing facing;
};

[[maybe_unused]] void PrintTo(const StepCase& step, std::ostream* out)
{
    *out << step.name;
}

class StepKeys : public PlayFixture, public testing::WithParamInterface<StepCase> {};

constexpr SeatIntents kUpRight{ .up = true, .right = true };
constexpr SeatIntents kDownRight{ .down = true, .right = true };
constexpr SeatIntents kLeftRight{ .left = true, .right = true };

// The red player starts at the bottom-left corner, the green one at the top-left corner.
const StepCase kStepCases[] = {
    { "DownAtTheBottomOnlyTurns", Mode::TwoPlayers, Seat::TwoPlayersRed, keys::Down, 0, { 12, 0 }, Facing::Down },
    { "LeftAtTheEdgeOnlyTurns", Mode::TwoPlayers, Seat::TwoPlayersRed, keys::Left, 0, { 12, 0 }, Facing::Left },
    { "UpBeatsRight", Mode::TwoPlayers, Seat::TwoPlayersRed, kUpRight, 0, { 11, 0 }, Facing::Up },
    { "DownBeatsRightEvenAgainstTheEdge", Mode::TwoPlayers, Seat::TwoPlayersRed, kDownRight, 0, { 12, 0 }, Facing::Down },
    { "LeftBeatsRight", Mode::TwoPlayers, Seat::TwoPlayersRed, kLeftRight, 0, { 12, 0 }, Facing::Left },
    { "Right", Mode::TwoPlayers, Seat::TwoPlayersRed, keys::Right, 0, { 12, 1 }, Facing::Right },
    { "TheGreenSeatMovesTheGreenPlayer", Mode::TwoPlayers, Seat::TwoPlayersGreen, keys::Down, 1, { 1, 0 }, Facing::Down },
    { "TheRedSeatDoesNotMoveTheGreenPlayer", Mode::TwoPlayers, Seat::TwoPlayersRed, kDownRight, 1, { 0, 0 }, Facing::Down },
    { "TheGreenSeatDoesNotMoveTheRedPlayer", Mode::TwoPlayers, Seat::TwoPlayersGreen, kUpRight, 0, { 12, 0 }, Facing::Down },
    { "TheOneHumanSeatDoesNotMoveTheRedPlayerOfTwo", Mode::TwoPlayers, Seat::AgainstComputerRed, kUpRight, 0, { 12, 0 }, Facing::Down },
    { "TheOneHumanSeatMovesTheRedPlayerAlone", Mode::AgainstComputer, Seat::AgainstComputerRed, kUpRight, 0, { 11, 0 }, Facing::Up },
    { "TheTwoPlayersRedSeatDoesNotMoveTheRedPlayerAlone", Mode::AgainstComputer, Seat::TwoPlayersRed, kUpRight, 0, { 12, 0 }, Facing::Down },
};

// A winning key that cannot move the player does not give way to the next one: down and right at
// {12, 0} leave the player there, facing Down, instead of moving it to {12, 1}.
TEST_P(StepKeys, FirstHeldKeyDecidesOneSquare)
{
    const StepCase& step = GetParam();
    NewGame();
    if (step.mode == Mode::AgainstComputer)
        SwitchToOneHuman();
    StartPlaying();
    const Player& player = state.players[static_cast<size_t>(step.player)];
    StepWith(player, Held(step.seat, step.keys));
    EXPECT_EQ(player.square, step.square);
    EXPECT_EQ(player.facing, step.facing);
}

INSTANTIATE_TEST_SUITE_P(Players, StepKeys, testing::ValuesIn(kStepCases),
                         [](const testing::TestParamInfo<StepCase>& param) { return std::string(param.param.name); });

TEST_F(Players, AStepAgainstAWallTurnsAndUsesUpTheWholeInterval)
{
    NewGame(MapWith({ { 11, 0, 1 } }));
    StartPlaying();
    StepWith(Red(), keys::Up);
    EXPECT_EQ(Red().square, (Square{ 12, 0 }));
    EXPECT_EQ(Red().facing, Facing::Up);
    // The blocked step has recorded its tick, so the interval to the next step is measured from
    // the turn.
    const uint32_t turnTick = Red().lastStep;

    // The limit of 2000 ms ends the loop if the player never gets away. The 30 ms allowed above
    // 500 leave room for a due step that waits for the next frame.
    while (Red().square.column == 0 && clock.now - turnTick < 2000)
        Frame(Keys(Red(), keys::Right));
    EXPECT_EQ(Red().square.column, 1);
    EXPECT_GE(Red().lastStep - turnTick, 500u);
    EXPECT_LT(Red().lastStep - turnTick, 530u);
}

TEST_F(Players, StandStillOutsidePlaying)
{
    NewGame();
    // The square above is free and up would move the player there during play, so standing still
    // comes from the status and not from the map.
    Frames(20, Keys(Red(), keys::Up));
    EXPECT_EQ(Red().square, (Square{ 12, 0 }));
    const std::vector<Event> shown = CharactersShown(last);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].side, 0);
    EXPECT_EQ(shown[0].square, (Square{ 12, 0 }));
    EXPECT_EQ(shown[0].facing, Facing::Down);
    EXPECT_EQ(shown[0].lastFacing, Facing::Down);

    StartPlaying();
    PassKeyGate();
    Frame(FunctionKey(&Intents::pause));
    ASSERT_EQ(state.status, Status::Paused);
    Frames(20, Keys(Red(), keys::Up));
    EXPECT_EQ(Red().square, (Square{ 12, 0 }));
}

TEST_F(Players, OwnBombBlocksAndTheOthersDoesNot)
{
    PlayRules rules = TestRules();
    // The long fuse keeps both bombs lying until the last step; a bomb gone early would block
    // nothing.
    rules.timings.bombFuse = Timing{ 20000 };
    NewGame(rules, MapWith());
    StartPlaying();
    Green().square = Square{ 12, 1 };
    Frame(Keys(Green(), keys::Bomb));
    Frame(Keys(Red(), keys::Bomb));
    ASSERT_TRUE(Green().bombs.HasBombOn(Square{ 12, 1 }));
    ASSERT_TRUE(Red().bombs.HasBombOn(Square{ 12, 0 }));
    EXPECT_FALSE(Red().bombs.HasBombOn(Square{ 12, 1 }));

    // Green still stands on its bomb at {12, 1}, so neither the other's bomb nor the other player
    // bars the way. Going back to {12, 0} fails on Red's own bomb, and Red just turns.
    StepWith(Red(), keys::Right);
    EXPECT_EQ(Red().square.column, 1);
    StepWith(Red(), keys::Left);
    EXPECT_EQ(Red().square.column, 1);
    EXPECT_EQ(Red().facing, Facing::Left);
}

TEST_F(Players, ItemsRaiseTheLimitsAndBecomeBackgroundUntilTheNextGame)
{
    NewGame(MapWith({ { 11, 0, 101 }, { 10, 0, 102 }, { 12, 1, 102 } }));
    StartPlaying();
    // From starting limits of 1, kind 101 raises the number of bombs to 2 and kind 102 raises both
    // reaches to 2. The 102 on {12, 1} is not stepped on and stays.
    StepWith(Red(), keys::Up);
    EXPECT_EQ(Red().bombs.maxBombs, 2u);
    EXPECT_EQ(state.field.At(Square{ 11, 0 }), 0);
    EXPECT_EQ(EventsOf(last.events, EventKind::ItemPickedUp).size(), 1u);
    StepWith(Red(), keys::Up);
    EXPECT_EQ(Red().bombs.reachHorizontal, 2);
    EXPECT_EQ(Red().bombs.reachVertical, 2);
    EXPECT_EQ(state.field.At(Square{ 10, 0 }), 0);
    EXPECT_EQ(state.field.At(Square{ 12, 1 }), 102);

    PassKeyGate();
    Frame(FunctionKey(&Intents::newMap));
    EXPECT_EQ(Red().bombs.maxBombs, 1u);
    EXPECT_EQ(Red().bombs.reachHorizontal, 1);
    EXPECT_EQ(Red().bombs.reachVertical, 1);
    // Picking up changes the field in play and not the map it was laid out from, so the new game
    // has the item back.
    EXPECT_EQ(state.field.At(Square{ 11, 0 }), 101);
}

// A kind of square that is eatable but gives nothing is eaten all the same, and the limits stay.
TEST_F(Players, AnEatableSquareWithoutAnItemBecomesBackground)
{
    PlayRules rules = TestRules();
    rules.cells.cells.push_back(CellRule{ .index = 103, .passable = true, .eatable = true });
    // The count takes in the background besides the items, so 101, 102 and 103 make 4.
    rules.cells.eatableCount = 4;
    NewGame(rules, MapWith({ { 11, 0, 103 } }));
    StartPlaying();
    StepWith(Red(), keys::Up);
    EXPECT_EQ(Red().square, (Square{ 11, 0 }));
    EXPECT_EQ(state.field.At(Square{ 11, 0 }), 0);
    EXPECT_EQ(EventsOf(last.events, EventKind::ItemPickedUp).size(), 1u);
    EXPECT_EQ(Red().bombs.maxBombs, 1u);
    EXPECT_EQ(Red().bombs.reachHorizontal, 1);
}

TEST_F(Players, AnItemUnderAStandingPlayerIsPickedUpAtItsNextStep)
{
    NewGame();
    StartPlaying();
    // The item is put straight into the field, so nobody has stepped onto it. With no key held a
    // step still falls due within these frames and picks it up.
    state.field.At(Square{ 12, 0 }) = 101;
    Frames(20);
    EXPECT_EQ(Red().bombs.maxBombs, 2u);
    EXPECT_EQ(state.field.At(Square{ 12, 0 }), 0);
}

TEST_F(Players, AnUnknownSquareIsNotEnteredAndIsLogged)
{
    NewGame(MapWith({ { 11, 0, 7 } }));
    StartPlaying();
    StepWith(Red(), keys::Up);
    EXPECT_EQ(Red().square, (Square{ 12, 0 }));
    EXPECT_EQ(Red().facing, Facing::Up);
    EXPECT_TRUE(HasLine(Lines(last), "pCell == NULL"));
}

// The frame shows each character with its facing and the facing of its last step: the painter shows
// the second picture of a facing when the two differ.
TEST_F(Players, AreShownByFacingAndByTheFacingOfTheirLastStep)
{
    NewGame();
    Frame();
    std::vector<Event> shown = CharactersShown(last);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (Event{ .kind = EventKind::CharacterShown, .side = 0, .square = { 12, 0 },
                                .facing = Facing::Down, .lastFacing = Facing::Down }));
    EXPECT_EQ(shown[1], (Event{ .kind = EventKind::CharacterShown, .side = 1, .square = { 0, 0 },
                                .facing = Facing::Down, .lastFacing = Facing::Down }));

    StartPlaying();
    StepWith(Red(), keys::Up);
    shown = CharactersShown(last);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (Event{ .kind = EventKind::CharacterShown, .side = 0, .square = { 11, 0 },
                                .facing = Facing::Up, .lastFacing = Facing::Up }));

    PassKeyGate();
    Frame(FunctionKey(&Intents::newMap));
    shown = CharactersShown(last);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (Event{ .kind = EventKind::CharacterShown, .side = 0, .square = { 12, 0 },
                                .facing = Facing::Down, .lastFacing = Facing::Up }));
}

// Without a key held the step still runs, but it leaves the last step's tick and facing alone: after a
// new game the player keeps showing the second picture of its new facing.
TEST_F(Players, OnlyAStepWithAKeyHeldRecordsItsTickAndFacing)
{
    NewGame();
    StartPlaying();
    FrameAt(200000, Keys(Red(), keys::Up));
    ASSERT_EQ(Red().lastStep, 200000u);
    // 1000 ms are more than the step interval of 500, so a step is due here; lastStep would read
    // 201000 if a step without a key recorded its tick.
    FrameAt(201000);
    EXPECT_EQ(Red().lastStep, 200000u);
    EXPECT_EQ(Red().lastFacing, Facing::Up);

    PassKeyGate();
    Frame(FunctionKey(&Intents::newMap));
    // Play has to be running again, or no step would be made and the check on the last facing
    // would prove nothing.
    StartPlaying();
    FrameAt(clock.now + 1000);
    EXPECT_EQ(Red().lastFacing, Facing::Up);
    const std::vector<Event> shown = CharactersShown(last);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].square, (Square{ 12, 0 }));
    EXPECT_EQ(shown[0].facing, Facing::Down);
    EXPECT_EQ(shown[0].lastFacing, Facing::Up);
}

}  // namespace
