#pragma once
// "発音機能のインストール": the first window of the program. It checks that
// speech can work (libespeak-ng with its voice data; the parakeet is drawn by
// the program itself) and shows itself only when something is missing. Its
// installers are the programs or scripts in SAPI/ of the program folder, run
// one after the other in name order; with none it tells which Debian packages
// to install. Afterwards (or at once when all is there) SAPI/ is removed and
// the window hands over to the program.
#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace veltara {

class Dialogs;

extern const char* const kMissingPackagesMessage;

class TDownloadAgentForm final : public QDialog {
    Q_OBJECT
public:
    TDownloadAgentForm(const QString& programFolder, Dialogs& dialogs, QWidget* parent = nullptr);

    // FormCreate: true when everything is present; SAPI/ is then removed and
    // handedOver() is emitted, and the window is never shown.
    bool checkComponents();
    // The check itself (US English voice data, as the trainer speaks English first).
    static bool componentsPresent();
    // The installers that would run, in order.
    QStringList installers() const;
    // The check can be replaced (tests, other machines).
    void setComponentCheck(std::function<bool()> check) { check_ = std::move(check); }

    // Adding voices from the preferences: the window shows the exact command
    // that installs the packages (an argument list, never a shell line). With
    // pkexec present "インストール開始" runs it (pkexec asks for the
    // password); without, the learner types it. "完了" then just closes.
    void offerPackages(const std::vector<std::string>& command);
    QString commandText() const;
    // How the command runs; returns the exit code (tests replace it).
    void setCommandRunner(std::function<int(const QStringList&)> run) { runCommand_ = std::move(run); }
    static int runCommand(const QStringList& command);

signals:
    void handedOver();  // ExecuteMainProgram
    void cancelled();   // the program ends

protected:
    void showEvent(QShowEvent*) override;

private:
    void sButton_startClick();
    void sButton_finClick();
    void sButton_cancelClick();
    bool removeInstallerFolder();
    // The texts name the installers that will run, or the packages to install.
    void describeInstallers();

    QString programFolder_;
    Dialogs& dialogs_;
    std::function<bool()> check_;
    std::function<int(const QStringList&)> runCommand_;
    QStringList command_;  // package mode when not empty
    QLabel* sLabel_command = nullptr;
    QLabel* sLabel_intro;
    QLabel* sLabel_part[4];
    QProgressBar* sGauge[4];
    QPushButton* sButton_start;
    QPushButton* sButton_cancel;
    QPushButton* sButton_fin;
};

}  // namespace veltara
