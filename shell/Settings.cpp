/*
 * Turns the settings file into a Settings, and writes the text of a file that holds the defaults.
 * LoadSettings looks at the path, parses the whole file and only then lets ReadSettings go through
 * the tables, one small reader to an entry. The Settings must arrive filled with defaults: a
 * reader changes a value only when the entry is good, leaves it alone when the entry is missing,
 * and logs it when it is wrong. Keys take a second step, since two entries that are good alone can
 * still clash with each other.
 */
#include "shell/Settings.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <array>
#include <sstream>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "base/Log.h"

namespace {

constexpr size_t kMaxShownValue = 40;
// The message in ReadVolume spells this limit out as 100, so the two change together.
constexpr int kMaxVolume = 100;
constexpr uintmax_t kMaxFileSize = 65536;  // a settings file is a few hundred bytes
constexpr int64_t kMostRoundSeconds = 3600;

// Escape, the function keys and M belong to the game, the window and the sound, whatever the bindings.
constexpr std::array<const char*, 7> kGameKeys { "Escape", "F1", "F2", "F3", "F4", "F11", "M" };

// Text of the file as the log shows it: printable ASCII only, and not too long, so that no name or
// value of the file can break a line of the log or forge one.
std::string Printable(std::string_view text)
{
    std::string shown;
    for (const char c : text)
        shown += c >= ' ' && c <= '~' ? c : '?';
    if (shown.size() > kMaxShownValue)
        shown = shown.substr(0, kMaxShownValue) + "...";
    return shown;
}

// Tables and arrays are only named, as their contents could be of any length. A string is quoted
// before it is cut to kMaxShownValue, so one of 50 letters shows as the opening quote, 39 letters
// and "...", without a closing quote.
std::string Shown(const toml::node& node)
{
    if (node.is_table())
        return "a table";
    if (node.is_array())
        return "an array";
    std::ostringstream printed;
    if (const std::optional<std::string> text = node.value_exact<std::string>())
        printed << '"' << *text << '"';
    else
        printed << toml::node_view<const toml::node>(node);
    return Printable(printed.str());
}

// `fallback` must describe the value that stays in force, since the line promises that it is used.
// Only the node's value is made printable here; `entry` is built by the callers from names in the
// code, not from the file.
void LogBadEntry(const std::string& entry, const toml::node& node, const std::string& problem,
                 const std::string& fallback)
{
    WriteLog("Settings: " + entry + " = " + Shown(node) + " " + problem + ", using " + fallback);
}

// An unknown entry is only reported, so a misspelt name does not cost the rest of the file. The
// key comes from the file and goes through Printable; `prefix` is the code's own text and does
// not.
void LogUnknownEntries(const toml::table& table, const std::string& prefix, const std::vector<std::string_view>& known)
{
    for (const auto& [key, node] : table) {
        bool isKnown = false;
        for (const std::string_view name : known)
            isKnown = isKnown || key.str() == name;
        if (!isKnown)
            WriteLog("Settings: unknown entry " + prefix + Printable(key.str()) + ", ignored");
    }
}

// The table under the name, or nullptr (logged when something else stands there).
const toml::table* TableAt(const toml::table& parent, const std::string& name, const std::string& entry)
{
    const toml::node* node = parent.get(name);
    if (node == nullptr)
        return nullptr;
    if (!node->is_table())
        LogBadEntry(entry, *node, "is not a table", "the defaults of " + entry);
    // as_table gives nullptr for a node of another kind, so a caller needs one check for both a
    // missing table and a wrong one.
    return node->as_table();
}

void ReadBool(const toml::table& table, const std::string& prefix, const char* name, bool& value)
{
    const toml::node* node = table.get(name);
    if (node == nullptr)
        return;
    // value_exact converts nothing: a 1 or a "true" in quotes is logged as wrong, not taken as
    // true.
    if (const std::optional<bool> read = node->value_exact<bool>())
        value = *read;
    else
        LogBadEntry(prefix + name, *node, "is not true or false", value ? "true" : "false");
}

void ReadVolume(const toml::table& table, int& volume)
{
    const toml::node* node = table.get("volume");
    if (node == nullptr)
        return;
    const std::optional<int64_t> read = node->value_exact<int64_t>();
    // The range is checked on the 64-bit number, before it is narrowed. Cast first, 4294967346
    // would wrap to 50 and pass as a volume.
    if (read && *read >= 0 && *read <= kMaxVolume)
        volume = static_cast<int>(*read);
    else
        LogBadEntry("sound.volume", *node, "is not a whole number from 0 to 100", std::to_string(volume));
}

// A word of the entry's choices, read by `named`; any other value is logged and the default kept.
template <class Value, class Named>
void ReadChoice(const toml::table& table, const std::string& entry, const char* name, Named named,
                const char* choices, const char* current, Value& value)
{
    // `current` is used for the log line alone, so the caller must pass the word for what `value`
    // holds on entry.
    const toml::node* node = table.get(name);
    if (node == nullptr)
        return;
    const std::optional<std::string> word = node->value_exact<std::string>();
    // A value that is not a string never reaches `named`; it ends as nothing read, the same as a
    // word that `named` does not know.
    const std::optional<Value> read = word ? named(*word) : std::nullopt;
    if (read)
        value = *read;
    else
        LogBadEntry(entry, *node, choices, current);
}

// Compares key codes, not the spelling in the file. ReadKey has already turned away 0, its mark
// for a name without a key, before it asks here.
bool IsGameKey(int key)
{
    for (const char* name : kGameKeys)
        if (platform::KeyFromName(name) == key)
            return true;
    return false;
}

// Whether each action of each seat was given by the file.
using GivenKeys = std::array<std::array<bool, KeyActionCount>, kSeats.size()>;

std::string EntryOf(const SeatKeys& seat, int action)
{
    return std::string("keys.") + seat.mode + "." + seat.player + "." + kActionNames[action];
}

// Returns whether the entry set the key.
bool ReadKey(const toml::table& table, const std::string& prefix, const char* name, int& key)
{
    const toml::node* node = table.get(name);
    if (node == nullptr)
        return false;
    const std::string fallback = std::string(1, '"').append(platform::NameOfKey(key)).append(1, '"');
    const std::optional<std::string> text = node->value_exact<std::string>();
    // 0 stands for "no key", both for a value that is not a string and for a name that KeyFromName
    // does not know.
    const int read = text ? platform::KeyFromName(*text) : 0;
    if (read == 0)
        LogBadEntry(prefix + name, *node, "names no key", fallback);
    else if (IsGameKey(read))
        LogBadEntry(prefix + name, *node, "is a key of the game itself", fallback);
    else
        key = read;
    // Relies on the default in `key` being neither 0 nor a key of the game, so that a refused
    // entry compares unequal. An entry that names the default itself still counts as given by the
    // file.
    return key == read;
}

// One action of one seat.
struct Slot {
    // An index into kSeats, as is the first index of GivenKeys; the action is the second.
    size_t seat;
    int action;
};

int& KeyAt(KeyBindings& bindings, const Slot& slot)
{
    // The `keys` of a seat is a pointer to a member of KeyBindings, so the same slot reaches the
    // keys being read as well as a fresh set of defaults.
    return (bindings.*kSeats[slot.seat].keys)[slot.action];
}

bool IsAltKey(int key)
{
    return key == platform::KeyFromName("Left Alt") || key == platform::KeyFromName("Right Alt");
}

bool IsEnterKey(int key)
{
    return key == platform::KeyFromName("Return") || key == platform::KeyFromName("Keypad Enter");
}

// Alt+Enter switches between a window and full screen: two keys of a mode that make it would switch
// the screen whenever one player holds the one while the other presses the other.
bool MakeAltEnter(int first, int second)
{
    // Both orders are tried, because the caller compares each pair of slots only once.
    return (IsAltKey(first) && IsEnterKey(second)) || (IsEnterKey(first) && IsAltKey(second));
}

// One key for two actions of a mode would do both, and two keys that make Alt+Enter would switch the
// screen: the entry of the file in such a clash (the later one when both come from the file) goes back
// to its default. Returns whether there was a clash.
bool RevertOneClash(KeyBindings& bindings, GivenKeys& given)
{
    // The slots run seat by seat in the order of kSeats, then action by action. The "later" of two
    // entries is the later one in this order, wherever they stand in the file.
    std::vector<Slot> slots;
    for (size_t seat = 0; seat < kSeats.size(); ++seat)
        for (int action = 0; action < KeyActionCount; ++action)
            slots.push_back({ seat, action });
    for (size_t first = 0; first < slots.size(); ++first) {
        for (size_t second = first + 1; second < slots.size(); ++second) {
            const Slot& a = slots[first];
            const Slot& b = slots[second];
            const bool givenA = given[a.seat][a.action];
            const bool givenB = given[b.seat][b.action];
            const bool sameKey = KeyAt(bindings, a) == KeyAt(bindings, b);
            const bool altEnter = MakeAltEnter(KeyAt(bindings, a), KeyAt(bindings, b));
            // Players of different modes may share keys, as they never play at once; two actions
            // of the same seat are compared like any others. Two defaults are left alone even if
            // they clash: there would be nothing to revert, and the loop in ReadKeys would not
            // end.
            if (kSeats[a.seat].twoPlayers != kSeats[b.seat].twoPlayers || !(sameKey || altEnter) || !(givenA || givenB))
                continue;
            // If only one of the two comes from the file, that one loses, whichever place it has;
            // if both do, `b` loses as the later.
            const Slot& loser = givenB ? b : a;
            const Slot& keeper = givenB ? a : b;
            KeyBindings defaults;
            const int defaultKey = KeyAt(defaults, loser);
            std::string line = "Settings: ";
            line.append(EntryOf(kSeats[loser.seat], loser.action)).append(" = \"");
            line.append(platform::NameOfKey(KeyAt(bindings, loser)));
            if (sameKey) {
                line.append("\" is also the key of ").append(EntryOf(kSeats[keeper.seat], keeper.action));
            } else {
                line.append("\" makes Alt+Enter with ").append(EntryOf(kSeats[keeper.seat], keeper.action));
                line.append(" = \"").append(platform::NameOfKey(KeyAt(bindings, keeper))).append("\"");
            }
            line.append(", using \"").append(platform::NameOfKey(defaultKey)).append("\"");
            WriteLog(line);
            KeyAt(bindings, loser) = defaultKey;
            // The slot now counts as a default and cannot lose again. Each clash clears one of
            // these flags, so the calls come to an end after at most as many rounds as the file
            // gave keys.
            given[loser.seat][loser.action] = false;
            // Stops after one change, because the restored default may clash with a slot of a pair
            // already passed; the next call compares them all afresh.
            return true;
        }
    }
    return false;
}

void ReadKeys(const toml::table& keys, KeyBindings& bindings)
{
    // All false at first, so the keys of a table that is missing or wrong count as defaults in the
    // clash check.
    GivenKeys given {};
    LogUnknownEntries(keys, "keys.", { "two_players", "against_computer" });
    for (const char* mode : { "two_players", "against_computer" }) {
        const std::string modeEntry = std::string("keys.") + mode;
        const toml::table* modeTable = TableAt(keys, mode, modeEntry);
        if (modeTable == nullptr)
            continue;
        std::vector<std::string_view> players;
        // The player names allowed under a mode come from kSeats, so a seat added there is known
        // here without a change.
        for (const SeatKeys& seat : kSeats)
            if (std::string_view(seat.mode) == mode)
                players.push_back(seat.player);
        LogUnknownEntries(*modeTable, modeEntry + ".", players);
        // Goes by index because `given` is laid out in the order of kSeats.
        for (size_t index = 0; index < kSeats.size(); ++index) {
            const SeatKeys& seat = kSeats[index];
            if (std::string_view(seat.mode) != mode)
                continue;
            const std::string seatEntry = modeEntry + "." + seat.player;
            const toml::table* seatTable = TableAt(*modeTable, seat.player, seatEntry);
            if (seatTable == nullptr)
                continue;
            LogUnknownEntries(*seatTable, seatEntry + ".", { kActionNames.begin(), kActionNames.end() });
            for (int action = 0; action < KeyActionCount; ++action)
                given[index][action] = ReadKey(*seatTable, seatEntry + ".", kActionNames[action], (bindings.*seat.keys)[action]);
        }
    }
    // Runs only once every key is read: when a file swaps two keys, both actions hold the same one
    // halfway through. It repeats because a revert can cause the next clash. Say three actions of
    // a player have the defaults P, Q and R, and the file gives Q to the first and P to the third.
    // The first clashes with the second and goes back to P; now the third clashes with it and goes
    // back to R.
    while (RevertOneClash(bindings, given)) {
    }
}

// A whole number from `lowest` to `highest`.
void ReadNumber(const toml::table& table, const std::string& prefix, const char* name, int64_t lowest, int64_t highest,
                int32_t& value)
{
    const toml::node* node = table.get(name);
    if (node == nullptr)
        return;
    const std::optional<int64_t> read = node->value_exact<int64_t>();
    // Both ends are allowed. The bounds must themselves fit an int32_t, as nothing else guards the
    // cast.
    if (read && *read >= lowest && *read <= highest)
        value = static_cast<int32_t>(*read);
    else
        LogBadEntry(prefix + name, *node,
                    "is not a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest),
                    std::to_string(value));
}

// A language is named by two or three small letters, and a country after them as in "pt_BR": a name
// that can only be a folder of locale/.
bool IsLanguageName(std::string_view name)
{
    const size_t letters = name.find('_');
    const std::string_view language = name.substr(0, letters);
    // Without a country "AA" stands in, which passes the check below, so "zh" is taken. With "pt_"
    // the country is empty and with "en_US_x" it is "US_x"; both fail on their size. No dot or
    // slash gets through, so the name cannot lead out of its folder.
    const std::string_view country = letters == std::string_view::npos ? "AA" : name.substr(letters + 1);
    auto allOf = [](std::string_view text, char first, char last) {
        for (const char c : text)
            if (c < first || c > last)
                return false;
        return true;
    };
    return language.size() >= 2 && language.size() <= 3 && allOf(language, 'a', 'z') && country.size() == 2 &&
           allOf(country, 'A', 'Z');
}

void ReadLanguage(const toml::table& table, std::string& language)
{
    const toml::node* node = table.get("language");
    if (node == nullptr)
        return;
    const std::optional<std::string> read = node->value_exact<std::string>();
    // Only the form of the name is checked here, not whether there are texts in that language.
    if (read && IsLanguageName(*read))
        language = *read;
    else
        LogBadEntry("display.language", *node, "is not a language name", '"' + language + '"');
}

void ReadSettings(const toml::table& file, Settings& settings)
{
    // This list and those below must name each entry that is read; one left out would be logged as
    // ignored and still take effect.
    LogUnknownEntries(file, "", { "window", "sound", "keys", "display", "opponent", "match" });
    if (const toml::table* window = TableAt(file, "window", "window")) {
        LogUnknownEntries(*window, "window.", { "windowed" });
        ReadBool(*window, "window.", "windowed", settings.windowed);
    }
    if (const toml::table* sound = TableAt(file, "sound", "sound")) {
        LogUnknownEntries(*sound, "sound.", { "volume", "muted" });
        ReadVolume(*sound, settings.volume);
        ReadBool(*sound, "sound.", "muted", settings.muted);
    }
    if (const toml::table* keys = TableAt(file, "keys", "keys"))
        ReadKeys(*keys, settings.keys);
    if (const toml::table* display = TableAt(file, "display", "display")) {
        LogUnknownEntries(*display, "display.", { "language", "guide" });
        ReadLanguage(*display, settings.language);
        ReadBool(*display, "display.", "guide", settings.guide);
    }
    if (const toml::table* opponent = TableAt(file, "opponent", "opponent")) {
        LogUnknownEntries(*opponent, "opponent.", { "kind", "level" });
        // The words "chaser" and "normal" in these two calls are fixed text for the log and must
        // follow the defaults of Settings.
        ReadChoice(*opponent, "opponent.kind", "kind", OpponentNamed, "is not \"chaser\" or \"bomber\"", "chaser",
                   settings.opponent);
        ReadChoice(*opponent, "opponent.level", "level", BomberLevelNamed,
                   "is not \"easy\", \"normal\" or \"hard\"", "normal", settings.level);
    }
    if (const toml::table* match = TableAt(file, "match", "match")) {
        LogUnknownEntries(*match, "match.", { "wins", "round_seconds" });
        // 0 is within both ranges on purpose: it means single games for `wins` and no time limit
        // for `round_seconds`.
        ReadNumber(*match, "match.", "wins", 0, MatchRules::kMostWins, settings.match.wins);
        ReadNumber(*match, "match.", "round_seconds", 0, kMostRoundSeconds, settings.match.roundSeconds);
    }
}

}  // namespace

