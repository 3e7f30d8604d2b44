#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <string>

#include "graphics/GuideTexts.h"
#include "graphics/Texts.h"
#include "platform/Audio.h"
#include "platform/Keyboard.h"
#include "shell/KeyBindings.h"
#include "support/GameFixture.h"
#include "support/MoFile.h"

// The guide drawn over the game's own screen: each of its parts where a player looks for it, and
// nothing of the game's picture changed outside them.

namespace {

using namespace platform;

struct Changes {
    int32_t left = 1 << 30;
    int32_t top = 1 << 30;
    int32_t right = -1;
    int32_t bottom = -1;
    int count = 0;

    int32_t CentreX() const { return (left + right) / 2; }
};

// Where two pictures differ within [left, right) x [top, bottom).
Changes ChangesIn(const Picture& a, const Picture& b, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Changes changes;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            if (a.PixelAt(x, y) == b.PixelAt(x, y))
                continue;
            changes.left = std::min(changes.left, x);
            changes.top = std::min(changes.top, y);
            changes.right = std::max(changes.right, x + 1);
            changes.bottom = std::max(changes.bottom, y + 1);
            ++changes.count;
        }
    }
    return changes;
}

constexpr int32_t kFieldLeft = 40;
constexpr int32_t kFieldRight = 640;
constexpr int32_t kFieldTop = 40;
constexpr int32_t kFieldBottom = 560;
constexpr int32_t kPanelLeft = 645;

class Guide : public testsupport::GameFixture {
protected:
    void TearDown() override
    {
        SetAudioMuted(false);
        GameFixture::TearDown();
    }
    const Picture& Shown() const { return *session->Screen().Front(); }

    // The frame with the guide, then the same frame without it.
    void ShotsWithAndWithout()
    {
        S().ShowGuide(true);
        Frame();
        with = Shown();
        S().ShowGuide(false);
        Frame();
        without = Shown();
    }
    Changes InField() const { return ChangesIn(with, without, kFieldLeft, kFieldTop, kFieldRight, kFieldBottom); }
    Changes InTopBorder() const { return ChangesIn(with, without, 0, 0, kFieldRight, kFieldTop); }
    Changes InPanel() const { return ChangesIn(with, without, kPanelLeft, 0, 800, 600); }
    Changes Elsewhere() const
    {
        Changes left = ChangesIn(with, without, 0, kFieldTop, kFieldLeft, 600);
        Changes below = ChangesIn(with, without, kFieldLeft, kFieldBottom, kPanelLeft, 600);
        Changes gap = ChangesIn(with, without, kFieldRight, 0, kPanelLeft, 600);
        return { 0, 0, 0, 0, left.count + below.count + gap.count };
    }
    // The panel's bars over red's and green's cards.
    Picture RedBar() const { return Part(Shown(), 657, 266, 788, 284); }
    Picture GreenBar() const { return Part(Shown(), 657, 398, 788, 416); }
    static Picture Part(const Picture& from, int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        Picture part(right - left, bottom - top);
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x)
                part.Pixels()[static_cast<size_t>((y - top) * (right - left) + x - left)] = from.PixelAt(x, y);
        return part;
    }

    Picture with{ 800, 600 };
    Picture without{ 800, 600 };
};

// A moment of the game: the function keys tapped from a fresh game, then the sound muted or green hit.
struct Moment {
    const char* name;
    std::vector<int> keys;
    bool mute;
    bool greenHit;
    bool inField;      // a prompt or a banner over the field, centred on it
    bool inTopBorder;  // the mute mark
};

class GuideMoments : public Guide, public testing::WithParamInterface<Moment> {
protected:
    void Reach()
    {
        for (const int key : GetParam().keys) {
            PassKeyGate();
            Tap(key);
        }
        SetAudioMuted(GetParam().mute);
        if (GetParam().greenHit) {
            Green().hit = true;
            Frames(2);
            ASSERT_EQ(State().status, Status::Over);
        }
    }
};

