/*
 * Fetches one resource whole into memory with a single blocking libcurl request. The write
 * callback collects the body into a Transfer and refuses it once it would pass the size limit, and
 * the progress callback ends the transfer when the caller's cancel flag is set. After the request,
 * the body must match the announced length and must not be empty, or the result carries an error
 * instead.
 */
#include "core/info/picture_fetch.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace veltara {
namespace {

// State shared by OnData and OnProgress for one call. tooLarge tells the caller's error path why
// libcurl stopped.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The check is made before appending, so body never grows past maxBytes. With the default 8
    // MiB, a chunk that would take the body to 8 MiB plus one byte is refused.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // libcurl stops with a write error
    }
    t->body.append(data, n);
    return n;
}

// Called by libcurl only because NOPROGRESS is turned off below. Returning 1 aborts the transfer,
// so cancellation takes effect at the next progress call.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancel && t->cancel->load() ? 1 : 0;
}

// curl_global_init must run before any easy handle is made, and call_once keeps it to one run
// across worker threads.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

FetchResult FetchResource(const std::string& address, const std::atomic<bool>* cancel, const FetchLimits& limits) {
    FetchResult result;
    GlobalInitOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Transfer t;
    t.maxBytes = limits.maxBytes;
    t.cancel = cancel;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, &curl_slist_free_all);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects are not followed, so the body comes from the given address itself.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // An HTTP status of 400 or more fails the request instead of returning an error page as the
    // picture.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Lets the timeouts work on a worker thread without signals.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        // The size limit is checked first, because libcurl reports it only as a plain write error.
        if (t.tooLarge)
            result.error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        else
            result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        return result;
    }
    // A body shorter than the announced length is not the resource.
    curl_off_t announced = -1;
    // A length of -1 means none was announced, and then the check is skipped. For example, 4000
    // bytes received of 5000 announced gives "incomplete: 4000 of 5000 bytes".
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced >= 0 &&
        static_cast<curl_off_t>(t.body.size()) != announced) {
        result.error = "incomplete: " + std::to_string(t.body.size()) + " of " + std::to_string(announced) + " bytes";
        return result;
    }
    // A successful transfer with no bytes is still refused.
    if (t.body.empty()) {
        result.error = "empty response";
        return result;
    }
    result.body = std::move(t.body);
    result.ok = true;
    return result;
}

}  // namespace veltara
