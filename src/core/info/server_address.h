#pragma once
// The distribution server's base address, from Server.dat in the program
// folder (first line), as the downloads read it (files/server_address.h).
// Without a usable one, the bundled site beside the program is used, so a
// first run works offline.
#include <string>

namespace veltara {

struct StorePaths;

// Without a trailing '/'. Only http, https and file addresses are taken.
std::string DistributionServerAddress(const StorePaths& paths);

}  // namespace veltara
