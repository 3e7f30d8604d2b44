#include "ManPage.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace {

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

size_t Indent(const std::string& line)
{
    const size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Text as roff prints it: a backslash is printed by \e, a minus that starts a word (an option's) is
// \- so that it is not set as a hyphen, and a line that would begin with a control character
// begins with a zero-width \& instead.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool wordStart = i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '(' ||
                               text[i - 1] == '[' || text[i - 1] == '-' || text[i - 1] == '\'';
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && wordStart)
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\''))
        out.insert(0, "\\&");
    return out;
}

bool IsArgumentName(const std::string& word)
{
    if (word.empty())
        return false;
    for (const char c : word)
        if (!std::isupper(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '[' && c != ']')
            return false;
    return true;
}

// "--replay FILE --verify": the options bold, their arguments in italics.
std::string OptionTag(const std::string& tag)
{
    std::istringstream words(tag);
    std::string word;
    std::string out;
    while (words >> word) {
        if (!out.empty())
            out += ' ';
        if (word.front() == '-')
            out += "\\fB" + Escaped(word) + "\\fR";
        else if (IsArgumentName(word))
            out += "\\fI" + Escaped(word) + "\\fR";
        else
            out += Escaped(word);
    }
    return out;
}

bool IsHeading(const std::string& line)
{
    return !line.empty() && line.front() != ' ' && line.back() == ':';
}

std::string SectionName(const std::string& heading)
{
    std::string name = heading.substr(0, heading.size() - 1);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Whether a line of a section carries on the sentence of the one before (the help text breaks its
// lines for the terminal) rather than starting a line of its own: the line before ends in a comma
// or in a word no phrase ends with.
bool CarriesOn(const std::string& before)
{
    if (!before.empty() && before.back() == ',')
        return true;
    const size_t space = before.rfind(' ');
    const std::string last = space == std::string::npos ? before : before.substr(space + 1);
    for (const char* word : { "the", "a", "an", "and", "or", "of", "to", "in", "on", "with" })
        if (last == word)
            return true;
    return false;
}

// An option line: two spaces, the option and its arguments, and its description after a gap of two
// spaces or more (or on the lines after it).
void AddOption(const std::string& line, std::string& out)
{
    const std::string rest = line.substr(2);
    const size_t gap = rest.find("  ");
    out += ".TP\n" + OptionTag(rest.substr(0, gap)) + "\n";
    if (gap != std::string::npos)
        out += Escaped(Trimmed(rest.substr(gap))) + "\n";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

}  // namespace

std::string ManPageFromUsage(const std::string& usage, const std::string& version, const std::string& date)
{
    const std::vector<std::string> lines = Lines(usage);
    std::string out = ".TH KABLOOM 6 \"" + date + "\" \"kabloom " + version + "\" \"Games\"\n";
    size_t at = 0;
    if (at < lines.size() && StartsWith(lines[at], "Usage: ")) {
        const std::string synopsis = lines[at].substr(7);
        const size_t space = synopsis.find(' ');
        std::string program = synopsis.substr(0, space);
        out += ".SH NAME\n" + Escaped(program);
        if (at + 1 < lines.size() && !lines[at + 1].empty()) {
            std::string summary = lines[at + 1];
            if (summary.back() == '.')
                summary.pop_back();
            summary[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(summary[0])));
            out += " \\- " + Escaped(summary);
        }
        out += "\n.SH SYNOPSIS\n.B " + Escaped(program) + "\n";
        if (space != std::string::npos)
            out += OptionTag(synopsis.substr(space + 1)) + "\n";
        ++at;
    }
    out += ".SH DESCRIPTION\n";
    bool inOptions = false;
    bool firstOfSection = true;
    for (; at < lines.size(); ++at) {
        const std::string& line = lines[at];
        if (line.empty())
            continue;
        if (IsHeading(line)) {
            out += ".SH " + Escaped(SectionName(line)) + "\n";
            inOptions = false;
            firstOfSection = true;
            continue;
        }
        if (Indent(line) == 2 && line[2] == '-') {
            if (!inOptions)
                out += ".SH OPTIONS\n";
            inOptions = true;
            AddOption(line, out);
            continue;
        }
        if (!inOptions && !firstOfSection && !CarriesOn(lines[at - 1]))
            out += ".br\n";
        firstOfSection = false;
        out += Escaped(Trimmed(line)) + "\n";
    }
    return out;
}
