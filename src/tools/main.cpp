/*
 * Dispatches the veltara-tool command line. argv[1] is matched by exact name against the commands
 * in toolCommands(), and the remaining arguments go to that command's run function, whose return
 * value becomes the exit code. With no command or an unknown one, every command's usage is printed
 * to standard error with exit code 2. help, --help and -h print the same usage to standard output
 * with exit code 0.
 */
#include "tool_command.h"

#include <algorithm>
#include <iostream>

namespace veltara::tool {
// A function-local static is built on its first call, so it exists for any object that calls it
// during static initialisation, whatever order the files are initialised in.
std::vector<ToolCommand>& toolCommands() {
    static std::vector<ToolCommand> commands;
    return commands;
}
}  // namespace veltara::tool

using veltara::tool::toolCommands;

static void printUsage(std::ostream& out) {
    // Sorts a copy, so the usage is alphabetical by name while the shared list keeps its order.
    auto commands = toolCommands();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    out << "usage: veltara-tool COMMAND [ARGS...]\n";
    for (const auto& c : commands) out << "  " << c.usage << "\n";
}

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "help" || name == "--help" || name == "-h") {
        printUsage(std::cout);
        return 0;
    }
    for (const auto& c : toolCommands()) {
        // The first command with a matching name runs; a later one with the same name would never
        // be reached.
        if (c.name == name) return c.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::cerr << "veltara-tool: unknown command '" << veltara::QuoteForMessage(name) << "'\n";
    printUsage(std::cerr);
    return 2;
}
