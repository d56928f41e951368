/*
 * Downloads a resource from an http, https or file address to disk with libcurl, in three steps. A
 * HEAD request checks that the resource exists, a GET writes the body to the target file, and a
 * second HEAD compares the announced length with the bytes written. Every request gets its
 * settings from newRequest, including a Watch that the progress callback uses to end stalled or
 * cancelled transfers. A failure after the target file is opened removes the partial file and
 * turns libcurl's code into a DownloadStatus. DownloadAndReplace then moves the finished file over
 * the final one, and copies it when a rename would cross file systems.
 */
#include "core/net/download.h"

#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>

#include "core/util/text_file.h"

namespace veltara::net {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

namespace {

// curl_global_init must run before the first easy handle; call_once keeps it to one run while
// several worker threads download.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets unique_ptr free the handle on every return path of the request functions.
struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
using Handle = std::unique_ptr<CURL, CurlDeleter>;

// Frees the header list only after the handle that uses it is gone, because the Slist is declared
// before the Handle in each caller.
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Only the all-lower-case and all-upper-case scheme are recognised. Such addresses have no HTTP
// status, which head and Connected rely on.
bool isFileUrl(std::string_view url) {
    return startsWith(url, "file:") || startsWith(url, "FILE:");
}

// The watch over one request: the stall timer (no new byte for the receive
// timeout), the caller's cancel flag and the progress report.
struct Watch {
    // The default is replaced by newRequest with the caller's receive timeout.
    int64_t receiveTimeoutMs = 12000;
    const std::atomic<bool>* cancel = nullptr;
    Steady::time_point lastByte = Steady::now();
    // The downloaded byte count seen at the last progress call. A change in it counts as a new
    // byte and restarts the stall timer.
    curl_off_t lastNow = 0;
    bool stalled = false;
    bool cancelled = false;
};

// libcurl calls this regularly even while no data arrives, which is what lets a stall be noticed.
// Cancel is checked first, so a cancelled transfer is reported as cancelled even if it has also
// stalled. With 12000 ms, a last new byte at 0 ms and a call at 12001 ms with the same count, the
// transfer is marked stalled and aborted.
int onProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* w = static_cast<Watch*>(user);
    if (w->cancel && w->cancel->load()) {
        w->cancelled = true;
        return 1;
    }
    const auto now = Steady::now();
    if (dlnow != w->lastNow) {
        w->lastNow = dlnow;
        w->lastByte = now;
    } else if (std::chrono::duration_cast<std::chrono::milliseconds>(now - w->lastByte).count() >
               w->receiveTimeoutMs) {
        w->stalled = true;
        return 1;
    }
    return 0;
}

// Swallows any body bytes of a HEAD request, so nothing goes to libcurl's default output.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

// The settings every request shares: agent, no cache, verified certificates,
// the protocols we speak, the time limits and the watch.
Handle newRequest(const std::string& url, const DownloadOptions& options, int64_t overallMs, Watch& watch,
                  curl_slist* headers) {
    globalInit();
    Handle c(curl_easy_init());
    if (!c) return c;
    CURL* h = c.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_USERAGENT, kUserAgent);
    // Leaving redirects on (so a moved file is still found) while allowing only http and https as
    // redirect targets keeps redirects away from local files; at most 5 hops are followed.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may move a file, but never send us to a local file.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without a caFile, libcurl's own certificate bundle is used.
    if (!options.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    // Each request opens a new connection instead of reusing one.
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    // The receive timeout also limits the connect phase, and overallMs limits the whole request.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.receiveTimeoutMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(overallMs));
    watch.receiveTimeoutMs = options.receiveTimeoutMs;
    // Restarted here, so time spent between making the Watch and starting the request does not
    // count toward a stall.
    watch.lastByte = Steady::now();
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &watch);
    return c;
}

// Asks servers and proxies for a fresh copy. The list must outlive curl_easy_perform, so each
// caller keeps the Slist until its request ends.
Slist noCacheHeaders() {
    curl_slist* l = curl_slist_append(nullptr, "Cache-Control: no-cache");
    l = curl_slist_append(l, "Pragma: no-cache");
    return Slist(l);
}

// What a HEAD request learnt about a resource.
struct HeadInfo {
    bool reached = false;   // the server (or the file system) answered
    bool exists = false;    // status 200 (http) and a Last-Modified date
    int64_t length = -1;    // Content-Length; -1 when not given
    std::string detail;
};

