#pragma once
// The version check: refresh the server's catalogue, bring the switched-on
// learning files and the related-word data up to the versions the server
// publishes, enter newly published files switched off, and tell whether the
// server offers a newer release of the program (the release archive).
//
// The steps run in order on the caller's thread; each transfer goes through
// the download function the caller gives (the window runs it on a worker
// thread and keeps painting; tests call DownloadFile directly). What the
// window shows is reported through VersionCheckView as it happens.
#include <filesystem>
#include <functional>
#include <string>

#include "core/net/download.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"

namespace veltara {

inline constexpr const char* kVersionCheckCaption = "最新バージョンの確認";
inline constexpr const char* kCheckingText = "バージョンをチェックしています。しばらくお待ちください。";
inline constexpr const char* kNoConnectionText = "インターネットの接続に問題があるのでチェックできませんでした";
inline constexpr const char* kUpToDateText = "この Veltara は最新版です。";
inline constexpr const char* kUpdatingFileText = "学習ファイルの改訂版をダウンロードしています。しばらくお待ちください。";
inline constexpr const char* kDownloadFailedText = "ダウンロードに失敗しました。";
inline constexpr const char* kQuoteUpdatedText = "関連語データファイルのアップデートが完了しました。";
inline constexpr const char* kRestartNote =
    "改訂内容を反映させるには、一度 Veltara を終了して再起動してください。";
inline constexpr const char* kNewReleaseQuestion =
    "現在お使いの Veltara は最新版ではありません。　\r\n\r\n\r\n最新バージョンをダウンロードしますか？";
inline constexpr const char* kReleaseDeclinedText = "最新バージョンをダウンロードしませんでした。";
inline constexpr const char* kReleaseDownloadingText =
    "Veltara の最新バージョンをダウンロードしています。しばらくお待ちください。";
// The release archive on the server and its default name where it is saved.
inline constexpr const char* kReleaseServerPath = "/Programs/Veltara_i.tar.gz";
inline constexpr const char* kReleaseArchiveName = "Veltara_i.tar.gz";
inline constexpr const char* kQuoteServerPath = "/Programs/ENG_Quote_enc.dat";

// "「<title>」 の学習ファイルのアップデートが完了しました。"
std::string FileUpdatedText(const std::string& title);
// What to do with a saved release archive.
std::string ReleaseSavedText(const std::filesystem::path& archive);

class VersionCheckView {
public:
    virtual ~VersionCheckView() = default;
    virtual void showMessage(const std::string& /*text*/) {}     // the line the window shows now
    virtual void showGauge(int /*maximumKilobytes*/) {}         // the gauge appears, at 0
    virtual void setGauge(int /*kilobytes*/) {}
    virtual void hideGauge() {}
    virtual void setRestartNoteVisible(bool) {}
    virtual void error(const std::string& /*text*/) {}          // an error box (a transfer's own text)
};

// One transfer: url into target, reporting progress (bytes) as it goes.
using TransferFunction = std::function<net::DownloadResult(const std::string& url, const std::filesystem::path& target,
                                                           const net::DownloadProgress& progress)>;

struct VersionCheckContext {
    const StorePaths* paths = nullptr;
    std::string baseUrl;  // the server's base address
    Catalogue* catalogue = nullptr;
    SiteCatalogue* site = nullptr;
    VersionCheckView* view = nullptr;
    std::function<bool()> connected;  // the connection test
    TransferFunction transfer;
};

struct VersionCheckOutcome {
    std::string status;        // the text shown when the check ends
    bool restartNote = false;  // learning files were updated: restart to use them
    bool newerRelease = false; // the server's release is newer than ours
    int filesUpdated = 0;
};

// Everything up to the program check: connection, site catalogue, catalogue
// reload, learning-file and related-word updates, new files, catalogue saved.
VersionCheckOutcome RunFileUpdates(const VersionCheckContext& ctx);

// The release archive into target (through <program folder>/uncompleted.dat).
// Returns the status text; on failure the server's release is forgotten for
// this run (site ReleaseNumber := ours).
std::string DownloadRelease(const VersionCheckContext& ctx, const std::filesystem::path& target);

}  // namespace veltara
