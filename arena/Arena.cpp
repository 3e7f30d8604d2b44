/*
 * Plays whole games between computer players without a display and adds up who won.
 * ParseArenaCommand turns the arguments into ArenaOptions, RunArena picks the maps and calls
 * PlayRound once per round, and FiguresLine writes the sums as text. Each round has its own clock,
 * GameState and minds, so nothing but the options, the rules, the shelf and the round's number
 * passes into it. Game time moves only when the round moves the clock, so a round's length does
 * not depend on the machine's speed.
 */
#include "arena/Arena.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "play/GameState.h"

namespace {

constexpr uint32_t kFramePace = 30;      // ms of the game's shortest frame: the arena plays at that pace
constexpr uint32_t kFirstTick = 100000;  // far from 0, so that the function keys' gate lets F2 in
// One day. In milliseconds that is 86400000, so `roundSeconds * 1000u` in PlayRound still fits in
// 32 bits.
constexpr uint32_t kRoundSecondsLimit = 86400;

// Takes plain decimal digits only: from_chars accepts no leading space or sign here, and "12x"
// fails because it stops before the end. In that last case `value` already holds 12, so a caller
// must not use it after false.
bool ParseNumber(const std::string& text, uint32_t& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// Splits at the first colon: "bomber:hard" gives the kind "bomber" and the level "hard". Without a
// colon find returns npos, substr takes the whole text and the level stays Normal.
std::optional<ArenaSide> ParseSide(const std::string& text)
{
    const size_t colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    ArenaSide side;
    if (kind == "bomber")
        side.kind = ArenaKind::Bomber;
    else if (kind == "chaser")
        side.kind = ArenaKind::Chaser;
    else if (kind == "idle")
        side.kind = ArenaKind::Idle;
    else if (kind == "wanderer")
        side.kind = ArenaKind::Wanderer;
    else
        return std::nullopt;
    if (colon == std::string::npos)
        return side;
    // Only the bomber has levels.
    const std::optional<BomberLevel> level = BomberLevelNamed(text.substr(colon + 1));
    if (!level || side.kind != ArenaKind::Bomber)
        return std::nullopt;
    side.level = *level;
    return side;
}

// Leaves `options` empty, which is how the caller tells an error from a command that can run.
ArenaCommand Fail(const std::string& error)
{
    ArenaCommand command;
    command.error = error;
    return command;
}

// Stands still between the round's own additions to `now`, so everything that reads it within one
// step gets the same time.
class FrameClock final : public Clock {
public:
    uint32_t now = kFirstTick;
    uint32_t Read() override { return now; }
};

// What plays one side in a round: a bomber, the wanderer, or nothing (the idle side and the chaser,
// which the rules move themselves).
std::optional<Bomber> MindOf(ArenaSide side, uint32_t seed, size_t record)
{
    if (side.kind == ArenaKind::Bomber)
        return Bomber(TraitsOf(side.level), seed, record, kFramePace);
    if (side.kind == ArenaKind::Wanderer)
        return Bomber(WandererTraits(), seed, record, kFramePace);
    return std::nullopt;
}

// A side without a mind gets default intents, so the idle side and the chaser go through the same
// loop as the others.
SeatIntents DecideFor(std::optional<Bomber>& mind, const GameState& state, uint32_t now)
{
    return mind ? mind->Decide(state, now) : SeatIntents{};
}

// Looks for one of the player's own bombs that is burning now and reaches the player's square.
// With a fuse of 2000 and a blast of 500, ages 2001 to 2499 count. It asks only about the player's
// own bag, so a second blast from the other side does not change the answer.
bool CaughtByOwnBomb(const GameState& state, const Player& player, uint32_t now)
{
    const BombBag& bag = player.bombs;
    for (const Bomb& bomb : bag.bombs) {
        const uint32_t age = now - bomb.laidAt;
        if (age > bag.fuse && age < bag.fuse + bag.blast && BlastReaches(state, bomb, player.square))
            return true;
    }
    return false;
}

// `ownBomb` is indexed by player record: 0 is red, 1 is green.
struct Round {
    Result result = Result::None;
    bool ownBomb[2] = { false, false };
    uint32_t lastedMs = 0;
};

std::optional<Round> PlayRound(const ArenaOptions& options, const PlayRules& rules, MapShelf& shelf,
                               const std::string& map, uint32_t round, std::string& error)
{
    FrameClock clock;
    // Moves the start with the seed and the round, yet repeats it for the same pair. Seed 1 starts
    // round 0 at 107919 and round 1 at 212648; the remainder keeps every start from 100000 to
    // 1099999.
    clock.now = kFirstTick + (options.seed * 7919u + round * 104729u) % 1000000u;
    GameState state(rules);
    state.mode = Mode::AgainstComputer;
    state.opponent = options.green.kind == ArenaKind::Chaser ? Opponent::Chaser : Opponent::Bomber;
    state.nextMap = map;
    std::vector<Event> events;
    if (!state.NewGame(clock, shelf, events)) {
        error = "the map '" + map + "' cannot be played";
        return std::nullopt;
    }
    // Unsigned products wrap round, which is harmless for a seed. Green's seed is XORed with a
    // constant that is not zero, so two bombers of the same level never share one.
    const uint32_t mindSeed = options.seed * 2654435761u + round * 40503u;
    std::optional<Bomber> red = MindOf(options.red, mindSeed, 0);
    std::optional<Bomber> green = MindOf(options.green, mindSeed ^ 0x5bd1e995u, 1);

    // The start is asked for in a step of its own, before the minds decide anything. The loop
    // builds new intents every frame, so it is not repeated, and the round's time counts from
    // after this step.
    Intents intents;
    intents.start = true;
    clock.now += kFramePace;
    state.Step(intents, clock.now, clock, shelf);
    const uint32_t started = clock.now;
    const uint32_t limit = options.roundSeconds * 1000u;

    Round played;
    // The limit is tested before a step, so a round may run over it by part of a frame: with 1
    // second the last step begins at 990 ms and ends at 1020.
    while (state.status != Status::Over && clock.now - started < limit) {
        clock.now += kFramePace;
        intents = Intents{};
        // Both minds decide on the state before the step, so neither sees what the other chose for
        // this frame.
        intents.Of(Seat::AgainstComputerRed) = DecideFor(red, state, clock.now);
        intents.Of(Seat::TwoPlayersGreen) = DecideFor(green, state, clock.now);
        // Kept from before the step, so that only the frame in which `hit` turns true is examined
        // below. A player who stays hit for many frames is not judged again while other blasts
        // pass.
        const bool wasHit[2] = { state.players[0].hit, state.players[1].hit };
        state.Step(intents, clock.now, clock, shelf);
        for (size_t record = 0; record < 2; ++record) {
            const Player& player = state.players[record];
            if (!wasHit[record] && player.hit && state.InPlay(player) && CaughtByOwnBomb(state, player, clock.now))
                played.ownBomb[record] = true;
        }
    }
    // A game that ends in the very step that passes the limit still keeps its real result.
    played.result = state.status == Status::Over ? state.result : Result::Draw;
    played.lastedMs = clock.now - started;
    return played;
}

}  // namespace

// Reads the options as pairs of name and value, in any order; when one is repeated, the last value
// stands. The first mistake ends the reading, and so does a request for help, whatever follows it.
ArenaCommand ParseArenaCommand(const std::vector<std::string>& arguments)
{
    ArenaOptions options;
    bool hasRounds = false;
    bool hasRed = false;
    bool hasGreen = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            ArenaCommand command;
            command.help = true;
            return command;
        }
        const bool known = option == "--rounds" || option == "--red" || option == "--green" || option == "--map" ||
                           option == "--seed" || option == "--round-seconds";
        if (!known)
            return Fail("unknown option '" + option + "'");
        if (i + 1 >= arguments.size())
            return Fail("option '" + option + "' needs a value");
        // The next argument is taken as the value whatever it looks like, and the index moves past
        // it.
        const std::string& value = arguments[++i];
        if (option == "--rounds") {
            if (!ParseNumber(value, options.rounds) || options.rounds == 0)
                return Fail("--rounds takes a number of rounds from 1, not '" + value + "'");
            hasRounds = true;
        } else if (option == "--red" || option == "--green") {
            const std::optional<ArenaSide> side = ParseSide(value);
            if (!side)
                return Fail(option + " takes bomber[:easy|normal|hard], chaser, idle or wanderer, not '" + value + "'");
            (option == "--red" ? options.red : options.green) = *side;
            (option == "--red" ? hasRed : hasGreen) = true;
        } else if (option == "--map") {
            if (value.empty())
                return Fail("--map takes the name of a map, or all");
            options.map = value;
        } else if (option == "--seed") {
            if (!ParseNumber(value, options.seed))
                return Fail("--seed takes a number, not '" + value + "'");
        } else if (!ParseNumber(value, options.roundSeconds) || options.roundSeconds == 0 ||
                   options.roundSeconds > kRoundSecondsLimit) {
            // Only --round-seconds comes this far, since `known` has turned away other names. A
            // good value makes the condition false and is already stored.
            return Fail("--round-seconds takes a number of seconds from 1 to 86400, not '" + value + "'");
        }
    }
    // Flags are needed because a side's default, a normal bomber, looks just like one that was
    // asked for.
    if (!hasRounds || !hasRed || !hasGreen)
        return Fail("--rounds, --red and --green are needed");
    if (options.red.kind == ArenaKind::Chaser)
        return Fail("the chaser plays green only: it chases red");
    ArenaCommand command;
    command.options = options;
    return command;
}

