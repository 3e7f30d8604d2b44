#pragma once

#include <cstddef>
#include <vector>

#include "play/GameState.h"

// The parts of one step, each in its own file, in the order the step takes them.

// The kind of square with the index, or nullptr, with an UnknownCell event, when the catalogue does
// not know it.
const CellRule* FindCell(const GameState& state, int32_t index, std::vector<Event>& events);

// The player record walks (while Playing, when its step interval has passed) and is shown, unless a
// blast has caught it.
void StepPlayer(GameState& state, size_t record, const Intents& intents, Clock& clock, Outcome& outcome);

// The record's bombs: lying, blasting, ending; then a new one, when the player asks and may.
void StepBombs(GameState& state, size_t record, const Intents& intents, Clock& clock, Outcome& outcome);

// The computer's chaser decides its next step (while Playing, at half a player's pace) and is shown,
// unless a blast has caught it.
void StepChaser(GameState& state, Clock& clock, Outcome& outcome);

// A blast reaches the square: every character standing there is caught.
void BlastSquare(GameState& state, Square square, std::vector<Event>& events);

// Whether the seat asks its player to move.
bool AsksToMove(const SeatIntents& seat);
// The intents of the seat that drives the player record in the game's mode.
const SeatIntents& IntentsOf(const GameState& state, const Player& player, const Intents& intents);

// The round's time in play moves on while the match's round is played; once it has run out, sudden
// death closes the squares that are due, catching what stands on them.
void RunRoundClock(GameState& state, uint32_t now, std::vector<Event>& events);

// The round's result counts in the match; a MatchOver event when it decides the match.
void ScoreRound(GameState& state, uint32_t now, std::vector<Event>& events);

MatchView ViewOf(const Match& match);
