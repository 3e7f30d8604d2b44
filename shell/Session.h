#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "config/Config.h"
#include "graphics/Display.h"
#include "graphics/Pictures.h"
#include "graphics/ScenePainter.h"
#include "graphics/Texts.h"
#include "map/MapFolder.h"
#include "opponent/Bomber.h"
#include "play/GameState.h"
#include "play/Recording.h"
#include "shell/KeyBindings.h"
#include "platform/Window.h"
#include "shell/NetPlay.h"

// The file a run is recorded to. Opening it creates it, or empties the plain file that is there; it
// never writes through a link that points nowhere, and never waits on a named pipe.
class RecordFile {
public:
    // Nothing, with `error` set, when the file cannot be written.
    static std::unique_ptr<RecordFile> Open(const std::string& path, std::string& error);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Writes every byte at the end of the file; the reason when it could not.
    std::optional<std::string> Append(std::string_view bytes);
    const std::string& Path() const { return m_path; }

private:
    RecordFile(int descriptor, std::string path) : m_descriptor(descriptor), m_path(std::move(path)) {}

    int m_descriptor;
    std::string m_path;
};

// What a run records its calls into the game's state to, or plays back in place of the keys (a run
// that plays back records nothing); neither when both are empty.
struct Tape {
    RecordFile* record = nullptr;       // every call, written as it is made
    const Recording* replay = nullptr;  // the calls played back: the keys only pause and quit
    std::ostream* err = nullptr;        // where a failed write or a playback that went otherwise is told
    NetPlay* net = nullptr;             // a network game: the keys drive this side's player only
};

// Who plays green against one human, as the settings and the command line chose.
struct OpponentChoice {
    Opponent kind = Opponent::Chaser;
    BomberLevel level = BomberLevel::Normal;
};

// The game as it runs in its window: the configuration, the display and the pictures, the game's
// state, and the frame that steps the state, tells the log and the sound what happened and draws it.
class Session {
public:
    // A recording played back brings its own match rules; `match` is for a run of our own.
    Session(platform::Window* window, int32_t width, int32_t height, Config config, std::string firstMap,
            Tape tape = {}, OpponentChoice opponent = {}, MatchRules match = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Before Init: the language of the panel and the texts that are drawn (the texts as written and
    // their panel unless told).
    void UseLanguage(std::string language, Texts texts)
    {
        m_language = std::move(language);
        m_texts = std::move(texts);
    }
    // Sets up the display, loads the pictures and starts the first game; on failure writes what failed.
    bool Init();
    // One frame: true when it was drawn, shown and paced; false on every early end.
    bool Frame(const Intents& intents);
    // Lets the display and the pictures go.
    void Free();
    // The host of a network game shows its port and code until the joiner is in, then starts the first
    // game; false when Escape or the desktop stopped the wait, or the game could not start.
    bool WaitForJoiner();

    // While the frames to come would change nothing with the keys as they are, the next need not run
    // before the rules may change or the window system has input: waits for the frame tick of either.
    void WaitWhileQuiet();

    const GameState& State() const { return m_state; }
    GameState& State() { return m_state; }
    const Display& Screen() const { return m_display; }
    const Pictures& Images() const { return m_pictures; }
    platform::Window* Window() const { return m_window; }
    ScenePainter& Painter() { return m_painter; }
    bool IsClosing() const { return m_closing; }
    // The panel shows the keys bound where they are not the game's own.
    void LabelKeys(const KeyBindings& keys);
    // Turns the guide on (or off) for the frames to come.
    void ShowGuide(bool on = true) { m_guide = on; }

private:
    friend struct FrameBench;  // times the composition on its own

    class TickClock : public Clock {
    public:
        uint32_t Read() override;
    };

    // Where the state is played on, from the keys, through the recorder or from the recording.
    bool StartFirstGame(Outcome& first);
    Outcome Advance(const Intents& intents, uint32_t now);
    bool Draw(const Outcome& outcome, uint32_t now, bool& changed);
    void WriteRecorded();
    bool ReplayFirstGame(Outcome& first);
    Outcome AdvancePlayback(const Intents& intents, uint32_t now);
    void StopPlayback(Mismatch mismatch, size_t frame);
    bool Show(const Outcome& outcome, uint32_t now);
    void Tell(const Outcome& outcome);
    void RequestClose();
    void UpdateGuide(const Outcome& outcome, uint32_t now);
    void NoteCharacter(const Event& event, uint32_t now);
    void WaitFrameEnd(uint32_t limit);
    bool GuideShowsAMoment(uint32_t now) const;
    bool NetFrame(const Intents& intents, uint32_t now);
    void EndNetGame(const net::Lockstep& game);
    void ShowNotice(const std::vector<std::string>& lines);

    platform::Window* m_window;
    int32_t m_width;
    int32_t m_height;
    Config m_config;
    Display m_display;
    Pictures m_pictures;
    std::string m_language = kWrittenLanguage;
    Texts m_texts;
    ScenePainter m_painter;
    MapFolder m_maps;
    TickClock m_clock;
    Tape m_tape;
    GameState m_state;
    std::optional<Recorder> m_recorder;  // with a file to record to
    std::optional<Bomber> m_bomber;      // plays green against one human, unless a recording does
    bool m_recordFailed = false;         // a write failed: the rest of the run is not written

    // The playback of a recording.
    struct Playback {
        size_t next = 0;             // the frame played next
        bool paused = false;         // by F3
        bool stopped = false;        // a frame went otherwise than recorded
        uint32_t keyTick = 0;        // when F3 was last taken
        bool rebase = true;          // the next frame is due at once, and the pace counts from it
        uint32_t recordedBase = 0;   // the recorded reading that stands for
        uint32_t realBase = 0;       // ... this reading of the real clock
        Outcome still;               // the picture of the last frame played, with nothing to tell
    };
    Playback m_playback;
    bool m_closing = false;        // the game has asked the window to close; never cleared
    bool m_guide = false;
    std::optional<uint32_t> m_modeSwitchedAt;  // for the guide's note of the new mode
    std::vector<std::pair<Square, uint32_t>> m_pickUps;  // for the guide's flashes: where and when
    std::array<GuideScene::Caught, 2> m_lastShown{};     // each side's character as last shown
    std::vector<std::pair<GuideScene::Caught, uint32_t>> m_caught;  // characters caught, and when
    uint32_t m_frameStartTick = 0;
    std::optional<uint32_t> m_quietUntil;  // the frames until this tick would change nothing
};
