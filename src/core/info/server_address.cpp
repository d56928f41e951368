#include "info/server_address.h"

#include "files/server_address.h"
#include "store/folders.h"

namespace veltara {

std::string DistributionServerAddress(const StorePaths& paths) { return ServerBaseUrl(paths.Program); }

}  // namespace veltara
