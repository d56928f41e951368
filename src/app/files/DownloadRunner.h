#pragma once
// Runs one transfer of the download core on a worker thread while the Qt
// event loop keeps the windows painting and answering. The caller waits in
// a local event loop, so its code reads in order (download, then replace,
// then the next step); progress reaches it on the window thread.
#include <functional>

#include "core/net/download.h"

namespace veltara::app {

// work gets a progress function to report through (it runs on the worker
// thread); onProgress is called on the calling thread with (received, total).
net::DownloadResult RunTransfer(const std::function<net::DownloadResult(const net::DownloadProgress&)>& work,
                                const std::function<void(int64_t received, int64_t total)>& onProgress = {});

}  // namespace veltara::app
