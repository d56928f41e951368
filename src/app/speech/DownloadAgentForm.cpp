/*
 * A startup dialog that checks for the speech components and is shown only when that check fails.
 * The check comes from check_. When it passes, checkComponents removes SAPI/ and emits handedOver.
 * Otherwise it works in one of two modes. In installer mode, it runs every executable file in
 * SAPI/ one after another and fills one gauge per step. In package mode, which offerPackages turns
 * on by filling command_, it shows one install command and runs it through runCommand_.
 * describeInstallers rewrites the texts on construction, after offerPackages and on every show.
 * The finish and cancel buttons then end each mode in its own way.
 */
#include "app/speech/DownloadAgentForm.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/platform/dialogs.h"
#include "core/speech/speech_service.h"

namespace veltara {

// Shown through dialogs_ when the start button is pressed and SAPI/ holds no runnable file.
const char* const kMissingPackagesMessage =
    "発音機能に必要な部品が見つかりません。\r\n\r\n"
    "端末で次のコマンドを実行して、音声合成エンジン（espeak-ng）と各国語の音声データを"
    "インストールしてください。\r\n\r\n"
    "sudo apt-get install libespeak-ng1 espeak-ng-data";

// check_ and runCommand_ begin as the static defaults; setComponentCheck and setCommandRunner
// replace them.
TDownloadAgentForm::TDownloadAgentForm(const QString& programFolder, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      programFolder_(programFolder),
      dialogs_(dialogs),
      check_(componentsPresent),
      runCommand_(runCommand) {
    setObjectName("DownloadAgentForm");
    setWindowTitle(QString::fromUtf8("発音機能のインストール"));
    auto* layout = new QVBoxLayout(this);
    auto label = [&](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        layout->addWidget(l);
        return l;
    };
    // What the window really does here: it runs the installers found in SAPI/
    // (one line and gauge each), or, with none, tells which packages to install.
    sLabel_intro = label("");
    sLabel_intro->setObjectName("sLabel_intro");
    sLabel_intro->setWordWrap(true);
    // There are always four label and gauge pairs; describeInstallers shows only as many as there
    // are steps.
    for (int i = 0; i < 4; ++i) {
        sLabel_part[i] = label("");
        sLabel_part[i]->setObjectName(QString("sLabel_part%1").arg(i + 1));
        sGauge[i] = new QProgressBar(this);
        sGauge[i]->setObjectName(QString("sGauge%1").arg(i + 1));
        sGauge[i]->setRange(0, 100);
        layout->addWidget(sGauge[i]);
    }
    sLabel_command = label("");
    sLabel_command->setObjectName("sLabel_command");
    sLabel_command->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sLabel_command->setWordWrap(true);
    // Stays hidden until offerPackages fills it with the command.
    sLabel_command->hide();
    // describeInstallers touches only the intro, part labels and gauges, so it can run before the
    // buttons exist.
    describeInstallers();
    auto* buttons = new QHBoxLayout;
    sButton_start = new QPushButton(QString::fromUtf8("インストール開始"), this);
    sButton_start->setObjectName("sButton_start");
    sButton_cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    sButton_cancel->setObjectName("sButton_cancel");
    sButton_fin = new QPushButton(QString::fromUtf8("完了"), this);
    sButton_fin->setObjectName("sButton_fin");
    sButton_fin->hide();
    buttons->addWidget(sButton_start);
    buttons->addWidget(sButton_cancel);
    buttons->addWidget(sButton_fin);
    layout->addLayout(buttons);
    connect(sButton_start, &QPushButton::clicked, this, &TDownloadAgentForm::sButton_startClick);
    connect(sButton_cancel, &QPushButton::clicked, this, &TDownloadAgentForm::sButton_cancelClick);
    connect(sButton_fin, &QPushButton::clicked, this, &TDownloadAgentForm::sButton_finClick);
}

bool TDownloadAgentForm::componentsPresent() { return SpeechComponentsPresent(6); }

bool TDownloadAgentForm::checkComponents() {
    // On a failed check SAPI/ stays and no signal is sent, so the caller must show the window.
    if (!check_()) return false;
    removeInstallerFolder();
    emit handedOver();
    return true;
}

QStringList TDownloadAgentForm::installers() const {
    QStringList out;
    // Only executable regular files count, sorted by name; a missing SAPI/ folder gives an empty
    // list.
    const QDir dir(QDir(programFolder_).filePath("SAPI"));
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Executable, QDir::Name))
        out << f.absoluteFilePath();
    return out;
}

void TDownloadAgentForm::describeInstallers() {
    if (!command_.isEmpty()) {
        // Voices added from the preferences: one step, the packages' command.
        sLabel_intro->setText(QString::fromUtf8("音声を追加するため、次のパッケージをインストールします。"));
        // The first three command elements are dropped, so a command pkexec apt-get install X Y is
        // labelled "(a) X Y".
        sLabel_part[0]->setText(QStringLiteral("(a) ") + command_.mid(3).join(QLatin1Char(' ')));
        for (int i = 0; i < 4; ++i) {
            sLabel_part[i]->setVisible(i == 0);
            sGauge[i]->setVisible(i == 0);
        }
        return;
    }
    const QStringList list = installers();
    if (list.isEmpty()) {
        sLabel_intro->setText(QString::fromUtf8(
            "発音機能に必要な部品（音声合成エンジン espeak-ng と各国語の音声データ）が見つかりません。\n"
            "プログラムフォルダの SAPI フォルダにインストーラがないため、「インストール開始」を押すと、"
            "必要なパッケージ（libespeak-ng1, espeak-ng-data）のインストール方法を表示します。"));
    } else {
        sLabel_intro->setText(QString::fromUtf8(
            "発音機能の実装のため、プログラムフォルダの SAPI フォルダにある次のインストーラを順に実行します。"));
    }
    // Only four letters and four rows exist; a fifth installer still runs but gets no label or
    // gauge.
    static const char letters[] = "abcd";
    for (int i = 0; i < 4; ++i) {
        const bool used = i < list.size();
        // The second installer, b.sh, would read "(b) b.sh".
        if (used) sLabel_part[i]->setText(QString("(%1) %2").arg(QChar(letters[i]), QFileInfo(list[i]).fileName()));
        sLabel_part[i]->setVisible(used);
        sGauge[i]->setVisible(used);
    }
}

