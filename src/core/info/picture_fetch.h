#pragma once
// Fetches one small resource (a picture of the gallery) whole into memory with
// libcurl: http, https or file addresses only, no cached copy, the body
// complete or nothing. Blocking: run it on a worker thread.
#include <atomic>
#include <string>

namespace veltara {

struct FetchResult {
    bool ok = false;
    std::string body;
    std::string error;  // libcurl's message, or why the body was refused
};

struct FetchLimits {
    size_t maxBytes = 8 * 1024 * 1024;
    long connectTimeoutSeconds = 10;
    long timeoutSeconds = 30;
};

// cancel: when set from another thread, the transfer stops and fails.
FetchResult FetchResource(const std::string& address, const std::atomic<bool>* cancel = nullptr,
                          const FetchLimits& limits = {});

}  // namespace veltara