// Each moment the guide speaks of: the panel's counts always, its prompt or banner where it belongs,
// and outside of them the game's own picture, pixel for pixel.
TEST_P(GuideMoments, ShowWhereAPlayerLooksAndLeaveTheRestAsTheGameDrawsIt)
{
    StartGame();
    Reach();
    ShotsWithAndWithout();
    const Changes field = InField();
    const Changes border = InTopBorder();
    EXPECT_GT(InPanel().count, 100) << "the bombs and reach";
    EXPECT_EQ(Elsewhere().count, 0);
    EXPECT_EQ(border.count > 0, GetParam().inTopBorder);
    EXPECT_EQ(field.count > 0, GetParam().inField);
    if (GetParam().inField) {
        EXPECT_NEAR(field.CentreX(), (kFieldLeft + kFieldRight) / 2, 1) << "centred over the field";
        EXPECT_GT(field.right - field.left, 300);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Guide, GuideMoments,
    testing::Values(Moment{ "ReadyForTwo", {}, false, false, true, false },
                    Moment{ "ReadyAgainstTheComputer", { VK_F4 }, false, false, true, false },
                    Moment{ "Playing", { VK_F2 }, false, false, false, false },
                    Moment{ "Paused", { VK_F2, VK_F3 }, false, false, true, false },
                    Moment{ "MutedInPlay", { VK_F2 }, true, false, false, true },
                    Moment{ "Over", { VK_F2 }, false, true, true, false }),
    [](const testing::TestParamInfo<Moment>& param) { return std::string(param.param.name); });

// The prompt names the mode: it reads otherwise for two players than against the computer.
TEST_F(Guide, ThePromptNamesTheMode)
{
    StartGame();
    S().ShowGuide(true);
    Frame();
    const Picture forTwo = Shown();
    PassKeyGate();
    Tap(VK_F4);
    PassKeyGate();  // the note of the new mode is gone by then
    ASSERT_EQ(State().mode, Mode::AgainstComputer);
    EXPECT_GT(ChangesIn(forTwo, Shown(), kFieldLeft, kFieldTop, kFieldRight, kFieldBottom).count, 50);
}

// An item picked up shows in the picker's count at once; the other player's stays.
TEST_F(Guide, APickUpShowsInThePickersCount)
{
    StartGame({ .stepInterval = 150 }, testsupport::MapWith({ { 10, 0, 101 } }));
    S().ShowGuide(true);
    StartPlaying();
    const Picture redBefore = RedBar();
    const Picture greenBefore = GreenBar();
    StepWith(Red(), { VK_UP });
    StepWith(Red(), { VK_UP });
    ASSERT_EQ(Red().bombs.maxBombs, 2u);
    Frame();
    EXPECT_GT(ChangesIn(redBefore, RedBar(), 0, 0, redBefore.Width(), redBefore.Height()).count, 10);
    EXPECT_EQ(ChangesIn(greenBefore, GreenBar(), 0, 0, greenBefore.Width(), greenBefore.Height()).count, 0);
}

// Where an item was picked up the guide rings the square for a moment, then leaves it as drawn.
TEST_F(Guide, APickUpFlashesItsSquareForAMoment)
{
    StartGame({ .stepInterval = 150 }, testsupport::MapWith({ { 10, 0, 101 } }));
    StartPlaying();
    StepWith(Red(), { VK_UP });
    ASSERT_EQ(Red().bombs.maxBombs, 1u);
    S().ShowGuide(true);
    keyboard.Press(VK_UP);
    for (int frames = 0; frames < 100 && Red().bombs.maxBombs == 1u; ++frames)
        Frame();
    keyboard.Release(VK_UP);
    ASSERT_EQ(Red().bombs.maxBombs, 2u);
    const Picture flashed = Shown();
    const uint32_t pickedAt = clock.now;
    while (clock.now - pickedAt < 600)
        Frame();
    const Picture later = Shown();
    S().ShowGuide(false);
    Frame();
    const Picture plain = Shown();
    // the square of the item: row 10, column 0, on the screen one square in from the corner
    const Changes ring = ChangesIn(flashed, plain, 40, 440, 80, 480);
    EXPECT_GT(ring.count, 100);
    EXPECT_EQ(ChangesIn(later, plain, 0, 0, 640, 600).count, 0) << "the ring is gone";
}

// A character a blast catches stays drawn, ringed, for a moment with the guide, where it vanishes at
// once without it; then the field is as the game draws it.
TEST_F(Guide, ACaughtCharacterStaysDrawnForAMoment)
{
    StartGame();
    S().ShowGuide(true);
    StartPlaying();
    Tap(VK_RCONTROL);  // red lays a bomb where it stands, and stays
    for (int frames = 0; frames < 400 && !Red().hit; ++frames)
        Frame();
    ASSERT_TRUE(Red().hit);
    const Picture caught = Shown();
    const uint32_t caughtAt = clock.now;
    while (clock.now - caughtAt < 700)
        Frame();
    const Picture later = Shown();
    S().ShowGuide(false);
    Frame();
    const Picture plain = Shown();
    // red's figure: on its square, row 12, column 0, and one square up
    const int32_t left = (Red().square.column + 1) * 40;
    const int32_t top = Red().square.row * 40;
    int redPixels = 0;
    for (int32_t y = top; y < top + 80; ++y)
        for (int32_t x = left; x < left + 40; ++x)
            redPixels += (caught.PixelAt(x, y) & 0xFFFFF0) == 0xE00000 ? 1 : 0;
    EXPECT_GT(redPixels, 1000) << "red's picture";
    EXPECT_GT(ChangesIn(caught, plain, left, top, left + 40, top + 80).count, 1000);
    EXPECT_EQ(ChangesIn(later, plain, left, top, left + 40, top + 80).count, 0) << "gone after the moment";
}

// The guide names the opponent the state plays against and, in a match, the score, with the round's
// time once the round is over.
TEST(GuideOf, NamesTheOpponentAndTheMatchOfTheState)
{
    GameState state;
    state.mode = Mode::AgainstComputer;
    EXPECT_EQ(GuideOf(state, false).opponent, kGuideChaserName);
    EXPECT_EQ(GuideOf(state, false).match, std::nullopt) << "no match";
    state.opponent = Opponent::Bomber;
    EXPECT_EQ(GuideOf(state, false).opponent, kGuideBomberName);
    state.match.rules.wins = 3;
    state.match.score = { 2, 1 };
    state.match.playedMillis = 42'900;
    state.status = Status::Playing;
    EXPECT_EQ(GuideOf(state, false).match, (GuideScene::Match{ 2, 1, 0, 3 }));
    state.status = Status::Over;
    EXPECT_EQ(GuideOf(state, false).match, (GuideScene::Match{ 2, 1, 42, 3 }));
}

// The pixels within the rectangle that are not of the colour.
Changes OtherThan(const Picture& picture, uint32_t colour, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    Changes changes;
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            if (picture.PixelAt(x, y) == colour)
                continue;
            changes.left = std::min(changes.left, x);
            changes.right = std::max(changes.right, x + 1);
            ++changes.count;
        }
    }
    return changes;
}

