#pragma once

#include <string>

// The manual page, in roff, of the text `kabloom --help` prints: its first line the synopsis, its
// second the name's description, then the options (a line "  --name ARG   what it does", and lines
// further in carrying on), then each heading ("Keys:") a section of its own.
std::string ManPageFromUsage(const std::string& usage, const std::string& version, const std::string& date);
