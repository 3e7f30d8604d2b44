#include <gtest/gtest.h>

#include <array>
#include <map>

#include "sound/Sound.h"
#include "support/GameFixture.h"

// Which cue sounds at which moment of a game, counted as the mixer starts them.

namespace {

using namespace platform;
using testsupport::MapWith;

using Counts = std::array<int, kCueCount>;

class Cues : public testsupport::GameFixture {
protected:
    void StartWithSound(const std::string& mapText = testsupport::OpenFieldMap())
    {
        StartGame({}, mapText);
        ASSERT_TRUE(Sound_Init(100, false));
        m_mark = Now();
    }
    void TearDown() override
    {
        Sound_Free();
        GameFixture::TearDown();
    }

    static Counts Now()
    {
        Counts counts {};
        for (int cue = 0; cue < kCueCount; ++cue)
            counts[static_cast<size_t>(cue)] = Sound_Starts(static_cast<Cue>(cue));
        return counts;
    }
    // Exactly these cues, so often, have sounded since the last look; none other.
    void ExpectHeard(const std::map<Cue, int>& expected)
    {
        const Counts now = Now();
        for (int cue = 0; cue < kCueCount; ++cue) {
            const auto found = expected.find(static_cast<Cue>(cue));
            EXPECT_EQ(now[static_cast<size_t>(cue)] - m_mark[static_cast<size_t>(cue)], found == expected.end() ? 0 : found->second)
                << "cue " << SoundFileOf(static_cast<Cue>(cue));
        }
        m_mark = now;
    }
    void LayRedBomb()
    {
        Tap(G().m_bTwoPlayer ? VK_RCONTROL : VK_SPACE);
    }
    void RunUntilAge(uint32_t age)
    {
        const uint32_t layTick = Red().m_BombList.m_vtBomb.front().dwLayTick;
        while (G().m_dwFrameStartTick - layTick < age)
            Frame();
    }

    Counts m_mark {};
};

TEST_F(Cues, StartPauseAndResumeSoundOncePerAcceptedKey)
{
    StartWithSound();
    Frames(3);
    ExpectHeard({});
    StartPlaying();
    ExpectHeard({ { Cue::GameStarted, 1 } });
    Tap(VK_F2);  // already playing
    PassKeyGate();
    Tap(VK_F3);
    Tap(VK_F3);  // within the key gate
    ExpectHeard({ { Cue::Paused, 1 } });
    PassKeyGate();
    Tap(VK_F3);
    ExpectHeard({ { Cue::Resumed, 1 } });
}

TEST_F(Cues, ABombIsHeardLaidOnceBlastingOnceAndBreakingOnce)
{
    // a crate right of the red player's corner
    StartWithSound(MapWith({ { 12, 1, 2 } }));
    StartPlaying();
    ExpectHeard({ { Cue::GameStarted, 1 } });
    LayRedBomb();
    ExpectHeard({ { Cue::BombLaid, 1 } });
    Red().m_nRow = 5;  // out of the blast
    RunUntilAge(2400);
    ExpectHeard({});
    RunUntilAge(2501);
    ExpectHeard({ { Cue::Blast, 1 } });
    RunUntilAge(2650);  // the blast still runs in every frame
    ExpectHeard({});
    ASSERT_EQ(Red().m_BombList.m_vtBomb.size(), 1u);
    RunUntilAge(2701);
    ASSERT_TRUE(Red().m_BombList.m_vtBomb.empty());
    ExpectHeard({ { Cue::SquareBroken, 1 } });
}

TEST_F(Cues, ABombThatReachesNoCrateBreaksNothing)
{
    StartWithSound();
    StartPlaying();
    LayRedBomb();
    Red().m_nRow = 5;
    RunUntilAge(2701);
    ASSERT_TRUE(Red().m_BombList.m_vtBomb.empty());
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 } });
}

// Its blast reached no square, so the crate stays.
TEST_F(Cues, ABombWhoseBlastNoFrameSawIsStillHeard)
{
    StartWithSound(MapWith({ { 12, 1, 2 } }));
    StartPlaying();
    LayRedBomb();
    Red().m_nRow = 5;
    clock.now += 5000;  // one long stall over the fuse and the blast
    Frame();
    ASSERT_TRUE(Red().m_BombList.m_vtBomb.empty());
    ASSERT_EQ(G().m_GameMap.m_ppGrid[12][1], 2);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 } });
}