// With a catalogue that turns every text of the guide into a blank, the guide draws its banners with
// nothing in them but the key names and the numbers: a text drawn past the catalogue would show.
TEST_F(Guide, DrawsEveryTextThroughTheCatalogue)
{
    constexpr uint32_t kFace = 0x1C1A34;
    constexpr uint32_t kGreenBarColour = 0x289642;
    std::vector<std::pair<std::string, std::string>> blanks;
    for (const char* text : { kGuideTwoPlayersText, kGuideAgainstComputerText, kGuideOpponentLabel, kGuideChaserName,
                              kGuideBomberName, kGuidePressLabel, kGuideToStartText, kGuideOrPadLabel, kGuidePausedText,
                              kGuideMutedText, kGuideModeLabel, kGuideRedWinsText, kGuideGreenWinsText, kGuideDrawText,
                              kGuideNewGameText, kGuideBombsLabel, kGuideReachLabel, kGuideScoreLabel,
                              kGuideRoundTimeLabel, kGuideSecondsUnit })
        blanks.emplace_back(text, " ");
    folder.Write("blank.mo", testsupport::MakeMoFile(blanks));
    std::string problem;
    texts = Texts::Load(folder.PathOf("blank.mo"), problem);
    ASSERT_EQ(problem, "");
    StartGame();
    S().ShowGuide(true);
    Frame();
    const Changes prompt = OtherThan(Shown(), kFace, 83, 203, 597, 317);
    EXPECT_GT(prompt.count, 0) << "the key that starts";
    EXPECT_LE(prompt.right - prompt.left, 16) << "the key's name alone";
    PassKeyGate();
    Tap(VK_F4);
    ASSERT_EQ(State().mode, Mode::AgainstComputer);
    EXPECT_EQ(OtherThan(Shown(), kFace, 83, 43, 597, 77).count, 0) << "the mode's note";
    EXPECT_EQ(OtherThan(Shown(), kGreenBarColour, 657, 398, 788, 416).count, 0) << "the opponent in the panel";
    PassKeyGate();
    Tap(VK_F2);
    SetAudioMuted(true);
    Frame();
    EXPECT_EQ(OtherThan(Shown(), kFace, 569, 11, 631, 31).count, 0) << "the mute mark";
    PassKeyGate();
    Tap(VK_F3);
    ASSERT_EQ(State().status, Status::Paused);
    EXPECT_EQ(OtherThan(Shown(), kFace, 163, 243, 517, 277).count, 0) << "the pause banner";
    PassKeyGate();
    Tap(VK_F3);
    Red().hit = true;
    Frames(2);
    ASSERT_EQ(State().status, Status::Over);
    EXPECT_EQ(OtherThan(Shown(), kFace, 123, 203, 557, 317).count, 0) << "the result";
}

