/*
 * Merges the pads' buttons into intents that may already hold some from elsewhere: each flag is
 * ORed in, so a pad can add an intent but never take one back. Between calls only the Start
 * buttons are remembered, by the pad's place in the list.
 */
#include "shell/PadBindings.h"

namespace {

void Walk(SeatIntents& seat, const platform::PadButtons& buttons)
{
    seat.up = seat.up || buttons.up;
    seat.down = seat.down || buttons.down;
    seat.left = seat.left || buttons.left;
    seat.right = seat.right || buttons.right;
    seat.bomb = seat.bomb || buttons.south;
}

}  // namespace

void PadBindings::AddTo(Intents& intents, const std::vector<platform::PadButtons>& pads, const GameState& state)
{
    const bool twoPlayers = state.mode == Mode::TwoPlayers;
    const bool inGame = state.status == Status::Playing || state.status == Status::Paused;
    if (m_starts.size() < pads.size())
        m_starts.resize(pads.size());
    for (size_t place = 0; place < pads.size(); ++place) {
        const platform::PadButtons& buttons = pads[place];
        if (place == 0)
            Walk(intents.Of(twoPlayers ? Seat::TwoPlayersRed : Seat::AgainstComputerRed), buttons);
        else if (place == 1 && twoPlayers)
            Walk(intents.Of(Seat::TwoPlayersGreen), buttons);
        intents.newMap = intents.newMap || buttons.back;

        StartButton& start = m_starts[place];
        // Decided at the press alone: a Start held while the game pauses or ends keeps its first
        // meaning until it is let go.
        if (buttons.start && !start.down)
            start.pauses = inGame;
        start.down = buttons.start;
        if (buttons.start) {
            intents.pause = intents.pause || start.pauses;
            intents.start = intents.start || !start.pauses;
        }
    }
    // Places without a pad count as released, so one that comes back with Start held makes a new
    // press.
    for (size_t place = pads.size(); place < m_starts.size(); ++place)
        m_starts[place].down = false;
}
