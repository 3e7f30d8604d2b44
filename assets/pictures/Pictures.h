#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Text.h"

// Every picture of the game, drawn by code. Black (0, 0, 0) is transparent in the game, so only what
// the ground must show through is left uncovered.

struct NamedPicture {
    std::string name;  // file name in Image/, or in a folder of it
    Canvas canvas;
};

// The map cells: grass, the stone wall (two squares high), the crate and the two items.
void AddGroundPictures(std::vector<NamedPicture>& pictures);
// The lit bomb, its flicker frame and the blast pictures, each 40 by 80 of which the top 40 rows show.
void AddFirePictures(std::vector<NamedPicture>& pictures);
// Red and green, four facings with two walking frames each, 40 by 80, standing on the lower 40 rows.
void AddCharacterPictures(std::vector<NamedPicture>& pictures);
// The 160 by 600 panel beside the maze with the title and the keys: in Chinese, and in English as
// en/panel.bmp (each language's own pictures lie in a folder named after it).
void AddPanelPictures(std::vector<NamedPicture>& pictures, TextPainter& text);

// Pieces the panel and the desktop icon share with the game pictures.
void DrawBomb(Canvas& canvas, float cx, float cy, float radius, bool hot);
void DrawMoreBombIcon(Canvas& canvas, float left, float top, float size);
void DrawPowerIcon(Canvas& canvas, float left, float top, float size);
void DrawCharacterHead(Canvas& canvas, bool red, float cx, float cy, float scale);
Canvas DrawDesktopIcon(int size);
