#pragma once

struct GameState;

// The pads follow the game's mode and status: the first drives red, the second green when two play
// (against the computer it drives nothing), each with the bomb key of its player in the mode. Start
// stands for F3 while a game is played or paused and for F2 otherwise. Called before every frame.
void BindPads(const GameState& state);
