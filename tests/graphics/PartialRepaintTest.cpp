#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/SdlWindow.h"
#include "shell/Input.h"
#include "support/Bmp.h"
#include "support/GameFixture.h"
#include "support/SdlShows.h"

namespace {

using Lines = std::vector<std::string>;
using platform::Picture;

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr int32_t kStatusTop = 560;  // the status line's band: the screen's last row of squares

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The test data with a block picture two squares wide and two tall that reaches a square left and up
// from its own, so that a broken block leaves four squares to draw again.
// The characters step every 150 ms and a bomb goes off after 1.5 s, so that much happens in few frames.
std::string ConfigWithABigBlock()
{
    testsupport::Timings quick;
    quick.stepInterval = 150;
    quick.bombInterval = 1500;
    return Replaced(testsupport::TestConfigXml(quick), "Index=\"2\" RowCells=\"1\" ColumnCells=\"1\" LeftCells=\"0\" TopCells=\"0\"",
                    "Index=\"2\" RowCells=\"2\" ColumnCells=\"2\" LeftCells=\"1\" TopCells=\"1\"");
}

// Pictures with holes of the key colour, so that what lies below a figure or a bomb shows through.
void WritePicturesWithHoles(const testsupport::TempAppFolder& folder)
{
    const auto holed = [](uint32_t colour) {
        return [colour](int32_t x, int32_t y) { return (x / 4 + y / 4) % 3 == 0 ? 0u : colour + static_cast<uint32_t>(x + y); };
    };
    folder.Write("Image/block.bmp", testsupport::MakeBmp24(80, 80, holed(testsupport::colours::Block)));
    const char* const figures[] = { "Up1", "Up2", "Down1", "Down2", "Left1", "Left2", "Right1", "Right2" };
    for (int picture = 0; picture < 8; ++picture) {
        folder.Write("Image/red" + std::string(figures[picture]) + ".bmp",
                     testsupport::MakeBmp24(40, 80, holed(testsupport::colours::RedPicture(picture))));
        folder.Write("Image/green" + std::string(figures[picture]) + ".bmp",
                     testsupport::MakeBmp24(40, 80, holed(testsupport::colours::GreenPicture(picture))));
    }
    for (const char* bomb : { "bomb_start", "bomb_act", "blast_centre", "blast_arm", "blast_end" })
        folder.Write("Image/" + std::string(bomb) + ".bmp", testsupport::MakeBmp24(40, 80, holed(0x2020A0)));
}

// Walls on every other square, blocks on many of the others and a few items, the start corners left
// open.
std::string BusyMap()
{
    std::vector<testsupport::MapCell> cells;
    for (int32_t row = 0; row < 13; ++row) {
        for (int32_t column = 0; column < 15; ++column) {
            const int32_t mix = (row * 7 + column * 11) % 10;
            if (row % 2 == 1 && column % 2 == 1)
                cells.push_back({ row, column, 1 });
            else if ((row <= 1 || row >= 11) && column <= 1)
                continue;  // the start squares and their neighbours
            else if (mix < 4)
                cells.push_back({ row, column, 2 });
            else if (mix == 4)
                cells.push_back({ row, column, 101 + row % 2 });
        }
    }
    return testsupport::MapWith(cells);
}

// The first pixel where two pictures of the screen differ, and how many do.
testing::AssertionResult SamePicture(const Picture& shown, const Picture& whole)
{
    if (std::memcmp(shown.Pixels(), whole.Pixels(), size_t{ kWidth } * kHeight * sizeof(uint32_t)) == 0)
        return testing::AssertionSuccess();
    int differing = 0;
    int32_t firstX = -1;
    int32_t firstY = -1;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            if (shown.PixelAt(x, y) == whole.PixelAt(x, y))
                continue;
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    return testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX << ", " << firstY
                                       << "): shown " << std::hex << shown.PixelAt(firstX, firstY) << ", drawn whole "
                                       << whole.PixelAt(firstX, firstY);
}

// The rows where two pictures differ: [first, last], or none.
std::optional<std::pair<int32_t, int32_t>> DifferingRows(const Picture& a, const Picture& b)
{
    std::optional<std::pair<int32_t, int32_t>> rows;
    for (int32_t y = 0; y < kHeight; ++y) {
        if (std::memcmp(a.Pixels() + y * kWidth, b.Pixels() + y * kWidth, kWidth * sizeof(uint32_t)) == 0)
            continue;
        if (!rows)
            rows = std::make_pair(y, y);
        rows->second = y;
    }
    return rows;
}

// What a frame did, seen from outside.
struct Seen {
    bool sent = false;     // a new picture went to the screen: the front buffer is another one
    uint32_t lasted = 0;   // on the clock, wait included
    Lines lines;           // written to the log
};

// The game of the fixture and, beside it in a window of its own, the same game drawn whole in every
// frame: each frame is played on the same state, with the same keys and the same clock readings, by
// both, and the game's screen must show what the whole drawing shows, its log must have what the
// whole drawing wrote.
class PartialRepaint : public testsupport::GameFixture {
protected:
    void TearDown() override
    {
        clock.onRead = nullptr;
        platform::SetAudioMuted(false);
        whole.reset();
        platform::CloseGameWindow(wholeWindow);
        GameFixture::TearDown();
    }

