#pragma once

#include "config/Config.h"
#include "graphics/Display.h"
#include "graphics/Pictures.h"
#include "map/Field.h"

// Draws the field: row by row from the top, left to right, each square's background just before its
// cell, so a picture that reaches left or up lies over squares already drawn and is not covered by
// later backgrounds. The field's squares are 40 by 40 pixels, drawn one square right and down from the
// screen corner. Stops at the first picture that cannot be drawn; false then, or (written) when the
// background's kind is not in the catalogue. What it cannot find is written, unless it draws quietly
// (a part of a frame drawn again).
enum class FieldLog { Written, Quiet };
// `clean`, when given, tells whether every square's kind was found and drawn, so that the same field
// draws the same way again without a word.
bool DrawField(const Field& field, const Config& config, const Pictures& pictures, Display& display,
               FieldLog log = FieldLog::Written, bool* clean = nullptr);
