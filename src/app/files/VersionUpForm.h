#pragma once
// "最新バージョンの確認": 222 ms after it shows, the window checks the
// distribution server (files/version_check.h), updates the switched-on
// learning files and the related-word data with the gauge in kilobytes,
// enters newly published files, and offers the newer release archive, which
// is saved where the learner chooses.
#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/files/version_check.h"
#include "core/platform/dialogs.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace veltara::app {

class TVersionUpForm : public QDialog, private VersionCheckView {
    Q_OBJECT
public:
    TVersionUpForm(Dialogs& dialogs, const StorePaths& paths, std::string serverBase, QWidget* parent = nullptr);

    // Where the release archive goes: the save dialog ("Save to:"), given the
    // suggested file; nullopt when cancelled. Tests replace it.
    void setSaveChooser(std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)> chooser);
    void setDownloadOptions(const net::DownloadOptions& options) { options_ = options; }
    // The catalogue the check reloads and changes (the study session's).
    void setCatalogue(Catalogue* catalogue, SiteCatalogue* site);

    // FormShow: the check starts 222 ms later.
    void prepare();
    // prepare, then modal.
    void run();
    // Runs the check now (what Timer1 does); true once it has ended.
    void runCheck();
    bool checkEnded() const { return ended_; }
    // The default place and name of the release archive.
    static std::filesystem::path DefaultArchivePath();

    // Escape and the close box wait until the check has ended.
    void reject() override;

private:
    // VersionCheckView.
    void showMessage(const std::string& text) override;
    void showGauge(int maximumKilobytes) override;
    void setGauge(int kilobytes) override;
    void hideGauge() override;
    void setRestartNoteVisible(bool on) override;
    void error(const std::string& text) override;

    VersionCheckContext context();
    void waitMs(int ms);

    Dialogs& dialogs_;
    StorePaths paths_;
    std::string serverBase_;
    net::DownloadOptions options_;
    Catalogue* catalogue_ = nullptr;
    SiteCatalogue* site_ = nullptr;
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)> chooser_;
    bool ended_ = false;
    bool running_ = false;

    QLabel* sLabel_status = nullptr;
    QProgressBar* sGauge1 = nullptr;
    QLabel* sLabel_reset = nullptr;
    QPushButton* sButton1 = nullptr;
    QTimer Timer1;
};

}  // namespace veltara::app
