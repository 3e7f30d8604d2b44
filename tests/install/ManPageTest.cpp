#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ManPage.h"
#include "shell/CommandLine.h"

namespace {

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The lines after each ".TP" of the page: the options' tags, in order.
std::vector<std::string> Tags(const std::string& page)
{
    const std::vector<std::string> lines = LinesOf(page);
    std::vector<std::string> tags;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == ".TP")
            tags.push_back(lines[i + 1]);
    return tags;
}

bool Holds(const std::string& page, const std::string& line)
{
    for (const std::string& held : LinesOf(page))
        if (held == line)
            return true;
    return false;
}

}  // namespace

// The page lists the options the help text lists, as many and in its order, whatever they are.
TEST(ManPage, ListsEveryOptionOfTheGamesHelp)
{
    const std::string usage = UsageText(UsageFiles { "/usr/lib/kabloom", "settings", "writes" });
    std::vector<std::string> options;
    for (const std::string& line : LinesOf(usage))
        if (line.rfind("  -", 0) == 0)
            options.push_back(line.substr(2, line.find("  ", 2) - 2));
    ASSERT_GE(options.size(), 10u);
    const std::string page = ManPageFromUsage(usage, "1.2.3", "2026-01-02");
    const std::vector<std::string> tags = Tags(page);
    ASSERT_EQ(tags.size(), options.size()) << page;
    for (size_t i = 0; i < options.size(); ++i) {
        std::string bare = tags[i];
        for (const std::string mark : { "\\fB", "\\fI", "\\fR", "\\" })
            for (size_t at = bare.find(mark); at != std::string::npos; at = bare.find(mark))
                bare.erase(at, mark.size());
        EXPECT_EQ(bare, options[i]);
    }
    EXPECT_EQ(page.rfind(".TH KABLOOM 6 \"2026-01-02\" \"kabloom 1.2.3\" \"Games\"\n", 0), 0u) << page;
    for (const char* section : { ".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH KEYS", ".SH FILES" })
        EXPECT_TRUE(Holds(page, section)) << section;
    EXPECT_TRUE(Holds(page, "kabloom \\- a two-player bomb-laying maze game"));
    EXPECT_NE(page.find("/usr/lib/kabloom/Config.xml"), std::string::npos);
}

// An option added to the help, with an argument, a description on lines of its own, or a section of
// its own, comes out as the others do.
TEST(ManPage, TakesOptionsAndSectionsItHasNotSeen)
{
    const std::string usage =
        "Usage: kabloom [OPTION]...\n"
        "A game.\n"
        "\n"
        "  --opponent NAME   play against the computer opponent NAME\n"
        "  --join ADDRESS --code CODE\n"
        "                    join the game at ADDRESS with its CODE, and\n"
        "                    play green\n"
        "  -h, --help        this\n"
        "\n"
        "Network:\n"
        "  a game hosted with --host waits for one player,\n"
        "  then begins\n"
        "  Ports: 7777\n";
    const std::string page = ManPageFromUsage(usage, "1", "d");
    const std::vector<std::string> tags = Tags(page);
    ASSERT_EQ(tags.size(), 3u) << page;
    EXPECT_EQ(tags[0], "\\fB\\-\\-opponent\\fR \\fINAME\\fR");
    EXPECT_EQ(tags[1], "\\fB\\-\\-join\\fR \\fIADDRESS\\fR \\fB\\-\\-code\\fR \\fICODE\\fR");
    EXPECT_EQ(tags[2], "\\fB\\-h,\\fR \\fB\\-\\-help\\fR");
    EXPECT_NE(page.find(".TP\n\\fB\\-\\-join\\fR \\fIADDRESS\\fR \\fB\\-\\-code\\fR \\fICODE\\fR\n"
                        "join the game at ADDRESS with its CODE, and\nplay green\n"),
              std::string::npos)
        << page;
    // the section's sentence broken after a comma carries on; the next line is one of its own
    EXPECT_NE(page.find(".SH NETWORK\na game hosted with \\-\\-host waits for one player,\nthen begins\n.br\nPorts: 7777\n"),
              std::string::npos)
        << page;
}

// What roff would read as its own: a request at the start of a line, an escape, a minus that would
// be set as a hyphen.
TEST(ManPage, TextIsEscapedForRoff)
{
    const struct {
        const char* helpLine;
        const char* pageLine;
    } cases[] = {
        { "  .hidden files", "\\&.hidden files" },
        { "  'quoted", "\\&'quoted" },
        { "  a\\b", "a\\eb" },
        { "  two-player, -x and (--y)", "two-player, \\-x and (\\-\\-y)" },
    };
    for (const auto& c : cases) {
        const std::string page = ManPageFromUsage(std::string("Usage: kabloom\nA game.\n\nNotes:\n") + c.helpLine + "\n", "1", "d");
        EXPECT_TRUE(Holds(page, c.pageLine)) << c.helpLine << "\n" << page;
    }
}