// The whole HEAD request is given twice the receive timeout. A missing handle returns info with
// reached false, which callers treat as an unreachable server.
HeadInfo head(const std::string& url, const DownloadOptions& options) {
    HeadInfo info;
    Watch watch;
    Slist headers = noCacheHeaders();
    Handle c = newRequest(url, options, options.receiveTimeoutMs * 2, watch, headers.get());
    if (!c) return info;
    CURL* h = c.get();
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
    // FILETIME makes libcurl report Last-Modified, which decides whether the resource exists.
    curl_easy_setopt(h, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &discardBody);
    const CURLcode rc = curl_easy_perform(h);
    if (rc != CURLE_OK) {
        info.detail = curl_easy_strerror(rc);
        // A missing local file is an answer, not an unreachable server.
        info.reached = rc == CURLE_FILE_COULDNT_READ_FILE;
        return info;
    }
    info.reached = true;
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t modified = -1;
    curl_easy_getinfo(h, CURLINFO_FILETIME_T, &modified);
    curl_off_t length = -1;
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // File addresses have no status code, so for them only the file time decides.
    const bool statusOk = isFileUrl(url) ? true : status == 200;
    info.exists = statusOk && modified >= 0;
    // The length stays -1 when the status is not 200 or when no length was announced.
    info.length = statusOk ? static_cast<int64_t>(length) : -1;
    return info;
}

// Codes that mean no connection or usable address was reached. DownloadFile applies them only when
// no byte was written, to tell OpenFailed from a cut transfer.
bool isConnectError(CURLcode rc) {
    switch (rc) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return true;
        default:
            return false;
    }
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// The write callback's state. total is the first HEAD's length and is passed to the progress
// callback as it is, so it is -1 when unknown.
struct Sink {
    std::FILE* file = nullptr;
    int64_t written = 0;
    int64_t total = -1;
    bool writeFailed = false;
    const DownloadProgress* progress = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    if (bytes == 0) return 0;
    // A short write marks writeFailed and returns 0, which libcurl turns into a write error that
    // ends the transfer.
    if (std::fwrite(data, 1, bytes, s->file) != bytes) {
        s->writeFailed = true;
        return 0;
    }
    s->written += static_cast<int64_t>(bytes);
    // The progress callback is called only when one was given, and is called after each chunk with
    // the running total.
    if (s->progress && *s->progress) (*s->progress)(s->written, s->total);
    return bytes;
}

// Only TransferFailed and SizeMismatch get a user message; other statuses leave message empty.
// Steps that fail before the target is created pass an empty path, so nothing is removed.
DownloadResult failure(DownloadStatus status, const fs::path& target, std::string detail = {}) {
    DownloadResult r;
    r.status = status;
    if (status == DownloadStatus::TransferFailed) r.message = kTransferProblemMessage;
    if (status == DownloadStatus::SizeMismatch) r.message = kSizeMismatchMessage;
    r.detail = std::move(detail);
    if (!target.empty()) {
        std::error_code ec;
        fs::remove(target, ec);
    }
    return r;
}

}  // namespace

// An address ending with kLongTransferPath gets 360000 ms (six minutes); any other gets 120000 ms
// (two minutes).
int64_t OverallLimitMsFor(const std::string& url) {
    return endsWith(url, kLongTransferPath) ? 360000 : 120000;
}

DownloadResult DownloadFile(const std::string& url, const fs::path& target, const DownloadOptions& options,
                            const DownloadProgress& progress, const std::atomic<bool>* cancel) {
    // 1. Does the resource exist? A server that cannot be reached, or a
    // resource without Last-Modified, ends here without a message.
    const HeadInfo exists = head(url, options);
    if (!exists.reached) return failure(DownloadStatus::Unreachable, {}, exists.detail);
    if (!exists.exists) return failure(DownloadStatus::NotFound, {}, exists.detail);
    // Checked before the target is created, so a cancel here leaves no file behind.
    if (cancel && cancel->load()) return failure(DownloadStatus::Cancelled, {});

    // 2. The body, always fresh from the server.
    std::error_code ec;
    // Errors are ignored here; fopen reports a missing folder as WriteFailed.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(target.c_str(), "wb"));
    if (!file) return failure(DownloadStatus::WriteFailed, {}, "cannot create " + target.string());

    // A positive overallLimitMs from the caller wins over the default for the address.
    const int64_t overallMs = options.overallLimitMs > 0 ? options.overallLimitMs : OverallLimitMsFor(url);
    Watch watch;
    watch.cancel = cancel;
    Slist headers = noCacheHeaders();
    Handle c = newRequest(url, options, overallMs, watch, headers.get());
    if (!c) {
        file.reset();
        return failure(DownloadStatus::OpenFailed, target);
    }
    CURL* h = c.get();
    Sink sink;
    sink.file = file.get();
    sink.total = exists.length;
    sink.progress = &progress;
    // An HTTP status of 400 or more fails the request instead of writing an error page into the
    // target.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(h);

    // Flushing, syncing to disk and closing happen before the outcome is checked, so the file is
    // closed on every path and its data is on disk before ReplaceFile renames it.
    const bool flushed = std::fflush(file.get()) == 0 && ::fsync(fileno(file.get())) == 0;
    const bool closed = std::fclose(file.release()) == 0;
    if (rc != CURLE_OK) {
        std::string detail = curl_easy_strerror(rc);
        // The order matters: a cancel, a write failure and a stall all abort through a callback,
        // and only these flags tell them apart.
        if (watch.cancelled) return failure(DownloadStatus::Cancelled, target, detail);
        if (sink.writeFailed) return failure(DownloadStatus::WriteFailed, target, detail);
        if (watch.stalled) return failure(DownloadStatus::TransferFailed, target, "no data for the receive timeout");
        // An HTTP error status, or a connect-type error before any byte arrived, means the file
        // could not be opened.
        if (rc == CURLE_HTTP_RETURNED_ERROR || (sink.written == 0 && isConnectError(rc)))
            return failure(DownloadStatus::OpenFailed, target, detail);
        // Everything else broke the transfer itself: a cut body, a reset
        // connection, the overall limit.
        return failure(DownloadStatus::TransferFailed, target, detail);
    }
    if (!flushed || !closed) return failure(DownloadStatus::WriteFailed, target, "cannot write " + target.string());

    // 3. The size check against what the server announces for the resource.
    const HeadInfo after = head(url, options);
    // written is never negative, so a server that announces no length (-1) also ends as
    // SizeMismatch. For example, 4096 bytes written against 4096 announced passes.
    if (after.length != sink.written) {
        return failure(DownloadStatus::SizeMismatch, target,
                       "received " + std::to_string(sink.written) + " bytes, announced " +
                           std::to_string(after.length));
    }
    DownloadResult r;
    r.status = DownloadStatus::Ok;
    r.received = sink.written;
    return r;
}

