#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The folder of the program file, without a trailing '/'; empty when the path holds no '/'.
std::string GetAppFolder();
// Whether the program's own path, and so its folder, can be found at all.
bool HasAppFolder();

// The folder the game writes gamelog.txt and result.dat to: its own folder, unless the game may not
// write there (an installed game under /usr); then the user's `StateFolder`. A folder that is missing
// stays the game's own, and writing there fails silently.
std::string GetWriteFolder();
// The same folder, made when it is the user's and missing; nothing when the user's cannot be made.
std::optional<std::string> MakeWriteFolder();
// $XDG_STATE_HOME/kabloom, else $HOME/.local/state/kabloom; empty when neither names an absolute folder.
std::string StateFolder(const char* xdgStateHome, const char* home);

// Appends "YYYY-MM-DD HH:MM:SS   " + message + "\r\n" to gamelog.txt in the write folder.
// Never fails visibly.
void WriteLog(const std::string& message);
// How many lines the run has asked WriteLog to write.
uint64_t LogLinesWritten();
