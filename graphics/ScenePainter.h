#pragma once

#include <cstdint>
#include <optional>

#include "config/Config.h"
#include "graphics/Display.h"
#include "graphics/FrameScene.h"
#include "graphics/Pictures.h"
#include "graphics/Texts.h"
#include "play/Events.h"

// Draws a frame of the game onto the back buffer from what the step says it shows, in the order it
// says so: the background and the field, each character and bomb, the control panel (with the score of
// a match), the result; then the status line with the frame's time (and the round time of a match). Only the squares of the screen where the frame differs from
// the picture already in the back buffer are drawn again, and a frame equal to the one on the screen
// is not drawn at all; every line a frame writes to the log is written all the same.
class ScenePainter {
public:
    ScenePainter(const Config& config, const Pictures& pictures, Display& display,
                 const Texts& texts = Texts::AsWritten())
        : m_config(config), m_pictures(pictures), m_display(display), m_texts(texts)
    {
    }

    // What the guide shows over the frames from now on.
    void SetGuide(GuideScene guide) { m_guide = std::move(guide); }
    // The panel's keys as the settings file binds them, from now on.
    void SetPanelKeys(PanelKeys keys) { m_keys = std::move(keys); }
    // Before the events are told: what the frame shows, and so what of it must be drawn.
    void BeginFrame(const Outcome& outcome);
    // Draws what the event shows, if it shows anything.
    void Paint(const Event& event, const Outcome& outcome);
    // Ends the frame with its status line; false when the screen shows the frame already.
    bool FinishFrame(uint32_t milliseconds, const Outcome& outcome);
    // Where the frame drawn may differ from the one on the screen.
    std::vector<platform::Rect> ChangedOnScreen() const;
    // Whether the frame went to the screen (or stayed in the back buffer).
    void Presented(bool shown);
    // Forgets what the screen and the back buffer show: the next frame is drawn whole and shown.
    void Forget()
    {
        m_inBack = {};
        m_inFront = {};
    }

private:
    void PaintField(const Field& field);
    void PaintCharacter(const Event& event);
    void PaintBomb(const Event& event);
    void PaintScore(const MatchView& match);
    void PaintResult(std::string_view text);
    void Log(const std::string& line) const;
    const std::vector<platform::Rect>& PictureSizes() const;
    ScreenTiles TilesToDraw(const FrameScene& scene) const;
    ScreenTiles TilesBetweenScenes(const FrameScene& from, const FrameScene& to) const;

    const Config& m_config;
    const Pictures& m_pictures;
    Display& m_display;
    const Texts& m_texts;
    FrameScene m_inBack;   // what the back buffer holds
    FrameScene m_inFront;  // what the screen shows
    FrameScene m_next;
    GuideScene m_guide;
    PanelKeys m_keys;
    ScreenTiles m_drawn;   // the tiles the events of this frame draw on
    bool m_quiet = false;  // drawing a part again: the log has had its lines
    mutable std::vector<platform::Rect> m_pictureSizes;  // of the cells' pictures, in catalogue order
    std::optional<Field> m_cleanField;  // the field last drawn, when every square of it was found and drawn
};
