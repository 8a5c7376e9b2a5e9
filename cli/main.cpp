// kolvane-gen: writes the board's web pages without the desktop program.
#include <iostream>
#include <string>
#include <vector>

#include "cli/BatchCommand.h"
#include "core/settings/AppFolder.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kolvane::runBatchCommand(args, kolvane::programFolder(), std::cout, std::cerr);
}