// The match is exact, so "Chaser" with a capital names nothing and the caller decides what to do.
std::optional<Opponent> OpponentNamed(std::string_view name)
{
    if (name == "chaser")
        return Opponent::Chaser;
    if (name == "bomber")
        return Opponent::Bomber;
    return std::nullopt;
}

std::string SettingsPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // A variable that is unset, empty or a relative path is passed over for HOME, which must be
    // absolute as well. If neither will do the result is empty, and LoadSettings takes that as no
    // file. With only HOME=/home/user the path is /home/user/.config/kabloom/settings.toml.
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/')
            return {};
        folder = std::string(home) + "/.config";
    }
    return folder + "/kabloom/settings.toml";
}

void LoadSettings(const std::string& path, Settings& settings)
{
    if (path.empty())
        return;
    // nothing there, or a file where a folder on the way should be: there is no settings file
    const int lookUpError = platform::LookUpError(path);
    if (lookUpError == ENOENT || lookUpError == ENOTDIR)
        return;
    // Something is there but cannot be reached, for example behind a folder without permission.
    // Unlike a missing file, this is worth a line in the log.
    if (lookUpError != 0) {
        WriteLog("Settings: " + path + " cannot be read (" + std::strerror(lookUpError) + "), using every default");
        return;
    }
    // Asked before the file is opened, since opening a named pipe to read would wait for a writer.
    if (!platform::IsRegularFile(path)) {
        WriteLog("Settings: " + path + " is not a file, using every default");
        return;
    }
    std::error_code unread;
    // With an error code given, file_size does not throw but returns the largest uintmax_t when it
    // fails, so a file whose size cannot be told is turned away here too. A file of exactly
    // kMaxFileSize bytes is still read.
    if (std::filesystem::file_size(path, unread) > kMaxFileSize) {
        WriteLog("Settings: " + path + " is larger than " + std::to_string(kMaxFileSize) + " bytes, using every default");
        return;
    }
    toml::table file;
    try {
        // Parsed as a whole before any setting is touched: an error in the last line leaves the
        // good entries above it unused as well, as the log line says.
        file = toml::parse_file(path);
    } catch (const toml::parse_error& error) {
        WriteLog("Settings: " + path + " line " + std::to_string(error.source().begin.line) + ": " +
                 std::string(error.description()) + ", using every default");
        return;
    }
    ReadSettings(file, settings);
}

