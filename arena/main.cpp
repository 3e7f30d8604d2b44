// kabloom-arena: computer players against each other, without a display.
#include <iostream>
#include <string>
#include <vector>

#include "arena/Arena.h"
#include "base/Log.h"
#include "config/Config.h"
#include "map/MapFolder.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ArenaCommand command = ParseArenaCommand(arguments);
    // Help comes first because it leaves `options` empty too and would otherwise be reported as an
    // error.
    if (command.help) {
        std::cout << ArenaUsage();
        return 0;
    }
    if (!command.options) {
        std::cerr << "kabloom-arena: " << command.error << "\nTry 'kabloom-arena --help'.\n";
        return 2;
    }
    const std::string folder = GetAppFolder();
    const Config config = LoadConfig(folder);
    // Exit code 1 stands for a configuration that could not be read; a bad command line or a
    // failed run gives 2.
    if (!config.hasDocument || !config.cellsRead) {
        std::cerr << "kabloom-arena: cannot read " << folder << "/Config.xml\n";
        return 1;
    }
    MapFolder shelf(folder + "/map");
    std::string error;
    const std::optional<ArenaFigures> figures = RunArena(*command.options, config.play, shelf, error);
    if (!figures) {
        std::cerr << "kabloom-arena: " << error << "\n";
        return 2;
    }
    // The errors above go to the error stream, so a script can take the figures from standard
    // output.
    std::cout << FiguresLine(*figures) << "\n";
    return 0;
}
