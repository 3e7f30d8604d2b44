/*
 * Passes the arguments, without the program's name, to RunKabloom and returns its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "shell/CommandLine.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunKabloom(arguments, std::cout, std::cerr);
}