// The defaults and kinds are written out by hand here, so a change in ArenaOptions or ParseSide
// needs one in this text too.
std::string ArenaUsage()
{
    return "Usage: kabloom-arena --rounds N --red KIND[:LEVEL] --green KIND[:LEVEL] [--map NAME|all]\n"
           "                     [--seed S] [--round-seconds T]\n"
           "Plays N rounds without a display, as fast as it can, and prints what came of them.\n"
           "\n"
           "  --rounds N             how many rounds to play\n"
           "  --red KIND[:LEVEL]     who plays red\n"
           "  --green KIND[:LEVEL]   who plays green\n"
           "  --map NAME|all         a map of the game's map folder, or all (the default): every map in turn\n"
           "  --seed S               the same seed gives the same figures (default 1)\n"
           "  --round-seconds T      a round that lasts T seconds of game time is a draw (default 180)\n"
           "\n"
           "Kinds:\n"
           "  bomber    plays by the players' rules; LEVEL easy, normal (when not given) or hard\n"
           "  chaser    the game's own opponent; green only\n"
           "  idle      stands still\n"
           "  wanderer  walks at random and lays a bomb at random where it can escape it\n"
           "\n"
           "Output:\n"
           "  The last line: rounds N: red W, green W, draws D; caught by own bomb: red A, green B;\n"
           "  mean round S s; longest L s (S and L in game seconds, one decimal).\n";
}