std::string DefaultSettingsText()
{
    // Only the volume, the keys and the match numbers are taken from here. The other values are
    // written out in the text, and so are the keys that cannot be bound, so a changed default or a
    // change to kGameKeys must be made in the text too.
    const Settings defaults;
    std::string text =
        "# Kabloom settings. Remove an entry, or the whole file, to have its default.\n"
        "\n"
        "[window]\n"
        "# true starts the game in a window of 800 by 600 instead of full screen\n"
        "windowed = false\n"
        "\n"
        "[sound]\n"
        "# 0 is silent, 100 is full\n"
        "volume = " + std::to_string(defaults.volume) + "\n"
        "muted = false\n"
        "\n"
        "[display]\n"
        "# the language of the texts on the screen: \"zh\" (the texts as written) or \"en\"\n"
        "language = \"zh\"\n"
        "# true shows the guide: what to press, a banner when paused, the result over the field, each\n"
        "# player's bombs and reach\n"
        "guide = false\n"
        "\n"
        "[opponent]\n"
        "# who plays green against one player (F4): \"chaser\" walks after you and never lays a bomb;\n"
        "# \"bomber\" plays by the players' own rules, with bombs and items\n"
        "kind = \"chaser\"\n"
        "# how well the bomber plays: \"easy\", \"normal\" or \"hard\"\n"
        "level = \"normal\"\n"
        "\n"
        "# The keys of each player, named as SDL names them: \"Up\", \"Space\", \"Left Ctrl\", \"Right Ctrl\",\n"
        "# \"Left Alt\", \"Return\", \"Tab\", \"A\" to \"Z\", \"0\" to \"9\", \"Keypad 0\", \"Keypad Enter\" ...\n"
        "# Escape and F1 to F4 belong to the game, F11 to the window and M to the sound; they cannot be bound.\n";
    // Walks the same kSeats and kActionNames as ReadKeys, so the tables and entries written are
    // the ones it looks up. KeyFromName has to read back each name that NameOfKey gives, or the
    // written default would be logged as naming no key.
    for (const SeatKeys& seat : kSeats) {
        text += "\n";
        text += seat.twoPlayers ? "# Two players at one keyboard.\n" : "# One player against the computer, which plays green.\n";
        text += std::string("[keys.") + seat.mode + "." + seat.player + "]\n";
        for (int action = 0; action < KeyActionCount; ++action)
            text += std::string(kActionNames[action]) + " = \"" + platform::NameOfKey((defaults.keys.*seat.keys)[action]) + "\"\n";
    }
    text +=
        "\n"
        "[match]\n"
        "# 1 to 9 plays matches: the first side to win that many rounds wins; 0 plays single games\n"
        "wins = " + std::to_string(defaults.match.wins) + "\n"
        "# seconds of play in a round of a match before sudden death closes the field in; 0 for no limit\n"
        "round_seconds = " + std::to_string(defaults.match.roundSeconds) + "\n";
    return text;
}