// The panel's caps show the keys a settings file binds, guide or not: only the cap of the key bound
// otherwise changes, and bindings as the game's own change nothing.
TEST_F(Guide, ThePanelShowsTheKeysTheSettingsBind)
{
    struct Case {
        const char* name;
        PlayerKeys KeyBindings::*seat;
        KeyAction action;
        const char* key;
        std::optional<Changes> within;  // where the panel's cap of the key lies; none: nothing changes
    };
    const Case cases[] = {
        { "red's bomb", &KeyBindings::twoPlayersRed, ActionBomb, "B", Changes{ 711, 340, 800, 361 } },
        { "green's up", &KeyBindings::twoPlayersGreen, ActionUp, "W", Changes{ 740, 424, 770, 445 } },
        { "red's arrow as initials", &KeyBindings::twoPlayersRed, ActionLeft, "Left Ctrl", Changes{ 715, 316, 745, 337 } },
        { "red's bomb alone", &KeyBindings::computerRed, ActionBomb, "Return", Changes{ 711, 364, 800, 385 } },
        { "the game's own", &KeyBindings::twoPlayersRed, ActionBomb, "Right Ctrl", std::nullopt },
    };
    StartGame();
    Frame();
    const Picture printed = Shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBindings keys;
        (keys.*c.seat)[c.action] = KeyFromName(c.key);
        S().LabelKeys(keys);
        Frame();
        const Changes changes = ChangesIn(printed, Shown(), 0, 0, 800, 600);
        if (!c.within) {
            EXPECT_EQ(changes.count, 0);
            continue;
        }
        EXPECT_GT(changes.count, 20);
        EXPECT_GE(changes.left, c.within->left);
        EXPECT_GE(changes.top, c.within->top);
        EXPECT_LE(changes.right, c.within->right);
        EXPECT_LE(changes.bottom, c.within->bottom);
        S().LabelKeys(KeyBindings{});
        Frame();
        EXPECT_EQ(ChangesIn(printed, Shown(), 0, 0, 800, 600).count, 0) << "the printed cap is back";
    }
}

}  // namespace