std::optional<ArenaFigures> RunArena(const ArenaOptions& options, const PlayRules& rules, MapShelf& shelf,
                                     std::string& error)
{
    std::vector<std::string> maps;
    const std::optional<std::vector<std::string>> listed = shelf.List();
    if (!listed || listed->empty()) {
        error = "no maps to play on";
        return std::nullopt;
    }
    if (options.map == "all") {
        maps = *listed;
        // Sorted, so that the map a round gets does not hang on the order in which the shelf lists
        // them.
        std::sort(maps.begin(), maps.end());
    } else {
        // The ending may be left out: "cave" finds "cave.map". If both names are listed, the
        // second one tried, with the ending, wins.
        for (const std::string& name : { options.map, options.map + ".map" })
            if (std::find(listed->begin(), listed->end(), name) != listed->end())
                maps = { name };
        if (maps.empty()) {
            error = "no map '" + options.map + "'";
            return std::nullopt;
        }
    }

    ArenaFigures figures;
    for (uint32_t round = 0; round < options.rounds; ++round) {
        // Maps take turns: with 3 maps, rounds 0 to 4 play maps 0, 1, 2, 0, 1. The list is not
        // empty here, so the remainder is defined. One round that cannot be played drops the
        // figures gathered so far.
        const std::optional<Round> played = PlayRound(options, rules, shelf, maps[round % maps.size()], round, error);
        if (!played)
            return std::nullopt;
        ++figures.rounds;
        figures.redWins += played->result == Result::RedWins ? 1u : 0u;
        // Green's win bears the name BlueWins in the rules.
        figures.greenWins += played->result == Result::BlueWins ? 1u : 0u;
        figures.draws += played->result == Result::Draw ? 1u : 0u;
        figures.redOwnBomb += played->ownBomb[0] ? 1u : 0u;
        figures.greenOwnBomb += played->ownBomb[1] ? 1u : 0u;
        // Summed in 64 bits: 50 rounds of a day each would already overflow 32.
        figures.totalMs += played->lastedMs;
        figures.longestMs = std::max(figures.longestMs, played->lastedMs);
    }
    return figures;
}

std::string FiguresLine(const ArenaFigures& figures)
{
    // No rounds give a mean of 0 instead of a division by zero. Two rounds of 91230 ms together
    // give 45.615, printed as 45.6.
    const double mean = figures.rounds == 0 ? 0.0 : static_cast<double>(figures.totalMs) / figures.rounds / 1000.0;
    char line[256];
    std::snprintf(line, sizeof line,
                  "rounds %u: red %u, green %u, draws %u; caught by own bomb: red %u, green %u; mean round %.1f s; "
                  "longest %.1f s",
                  figures.rounds, figures.redWins, figures.greenWins, figures.draws, figures.redOwnBomb,
                  figures.greenOwnBomb, mean, figures.longestMs / 1000.0);
    return line;
}
