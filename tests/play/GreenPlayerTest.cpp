#include <gtest/gtest.h>

#include "support/PlayFixture.h"

// Against the bomber, green is a player of the one-human game: it walks and lays bombs from the green
// seat's intents, blasts catch it and decide the result, and the chaser stands idle.

namespace {

using namespace playtest;

class GreenPlayer : public PlayFixture {
protected:
    void SetUp() override
    {
        NewGame();
        state.opponent = Opponent::Bomber;
        SwitchToOneHuman();
        StartPlaying();
    }
};

TEST_F(GreenPlayer, WalksFromTheGreenSeatWhileTheChaserStands)
{
    ASSERT_EQ(Green().square, (Square{ 0, 0 }));
    StepWith(Green(), Held(Seat::TwoPlayersGreen, keys::Down));
    EXPECT_EQ(Green().square, (Square{ 1, 0 }));
    StepWith(Red(), Held(Seat::AgainstComputerRed, keys::Up));  // red keeps the seat of the one-human game
    EXPECT_EQ(Red().square, (Square{ 11, 0 }));
    StepWith(Red(), Held(Seat::TwoPlayersRed, keys::Up));
    EXPECT_EQ(Red().square, (Square{ 11, 0 }));

    Frames(200);
    EXPECT_EQ(Opponent().square, (Square{ 0, 0 }));
    EXPECT_TRUE(Opponent().path.empty());
    EXPECT_FALSE(last.chaserMaze);  // nothing for result.dat
    const std::vector<Event> shown = CharactersShown(last);
    ASSERT_EQ(shown.size(), 2u);  // red and green, no chaser
    EXPECT_EQ(shown[1].square, (Square{ 1, 0 }));
}

TEST_F(GreenPlayer, ItsOwnBombCatchesItAndRedWins)
{
    const Bomb bomb = LayBombAt(Green(), { 1, 0 });
    RunUntilAge(bomb.laidAt, 2600);
    EXPECT_TRUE(Green().hit);
    EXPECT_EQ(state.result, Result::RedWins);
    EXPECT_EQ(state.status, Status::Over);
    EXPECT_EQ(EventsOf(newGameEvents, EventKind::CharacterHit).size(), 0u);
}

TEST(GreenPlayerHash, TheOpponentCountsOnlyAwayFromItsDefault)
{
    GameState chaser;
    GameState bomber;
    bomber.opponent = Opponent::Bomber;
    EXPECT_NE(HashOf(chaser), HashOf(bomber));
    bomber.opponent = Opponent::Chaser;
    EXPECT_EQ(HashOf(chaser), HashOf(bomber));
}

}  // namespace