TEST_F(Cues, AnItemIsHeardTakenTheGroundIsNot)
{
    StartWithSound(MapWith({ { 10, 0, 101 } }));
    StartPlaying();
    ExpectHeard({ { Cue::GameStarted, 1 } });
    StepWith(Red(), { VK_UP });  // onto the ground, which is eatable too
    ExpectHeard({});
    StepWith(Red(), { VK_UP });
    ASSERT_EQ(Red().m_BombList.m_nMaxBombs, 2u);
    ExpectHeard({ { Cue::ItemPickedUp, 1 } });
    StepWith(Red(), { VK_DOWN });
    StepWith(Red(), { VK_UP });  // the item is gone
    ExpectHeard({});
}

TEST_F(Cues, AHitIsHeardOnceWithTheWinPhrase)
{
    StartWithSound();
    StartPlaying();
    LayRedBomb();
    RunUntilAge(2501);
    ASSERT_EQ(Red().m_bHit, 1);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 }, { Cue::CharacterHit, 1 }, { Cue::Won, 1 } });
    RunUntilAge(2650);  // caught in every frame of the blast, heard once
    ExpectHeard({});
}

TEST_F(Cues, TwoCaughtAtOnceAreTwoHitsAndTheDrawPhrase)
{
    StartWithSound();
    StartPlaying();
    Green().m_nRow = 12;
    Green().m_nColumn = 1;
    LayRedBomb();
    RunUntilAge(2501);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 }, { Cue::CharacterHit, 2 }, { Cue::Drawn, 1 } });
}

TEST_F(Cues, ALaterHitIsHeardWithoutASecondPhrase)
{
    StartWithSound();
    StartPlaying();
    LayRedBomb();
    RunUntilAge(2501);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 }, { Cue::CharacterHit, 1 }, { Cue::Won, 1 } });
    Green().m_nRow = 11;  // walks into the blast after the result
    Green().m_nColumn = 0;
    Frame();
    ASSERT_EQ(Green().m_bHit, 1);
    ExpectHeard({ { Cue::CharacterHit, 1 } });
}

TEST_F(Cues, OnlyCharactersInPlayAreHeardHit)
{
    // two humans: the opponent's record stands unseen on the green player's square
    StartWithSound();
    StartPlaying();
    Green().m_nRow = 0;
    Green().m_nColumn = 0;
    Opponent().m_nRow = 0;
    Opponent().m_nColumn = 0;
    Red().m_nRow = 0;
    Red().m_nColumn = 1;
    LayRedBomb();
    Red().m_nRow = 5;
    RunUntilAge(2501);
    ASSERT_EQ(Opponent().m_bHit, 1);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 }, { Cue::CharacterHit, 1 }, { Cue::Won, 1 } });
}

TEST_F(Cues, OneHumanGamesDoNotHearTheUnseenSecondRecord)
{
    StartWithSound();
    SwitchToOneHuman();
    StartPlaying();
    Green().m_nRow = 6;
    Green().m_nColumn = 8;
    Red().m_nRow = 6;
    Red().m_nColumn = 7;
    Opponent().m_nRow = 12;
    Opponent().m_nColumn = 13;
    Opponent().m_nStepInterval = 1000000;  // keeps it standing
    Opponent().m_dwLastStep = clock.now;
    LayRedBomb();
    Red().m_nRow = 12;
    Red().m_nColumn = 14;
    RunUntilAge(2501);
    ASSERT_EQ(Green().m_bHit, 1);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 } });
}

TEST_F(Cues, TheComputerOpponentIsHeardHit)
{
    StartWithSound();
    SwitchToOneHuman();
    StartPlaying();
    Opponent().m_nRow = 6;
    Opponent().m_nColumn = 8;
    Opponent().m_nStepInterval = 1000000;
    Opponent().m_dwLastStep = clock.now;
    Red().m_nRow = 6;
    Red().m_nColumn = 7;
    LayRedBomb();
    Red().m_nRow = 12;
    RunUntilAge(2501);
    ASSERT_EQ(Opponent().m_bHit, 1);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 }, { Cue::CharacterHit, 1 }, { Cue::Won, 1 } });
}

}  // namespace
