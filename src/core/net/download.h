#pragma once
// Every online transfer of the trainer: learning files, the site catalogue,
// the related-word data, the release archive and the weekly pictures.
//
// Built on libcurl for http, https and file addresses, with no Qt, so it runs
// on any thread: the windows call DownloadFile on a worker thread and show
// the progress it reports. It never shows a message itself and never throws
// for a network fault: the result says what happened and which text, if
// any, the caller shows (on its own thread).
//
// The temporary-file rule: a download lands in its "uncompleted.dat" and
// replaces the real file only after a complete, size-checked transfer
// (DownloadAndReplace). A failed, cut or stalled transfer therefore never
// touches an installed file.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace veltara::net {

// The user agent every request names.
inline constexpr const char* kUserAgent = "Veltara-DL";

// The texts the callers show for the two failures that carry one.
// A read failure or the time limit in the middle of a transfer.
inline constexpr const char* kTransferProblemMessage =
    "ダウンロード中に問題が発生しました。安定したインターネット接続環境で実行してください。";
// The received size differs from the size the server announces.
inline constexpr const char* kSizeMismatchMessage = "学習ファイルのダウンロードに失敗しました【エラーコード 333 】";

// The release archive's server path: its transfer gets the long time limit.
inline constexpr const char* kLongTransferPath = "/Programs/Veltara.exe";

struct DownloadOptions {
    // No byte received for this long ends the transfer (also the connect limit).
    int64_t receiveTimeoutMs = 12000;
    // The whole transfer's limit; 0 = by the address (OverallLimitMsFor).
    int64_t overallLimitMs = 0;
    // Extra certificate authorities (PEM file) trusted besides the system's;
    // empty = the system's only. Certificates are always verified.
    std::string caFile;
};

// 360000 ms for an address ending in the program path "/Programs/Veltara.exe",
// 120000 ms for every other address.
int64_t OverallLimitMsFor(const std::string& url);

enum class DownloadStatus {
    Ok,            // complete and of the announced size
    Unreachable,   // no connection to the server (refused, no route, bad certificate)
    NotFound,      // the resource does not exist (no Last-Modified); silent
    OpenFailed,    // the request for the body failed before any byte
    TransferFailed,  // a read failed or the time limit passed mid-transfer
    SizeMismatch,  // received size != announced size (error 333)
    WriteFailed,   // the target file could not be written
    Cancelled,     // the caller's cancel flag was set
};

struct DownloadResult {
    DownloadStatus status = DownloadStatus::OpenFailed;
    // The text the caller shows as an error; empty for the silent failures.
    std::string message;
    int64_t received = 0;  // bytes written to the target
    std::string detail;    // libcurl's own words, for diagnostics only

    bool ok() const { return status == DownloadStatus::Ok; }
};

// Progress after each block: bytes written so far, and the announced total
// (-1 when the server did not say). Called on the downloading thread.
using DownloadProgress = std::function<void(int64_t received, int64_t total)>;

// Downloads url into target (created or overwritten). true-valued result
// only when the whole body arrived and its size equals the Content-Length the
// server gives for url. The steps: the existence test (a HEAD request that
// must answer 200 with a Last-Modified header; file addresses: the file
// exists), the body without any cache, read in blocks with the receive
// timeout and the overall limit, then the size check. On every failure the
// target is removed, so a half-written file never stays behind.
DownloadResult DownloadFile(const std::string& url, const std::filesystem::path& target,
                            const DownloadOptions& options = {}, const DownloadProgress& progress = {},
                            const std::atomic<bool>* cancel = nullptr);

// DownloadFile into temp, then temp replaces finalFile in one rename (copied
// beside finalFile first when the two lie on different file systems). The
// old finalFile stays byte-identical on every failure.
DownloadResult DownloadAndReplace(const std::string& url, const std::filesystem::path& temp,
                                  const std::filesystem::path& finalFile, const DownloadOptions& options = {},
                                  const DownloadProgress& progress = {}, const std::atomic<bool>* cancel = nullptr);

// Moves temp onto finalFile so that finalFile is either the old or the new
// file, never a mixture. false (temp left in place) when that fails.
bool ReplaceFile(const std::filesystem::path& temp, const std::filesystem::path& finalFile);

// The size the server gives for url (Content-Length, or the file's size for a
// file address); 0 when it does not tell or anything fails.
int64_t RemoteSize(const std::string& url, const DownloadOptions& options = {});

// The connection test: true when a connection to url's server can be opened
// (for a file address: its folder exists).
bool Connected(const std::string& url, const DownloadOptions& options = {});

// A file address for a local folder or file: "file://" + the absolute path,
// with the characters a URL cannot hold escaped.
std::string FileUrl(const std::filesystem::path& absolutePath);

}  // namespace veltara::net
