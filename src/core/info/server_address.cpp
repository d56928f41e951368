/*
 * Gives the info windows the same server address the downloads use, read from the program folder.
 */
#include "core/info/server_address.h"

#include "core/files/server_address.h"
#include "core/store/folders.h"

namespace veltara {

std::string DistributionServerAddress(const StorePaths& paths) { return ServerBaseUrl(paths.Program); }

}  // namespace veltara
