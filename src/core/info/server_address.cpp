#include "info/server_address.h"

#include "store/folders.h"
#include "util/text_file.h"

namespace veltara {

std::string DistributionServerAddress(const StorePaths& paths) {
    std::string address;
    if (const auto bytes = ReadFileBytes(paths.Program.ReadPath("Server.dat"))) {
        const auto lines = SplitLines(BytesToText(*bytes));
        if (!lines.empty()) address = lines.front();
    }
    while (!address.empty() && (address.back() == ' ' || address.back() == '/' || address.back() == '\t'))
        address.pop_back();
    const bool usable = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0 ||
                        address.rfind("file://", 0) == 0;
    if (!usable) address = "file://" + (paths.Program.Folder() / "site").string();
    return address;
}

}  // namespace veltara
