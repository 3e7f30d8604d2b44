#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>

#include "sound/Sound.h"
#include "support/GameFixture.h"

// Which cue sounds at which moment of a game, counted as the mixer starts them.

namespace {

using namespace platform;
using testsupport::MapWith;

using Counts = std::array<int, kCueCount>;

// Every event the rules tell, and the cue it is heard as: the moments of play, the start, the pause
// and the resumption; the log's diagnostics, the new game, the mode and what a frame shows are not heard.
TEST(CueOf, EachMomentWorthHearingHasItsCueAndNothingElseIsHeard)
{
    const struct {
        EventKind kind;
        std::optional<Cue> cue;
    } cases[] = {
        { EventKind::UnknownCell, std::nullopt },
        { EventKind::NoCellAtTarget, std::nullopt },
        { EventKind::TimingMissing, std::nullopt },
        { EventKind::MapListFailed, std::nullopt },
        { EventKind::NoMapFiles, std::nullopt },
        { EventKind::MapFileUnreadable, std::nullopt },
        { EventKind::MapNotLoaded, std::nullopt },
        { EventKind::NewMapFailed, std::nullopt },
        { EventKind::NewGame, std::nullopt },
        { EventKind::ModeSwitched, std::nullopt },
        { EventKind::Started, Cue::GameStarted },
        { EventKind::Paused, Cue::Paused },
        { EventKind::Resumed, Cue::Resumed },
        { EventKind::BombLaid, Cue::BombLaid },
        { EventKind::BlastHeard, Cue::Blast },
        { EventKind::SquaresBroken, Cue::SquareBroken },
        { EventKind::ItemPickedUp, Cue::ItemPickedUp },
        { EventKind::CharacterHit, Cue::CharacterHit },
        { EventKind::Won, Cue::Won },
        { EventKind::Drawn, Cue::Drawn },
        { EventKind::FieldShown, std::nullopt },
        { EventKind::CharacterShown, std::nullopt },
        { EventKind::BombShown, std::nullopt },
        { EventKind::PanelShown, std::nullopt },
        { EventKind::ResultShown, std::nullopt },
    };
    std::array<int, kCueCount> heard{};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // what the event says beside its kind changes nothing
        for (const Event& event : { Event{ .kind = c.kind }, Event{ .kind = c.kind, .side = 1, .square = { 3, 4 }, .number = 2 } })
            EXPECT_EQ(CueOf(event), c.cue);
        if (c.cue)
            ++heard[static_cast<size_t>(*c.cue)];
    }
    for (int cue = 0; cue < kCueCount; ++cue)
        EXPECT_EQ(heard[static_cast<size_t>(cue)], 1) << "cue " << SoundFileOf(static_cast<Cue>(cue));
}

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
        m_lastFrameStart = clock.now;
        Tap(State().mode == Mode::TwoPlayers ? VK_RCONTROL : VK_SPACE);
    }
    // Runs frames until one has started `age` or more after the red player's bomb was laid.
    void RunUntilAge(uint32_t age)
    {
        const uint32_t laidAt = Red().bombs.bombs.front().laidAt;
        while (m_lastFrameStart - laidAt < age) {
            m_lastFrameStart = clock.now;
            Frame();
        }
    }

    Counts m_mark {};
    uint32_t m_lastFrameStart = 0;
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
    Red().square.row = 5;  // out of the blast
    RunUntilAge(2400);
    ExpectHeard({});
    RunUntilAge(2501);
    ExpectHeard({ { Cue::Blast, 1 } });
    RunUntilAge(2650);  // the blast still runs in every frame
    ExpectHeard({});
    ASSERT_EQ(Red().bombs.bombs.size(), 1u);
    RunUntilAge(2701);
    ASSERT_TRUE(Red().bombs.bombs.empty());
    ExpectHeard({ { Cue::SquareBroken, 1 } });
}

TEST_F(Cues, ABombThatReachesNoCrateBreaksNothing)
{
    StartWithSound();
    StartPlaying();
    LayRedBomb();
    Red().square.row = 5;
    RunUntilAge(2701);
    ASSERT_TRUE(Red().bombs.bombs.empty());
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 } });
}

// Its blast reached no square, so the crate stays.
TEST_F(Cues, ABombWhoseBlastNoFrameSawIsStillHeard)
{
    StartWithSound(MapWith({ { 12, 1, 2 } }));
    StartPlaying();
    LayRedBomb();
    Red().square.row = 5;
    clock.now += 5000;  // one long stall over the fuse and the blast
    Frame();
    ASSERT_TRUE(Red().bombs.bombs.empty());
    ASSERT_EQ(State().field.At({ 12, 1 }), 2);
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
    ASSERT_EQ(Red().bombs.maxBombs, 2u);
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
    ASSERT_TRUE(Red().hit);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 }, { Cue::CharacterHit, 1 }, { Cue::Won, 1 } });
    RunUntilAge(2650);  // caught in every frame of the blast, heard once
    ExpectHeard({});
}

TEST_F(Cues, TwoCaughtAtOnceAreTwoHitsAndTheDrawPhrase)
{
    StartWithSound();
    StartPlaying();
    Green().square.row = 12;
    Green().square.column = 1;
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
    Green().square.row = 11;  // walks into the blast after the result
    Green().square.column = 0;
    Frame();
    ASSERT_TRUE(Green().hit);
    ExpectHeard({ { Cue::CharacterHit, 1 } });
}

TEST_F(Cues, OnlyCharactersInPlayAreHeardHit)
{
    // two humans: the opponent's record stands unseen on the green player's square
    StartWithSound();
    StartPlaying();
    Green().square.row = 0;
    Green().square.column = 0;
    Opponent().square.row = 0;
    Opponent().square.column = 0;
    Red().square.row = 0;
    Red().square.column = 1;
    LayRedBomb();
    Red().square.row = 5;
    RunUntilAge(2501);
    ASSERT_TRUE(Opponent().hit);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 }, { Cue::CharacterHit, 1 }, { Cue::Won, 1 } });
}

TEST_F(Cues, OneHumanGamesDoNotHearTheUnseenSecondRecord)
{
    StartWithSound();
    SwitchToOneHuman();
    StartPlaying();
    Green().square.row = 6;
    Green().square.column = 8;
    Red().square.row = 6;
    Red().square.column = 7;
    Opponent().square.row = 12;
    Opponent().square.column = 13;
    Opponent().stepInterval = 1000000;  // keeps it standing
    Opponent().lastStep = clock.now;
    LayRedBomb();
    Red().square.row = 12;
    Red().square.column = 14;
    RunUntilAge(2501);
    ASSERT_TRUE(Green().hit);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 } });
}

TEST_F(Cues, TheComputerOpponentIsHeardHit)
{
    StartWithSound();
    SwitchToOneHuman();
    StartPlaying();
    Opponent().square.row = 6;
    Opponent().square.column = 8;
    Opponent().stepInterval = 1000000;
    Opponent().lastStep = clock.now;
    Red().square.row = 6;
    Red().square.column = 7;
    LayRedBomb();
    Red().square.row = 12;
    RunUntilAge(2501);
    ASSERT_TRUE(Opponent().hit);
    ExpectHeard({ { Cue::GameStarted, 1 }, { Cue::BombLaid, 1 }, { Cue::Blast, 1 }, { Cue::CharacterHit, 1 }, { Cue::Won, 1 } });
}

}  // namespace