void TDownloadAgentForm::showEvent(QShowEvent* e) {
    // Rereading SAPI/ here lets installers added or removed since construction show up. The gauges
    // and buttons are reset because a finished run leaves them at 100 and disabled.
    describeInstallers();
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    for (auto* g : sGauge) g->setValue(0);
    sButton_start->setEnabled(true);
    sButton_cancel->setEnabled(true);
    sButton_fin->hide();
    // Packages the learner installs by hand: nothing to start here.
    if (!command_.isEmpty() && !sButton_start->isVisibleTo(this)) sButton_fin->show();
    QDialog::showEvent(e);
}

void TDownloadAgentForm::offerPackages(const std::vector<std::string>& command) {
    command_.clear();
    for (const auto& part : command) command_ << QString::fromStdString(part);
    // The command is runnable only when its first element is exactly pkexec; otherwise the start
    // button is hidden and the command is only displayed.
    const bool canRun = !command_.isEmpty() && command_.front() == QLatin1String("pkexec");
    sLabel_command->setText(QString::fromUtf8(canRun ? "次のコマンドで音声データをインストールします：\n\n"
                                                     : "端末で次のコマンドを実行してください：\n\n") +
                            commandText());
    sLabel_command->show();
    sButton_start->setVisible(canRun);
    // Wide enough for the command on one line.
    setMinimumWidth(qMax(460, sLabel_command->fontMetrics().horizontalAdvance(commandText()) + 40));
    describeInstallers();
}

QString TDownloadAgentForm::commandText() const { return command_.join(QLatin1Char(' ')); }

int TDownloadAgentForm::runCommand(const QStringList& command) {
    // The first element is the program and the rest are its arguments; no shell is involved. An
    // empty command returns -1.
    if (command.isEmpty()) return -1;
    QProcess process;
    process.setProgram(command.front());
    process.setArguments(command.mid(1));
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) loop.quit();
    });
    process.start();
    // If start already failed, no signal would ever quit the loop, so exec is skipped. A crashed
    // process returns -1.
    if (process.state() != QProcess::NotRunning) loop.exec();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void TDownloadAgentForm::sButton_startClick() {
    if (!command_.isEmpty()) {
        // Package mode: the nested loop blocks until the command ends. The gauges only jump from 0
        // to 100, because no progress is known. Exit code 0 counts as success.
        sButton_start->hide();
        sButton_cancel->hide();
        for (auto* g : sGauge) g->setValue(0);
        const int code = runCommand_(command_);
        for (auto* g : sGauge) g->setValue(100);
        sLabel_command->setText(sLabel_command->text() + QString::fromUtf8(code == 0 ? "\n\nインストールが完了しました。"
                                                                                    : "\n\nインストールできませんでした。"));
        sButton_fin->show();
        return;
    }
    // Hiding and disabling both buttons keeps a second click from starting another run while the
    // nested event loops are running.
    sButton_start->hide();
    sButton_start->setEnabled(false);
    sButton_cancel->hide();
    sButton_cancel->setEnabled(false);
    const QStringList list = installers();
    if (list.isEmpty()) {
        dialogs_.information(kMissingPackagesMessage);
    } else {
        int step = 0;
        for (const QString& installer : list) {
            // Started directly (no shell), one at a time; a failing installer
            // only ends its own step.
            QProcess process;
            process.setProgram(installer);
            // Relative paths used by an installer resolve against its own folder, SAPI/.
            process.setWorkingDirectory(QFileInfo(installer).absolutePath());
            QEventLoop loop;
            connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
            connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart) loop.quit();
            });
            process.start();
            if (process.state() != QProcess::NotRunning) loop.exec();
            // The exit status is not read, so a step's gauge reaches 100 whether the installer
            // succeeded or failed.
            if (step < 4) sGauge[step]->setValue(100);
            ++step;
        }
    }
    sButton_fin->show();
}

bool TDownloadAgentForm::removeInstallerFolder() {
    QDir dir(QDir(programFolder_).filePath("SAPI"));
    // Nothing to remove is no failure.
    if (!dir.exists()) return true;
    // The folder goes to the trash first, with recursive deletion as the fallback; false only when
    // both fail.
    return QFile::moveToTrash(dir.absolutePath()) || dir.removeRecursively();
}

void TDownloadAgentForm::sButton_finClick() {
    // Package mode closes with accept and leaves SAPI/ untouched.
    if (!command_.isEmpty()) {
        accept();
        return;
    }
    // A failed removal is reported, but the handover still happens.
    if (!removeInstallerFolder()) dialogs_.information("フォルダの削除に失敗しました。");
    hide();
    emit handedOver();
}

void TDownloadAgentForm::sButton_cancelClick() {
    // Package mode rejects the dialog; installer mode hides it and emits cancelled.
    if (!command_.isEmpty()) {
        reject();
        return;
    }
    hide();
    emit cancelled();
}

}  // namespace veltara
