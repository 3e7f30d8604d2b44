#pragma once

#include <string>

// The folder of the program file, without a trailing '/'; empty when the path holds no '/'.
std::string GetAppFolder();
// Whether the program's own path, and so its folder, can be found at all.
bool HasAppFolder();

// Appends "YYYY-MM-DD HH:MM:SS   " + message + "\r\n" to gamelog.txt in the application folder.
// Never fails visibly.
void WriteLog(const std::string& message);