    void StartBoth(const std::string& configXml, const std::string& mapText, bool guide = false)
    {
        testsupport::WriteGameData(folder, {}, mapText);
        folder.Write("Config.xml", configXml);
        WritePicturesWithHoles(folder);
        StartGameWithConfig(configXml, mapText, false);
        // In a window of its own size: a second window over the desktop would be resized whenever the
        // window system shows the first one again.
        platform::SetStartWindowed(true);
        wholeWindow = platform::OpenGameWindow("Kabloom", kWidth, kHeight);
        platform::SetStartWindowed(false);
        ASSERT_NE(wholeWindow, nullptr);
        whole.emplace(wholeWindow, kWidth, kHeight, LoadConfig(folder.Path()), std::string{});
        ASSERT_TRUE(whole->Init());
        if (guide) {
            S().ShowGuide();
            whole->ShowGuide();
        }
        folder.ClearLog();
    }

    void PlayBusyGame(bool guide);

    Lines TakeLog() const
    {
        Lines lines = folder.Exists("gamelog.txt") ? folder.LogMessages() : Lines{};
        folder.ClearLog();
        return lines;
    }

    // One frame with the keys held now; `extra` milliseconds pass at the frame's third reading of the
    // clock, after its own (see FrameTest), so the status line shows them.
    Seen FrameBoth(uint32_t extra = 0)
    {
        const Intents intents = input->Read(platform::FrameEvents{}, State());
        const GameState before = State();
        const uint32_t start = clock.now;
        const uint32_t* const shownBefore = S().Screen().Front()->Pixels();
        int reads = 0;
        clock.onRead = [&] {
            if (++reads == 3)
                clock.now += extra;
        };
        TakeLog();
        const bool played = S().Frame(intents);
        Seen seen{ S().Screen().Front()->Pixels() != shownBefore, clock.now - start, TakeLog() };
        const uint32_t end = clock.now;

        clock.now = start;
        reads = 0;
        whole->State() = before;
        whole->Painter().Forget();
        EXPECT_EQ(whole->Frame(intents), played);
        clock.onRead = nullptr;
        EXPECT_EQ(TakeLog(), seen.lines) << "the log as the whole drawing writes it";
        EXPECT_EQ(clock.now, end);
        EXPECT_TRUE(State() == whole->State());
        EXPECT_TRUE(SamePicture(*S().Screen().Front(), *whole->Screen().Front()));
        EXPECT_TRUE(WindowShowsTheFront()) << "only the parts that changed were sent";
        return seen;
    }

    // The game's window shows its screen's front picture, as SDL would scale it.
    bool WindowShowsTheFront()
    {
        const SDL_Surface* shown = SDL_GetWindowSurface(platform::SdlWindowOf(window));
        if (shown == nullptr)
            return false;
        if (scaledFrom.size() != static_cast<size_t>(shown->w) * shown->h) {
            // Which pixel of the picture SDL shows at each pixel of the window (0: a bar; else 1 + its
            // place), from a picture whose every pixel holds 1 + its place.
            std::vector<uint32_t> places(size_t{ kWidth } * kHeight);
            for (size_t place = 0; place < places.size(); ++place)
                places[place] = static_cast<uint32_t>(place + 1);
            scaledFrom = testsupport::SdlShows(places.data(), kWidth, kHeight, shown->w, shown->h);
        }
        const uint32_t* const front = S().Screen().Front()->Pixels();
        for (int32_t y = 0; y < shown->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch);
            const uint32_t* from = scaledFrom.data() + static_cast<size_t>(y) * shown->w;
            for (int32_t x = 0; x < shown->w; ++x) {
                const uint32_t expected = from[x] == 0 ? 0 : front[from[x] - 1] & 0xFFFFFF;
                if ((row[x] & 0xFFFFFF) != expected)
                    return false;
            }
        }
        return true;
    }

    // Runs frames until the function keys are taken again.
    void PassGate()
    {
        while (clock.now - State().lastKeyTick < 540)
            FrameBoth();
    }
    Seen TapBoth(int key)
    {
        keyboard.Press(key);
        const Seen seen = FrameBoth();
        keyboard.Release(key);
        return seen;
    }

