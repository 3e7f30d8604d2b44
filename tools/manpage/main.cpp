// Writes the manual page kabloom(6) from the text of `kabloom --help`, as the installed game prints it.
//   kabloom_manpage OUTPUT VERSION DATE GAME_FOLDER

#include <cstdio>
#include <fstream>
#include <string>

#include "ManPage.h"
#include "shell/CommandLine.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s OUTPUT VERSION DATE GAME_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string game = argv[4];
    UsageFiles files;
    files.game = game;
    files.settings = "$XDG_CONFIG_HOME/kabloom/settings.toml (else ~/.config/kabloom/settings.toml), when it exists";
    files.writes = "gamelog.txt and result.dat in " + game +
                   ", or when the game may not write there in $XDG_STATE_HOME/kabloom (else ~/.local/state/kabloom)";
    std::ofstream out(argv[1], std::ios::binary);
    out << ManPageFromUsage(UsageText(files), argv[2], argv[3]);
    out.close();
    if (!out) {
        std::fprintf(stderr, "kabloom_manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
