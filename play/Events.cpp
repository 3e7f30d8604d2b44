/*
 * Turns a game event into the line the log should carry for it, or into nothing for events that
 * leave no trace there.
 */
#include "play/Events.h"

#include "config/Rules.h"

namespace {

const char* TimingLine(int32_t timing)
{
    switch (static_cast<TimingName>(timing)) {
    case TimingName::Step:
        return "GetStepInterval error";
    case TimingName::BombFuse:
        return "GetBombInterval error";
    case TimingName::BombFlicker:
        return "GetBombChangeInterval error";
    case TimingName::Blast:
        return "GetBombPowerInterval error";
    }
    // Reached when the number is none of the four timings, since the cast does not check it.
    return "";
}

}  // namespace

std::optional<std::string> LogLineOf(const Event& event)
{
    switch (event.kind) {
    case EventKind::UnknownCell:
        // No space goes in between: number 7 gives "not find target cell type7".
        return "not find target cell type" + std::to_string(event.number);
    case EventKind::NoCellAtTarget:
        return "pCell == NULL";
    case EventKind::TimingMissing:
        return TimingLine(event.number);
    case EventKind::MapListFailed:
        return "GetMapFileList error";
    case EventKind::NoMapFiles:
        return "Map folder has no map file";
    case EventKind::MapFileUnreadable:
        return "Load map file error";
    case EventKind::MapNotLoaded:
        return "LoadMap error";
    case EventKind::NewMapFailed:
        return "GameStatus ReInit error";
    case EventKind::Started:
        return "Game Start";
    case EventKind::Paused:
        return "Game Pause";
    case EventKind::Resumed:
        return "Game Play";
    case EventKind::RoundStarted:
        return "Round " + std::to_string(event.number) + " Start";
    case EventKind::MatchOver:
        return "Match Over";
    // Events such as a laid bomb or a shown field end here; a newly added kind also writes nothing
    // until it gets a case above.
    default:
        return std::nullopt;
    }
}