    void PushWindowEvent(uint8_t kind) const
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(platform::SdlWindowOf(window));
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    platform::Window* wholeWindow = nullptr;
    std::optional<Session> whole;
    std::vector<uint32_t> scaledFrom;
};

// The keys of the three seats and the function keys, held and let go at random from a fixed seed:
// both modes, walking, bombs and their blasts, broken blocks, items, results, pauses, new maps; with
// the guide, the sound muted and given back now and then as well.
void PartialRepaint::PlayBusyGame(bool guide)
{
    StartBoth(ConfigWithABigBlock(), BusyMap(), guide);
    std::mt19937 random(17);
    const auto chance = [&random](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    std::vector<int> held;
    struct {
        int sent = 0, skipped = 0, paused = 0, againstComputer = 0, results = 0, starts = 0, blocksBroken = 0, bombs = 0;
    } seen;
    const auto blocks = [this] {
        int count = 0;
        for (int32_t row = 0; row < Field::kRows; ++row)
            for (int32_t column = 0; column < Field::kColumns; ++column)
                count += State().field.At(Square{ row, column }) == 2;
        return count;
    };

    for (int frame = 0; frame < 1500; ++frame) {
        SCOPED_TRACE(frame);
        for (int key : held)
            keyboard.Release(key);
        held.clear();
        for (const SeatKeys& seat : kSeats) {
            if (chance(0.6))
                held.push_back(seat.virtualKeys[std::uniform_int_distribution<size_t>(ActionUp, ActionRight)(random)]);
            if (chance(0.04))
                held.push_back(seat.virtualKeys[ActionBomb]);
        }
        const struct {
            int key;
            double p;
        } functionKeys[] = { { platform::VK_F2, 0.08 }, { platform::VK_F3, 0.005 }, { platform::VK_F1, 0.01 },
                             { platform::VK_F4, 0.006 } };
        for (const auto& k : functionKeys) {
            if (chance(k.p))
                held.push_back(k.key);
        }
        for (int key : held)
            keyboard.Press(key);
        if (chance(0.01))
            PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
        if (guide && chance(0.01))
            platform::SetAudioMuted(!platform::IsAudioMuted());
        const uint32_t extra = chance(0.05) ? std::uniform_int_distribution<uint32_t>(1, 3)(random) : 0;

        const int blocksBefore = blocks();
        const Result resultBefore = State().result;
        const Seen frameSeen = FrameBoth(extra);
        if (HasFailure())
            FAIL() << "the first frame that differs";
        ++(frameSeen.sent ? seen.sent : seen.skipped);
        seen.paused += State().status == Status::Paused;
        seen.againstComputer += State().mode == Mode::AgainstComputer;
        seen.results += resultBefore == Result::None && State().result != Result::None;
        seen.starts += std::count(frameSeen.lines.begin(), frameSeen.lines.end(), "Game Start") > 0;
        seen.blocksBroken += blocks() < blocksBefore;
        seen.bombs += !State().players[0].bombs.bombs.empty() || !State().players[1].bombs.bombs.empty();
    }
    // The run went through all it is meant to.
    EXPECT_GT(seen.sent, 200);
    EXPECT_GT(seen.skipped, 200);
    EXPECT_GT(seen.paused, 30);
    EXPECT_GT(seen.againstComputer, 200);
    EXPECT_LT(seen.againstComputer, 1300);
    EXPECT_GE(seen.results, 3);
    EXPECT_GE(seen.starts, 3);
    EXPECT_GE(seen.blocksBroken, 3);
    EXPECT_GT(seen.bombs, 300);
}

TEST_F(PartialRepaint, EveryFrameOfABusyGameShowsWhatDrawingItWholeShows)
{
    PlayBusyGame(false);
}

TEST_F(PartialRepaint, WithTheGuideEveryFrameOfABusyGameShowsWhatDrawingItWholeShows)
{
    PlayBusyGame(true);
}

// A frame that shows what the screen shows is neither drawn nor sent, and still lasts its 30 ms: in
// Ready, in play with nobody moving, paused, and with a result.
TEST_F(PartialRepaint, AnIdleGameSendsNothingAndIsStillPaced)
{
    StartBoth(ConfigWithABigBlock(), BusyMap());
    EXPECT_TRUE(FrameBoth().sent) << "the first frame";
    const auto idle = [this](const char* what) {
        SCOPED_TRACE(what);
        for (int frame = 0; frame < 20; ++frame) {
            const uint32_t start = clock.now;
            const Seen seen = FrameBoth();
            EXPECT_FALSE(seen.sent) << frame;
            EXPECT_EQ(seen.lasted, 30u) << frame;
            EXPECT_EQ(clock.now - start, 30u);
        }
    };
    FrameBoth();  // the back buffer catches up
    idle("ready");
    PassGate();
    TapBoth(platform::VK_F2);
    ASSERT_EQ(State().status, Status::Playing);
    FrameBoth();
    FrameBoth();
    idle("playing");
    PassGate();
    TapBoth(platform::VK_F3);
    ASSERT_EQ(State().status, Status::Paused);
    FrameBoth();
    FrameBoth();
    idle("paused");
    PassGate();
    TapBoth(platform::VK_F3);
    Green().hit = true;
    FrameBoth();
    ASSERT_EQ(State().result, Result::RedWins);
    FrameBoth();
    FrameBoth();
    idle("over");
}

// A new frame time on the status line sends the picture again, changed in the status line's band
// alone; the time of the frame before shows again the frame after.
TEST_F(PartialRepaint, ANewFrameTimeRepaintsTheStatusLineOnly)
{
    StartBoth(ConfigWithABigBlock(), BusyMap());
    FrameBoth();
    FrameBoth();
    const Picture settled = *S().Screen().Front();
    for (const uint32_t milliseconds : { 1u, 2u, 12u }) {
        SCOPED_TRACE(milliseconds);
        const Picture before = *S().Screen().Front();
        const Seen seen = FrameBoth(milliseconds);
        EXPECT_TRUE(seen.sent);
        const auto rows = DifferingRows(before, *S().Screen().Front());
        ASSERT_TRUE(rows);
        EXPECT_GE(rows->first, kStatusTop);
    }
    EXPECT_TRUE(FrameBoth().sent);
    EXPECT_TRUE(SamePicture(*S().Screen().Front(), settled));
    EXPECT_FALSE(FrameBoth().sent);
}

// A window whose contents went stale gets the whole frame again, even one equal to the frame on
// screen; then the frames that change nothing are left out again.
TEST_F(PartialRepaint, AStaleScreenGetsTheFrameAgain)
{
    StartBoth(ConfigWithABigBlock(), BusyMap());
    FrameBoth();
    FrameBoth();
    ASSERT_FALSE(FrameBoth().sent);
    const struct {
        const char* name;
        uint32_t type;
        uint8_t windowEvent;
    } cases[] = {
        { "exposed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED },
        { "shown", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN },
        { "render device reset", SDL_RENDER_DEVICE_RESET, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.type == SDL_WINDOWEVENT) {
            PushWindowEvent(c.windowEvent);
        } else {
            SDL_Event reset{};
            reset.type = c.type;
            ASSERT_EQ(SDL_PushEvent(&reset), 1);
        }
        ASSERT_TRUE(S().Screen().IsStale());
        SDL_Surface* shown = SDL_GetWindowSurface(platform::SdlWindowOf(window));
        ASSERT_NE(shown, nullptr);
        SDL_FillRect(shown, nullptr, 0x00ABCDEF);  // what the window showed is gone

        EXPECT_TRUE(FrameBoth().sent);
        EXPECT_FALSE(S().Screen().IsStale());
        shown = SDL_GetWindowSurface(platform::SdlWindowOf(window));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(testsupport::PixelsOf(*shown),
                  testsupport::SdlShows(S().Screen().Front()->Pixels(), kWidth, kHeight, shown->w, shown->h));
        EXPECT_FALSE(FrameBoth().sent);
    }
}

// A square of an index the catalogue does not know and a character without its picture write their
// lines in every frame, once, in the order a whole drawing writes them: whether the frame is left out,
// drawn in part, drawn again for its status line or for a stale screen.
TEST_F(PartialRepaint, DamagedInputLinesAreWrittenOncePerFrameIdleOrNot)
{
    std::string mapText = testsupport::MapWith({ { 4, 5, 77 }, { 6, 6, 2 } });
    StartBoth(Replaced(ConfigWithABigBlock(), "Down1=\"redDown1.bmp\"", ""), mapText);
    const Lines damaged = { "not find target cell type77", "nCellIndex>m_vtBitmap size", "player surface is null" };
    const auto once = [&damaged](const Seen& seen) {
        Lines found;
        for (const std::string& line : seen.lines) {
            if (std::find(damaged.begin(), damaged.end(), line) != damaged.end())
                found.push_back(line);
        }
        return found == damaged;
    };
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_TRUE(once(FrameBoth())) << "idle " << frame;
    EXPECT_TRUE(once(FrameBoth(1))) << "a new frame time";
    EXPECT_TRUE(once(FrameBoth())) << "the frame time back";
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(once(FrameBoth())) << "stale";
    PassGate();
    TapBoth(platform::VK_F2);
    keyboard.Press(platform::VK_F);  // green walks right
    for (int frame = 0; frame < 40; ++frame)
        EXPECT_TRUE(once(FrameBoth())) << "green walking " << frame;
}

}  // namespace
