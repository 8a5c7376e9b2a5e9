// kolvane-gen: writes the board's web pages without the desktop program.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/BatchCommand.h"
#include "core/base/LocalZone.h"
#include "core/settings/AppFolder.h"

int main(int argc, char** argv) {
    // A reader of stdout or stderr that goes away (a pager, a mail pipe that dies) must
    // not end the run halfway through the site: the write fails instead, and the run
    // goes on.
    std::signal(SIGPIPE, SIG_IGN);
    kolvane::keepLocalZone();
    std::vector<std::string> args(argv + 1, argv + argc);
    return kolvane::runBatchCommand(args, kolvane::programFolder(), std::cout, std::cerr);
}
