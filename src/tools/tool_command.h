#pragma once
// A sub-command of veltara-tool registers itself with one static
// ToolCommandRegistrar in its own cmd_*.cpp file.
#include <string>
#include <vector>

#include "core/util/text_file.h"  // QuoteForMessage for arguments echoed in errors

namespace veltara::tool {

// Returns the process exit status. args excludes the program and command name.
using ToolCommandFn = int (*)(const std::vector<std::string>& args);

struct ToolCommand {
    std::string name;
    std::string usage;  // one line, shown by "veltara-tool help"
    ToolCommandFn run;
};

std::vector<ToolCommand>& toolCommands();

struct ToolCommandRegistrar {
    ToolCommandRegistrar(const char* name, const char* usage, ToolCommandFn fn) {
        toolCommands().push_back(ToolCommand{name, usage, fn});
    }
};

}  // namespace veltara::tool