// On the same file system, rename replaces finalFile in one step. On any error other than a
// cross-device link, false is returned and temp is left in place.
bool ReplaceFile(const fs::path& temp, const fs::path& finalFile) {
    std::error_code ec;
    // Errors are ignored here; rename reports a missing folder.
    if (finalFile.has_parent_path()) fs::create_directories(finalFile.parent_path(), ec);
    ec.clear();
    fs::rename(temp, finalFile, ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) return false;
    // Another file system: a complete copy beside the target, then one rename.
    const auto bytes = ReadFileBytes(temp);
    if (!bytes) return false;
    try {
        // WriteFileAtomic reports failure as a DataFileError, which becomes false here and leaves
        // temp in place.
        WriteFileAtomic(finalFile, *bytes);
    } catch (const DataFileError&) {
        return false;
    }
    fs::remove(temp, ec);
    return true;
}

DownloadResult DownloadAndReplace(const std::string& url, const fs::path& temp, const fs::path& finalFile,
                                  const DownloadOptions& options, const DownloadProgress& progress,
                                  const std::atomic<bool>* cancel) {
    DownloadResult r = DownloadFile(url, temp, options, progress, cancel);
    if (!r.ok()) return r;
    if (!ReplaceFile(temp, finalFile)) {
        // Passing temp makes failure remove the downloaded file, while the byte count of the
        // finished download is kept in the result.
        DownloadResult w = failure(DownloadStatus::WriteFailed, temp, "cannot replace " + finalFile.string());
        w.received = r.received;
        return w;
    }
    return r;
}

int64_t RemoteSize(const std::string& url, const DownloadOptions& options) {
    const HeadInfo info = head(url, options);
    // Gives 0 for an unreachable server, a missing resource or an unknown length alike.
    return info.length > 0 ? info.length : 0;
}

bool Connected(const std::string& url, const DownloadOptions& options) {
    globalInit();
    // For a file address, the decoded path is checked instead of connecting. The address counts as
    // connected when the file exists or its parent folder does, so a file not yet written to an
    // existing folder also passes.
    if (isFileUrl(url)) {
        CURLU* u = curl_url();
        bool ok = false;
        if (u && curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
            char* path = nullptr;
            if (curl_url_get(u, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK && path) {
                std::error_code ec;
                const fs::path p(path);
                ok = fs::exists(p, ec) || fs::is_directory(p.parent_path(), ec);
                curl_free(path);
            }
        }
        curl_url_cleanup(u);
        return ok;
    }
    Watch watch;
    Handle c = newRequest(url, options, options.receiveTimeoutMs, watch, nullptr);
    if (!c) return false;
    // CONNECT_ONLY makes perform stop once the connection is made, with no request sent; the
    // receive timeout limits the whole attempt.
    curl_easy_setopt(c.get(), CURLOPT_CONNECT_ONLY, 1L);
    return curl_easy_perform(c.get()) == CURLE_OK;
}

std::string FileUrl(const fs::path& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char ch : absolutePath.generic_string()) {
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                           ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~';
        if (plain) {
            url += static_cast<char>(ch);
        } else {
            url += '%';
            url += hex[ch >> 4];
            url += hex[ch & 15];
        }
    }
    return url;
}

}  // namespace veltara::net
