/*
 * Tests the speech-component download window against temporary data folders, each with an optional
 * SAPI subfolder of shell installer scripts. Every test builds a form over such a folder with
 * recording dialogs, and most inject a component check that decides whether the components already
 * count as present. When they are present, or after the installers have run and the finish button
 * is pressed, the form emits handedOver and deletes the SAPI folder. Other tests check the order
 * the scripts run in, the gauges, the cancel signal and that the texts name only what the form
 * really runs or needs.
 */
#include "app/speech/DownloadAgentForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/platform/dialogs.h"

namespace veltara {
namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "download_agent_test";
    static char* argv[] = {name, nullptr};
    // Removed installer folders go to a trash of our own, not the user's.
    static QTemporaryDir dataHome;
    // Points XDG_DATA_HOME at the temporary folder before the QApplication exists. It is set again
    // on each call, always to the same path.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    static QApplication& a = *new QApplication(argc, argv);  // kept for the process
    return a;
}

// Unlike the recording dialogs of the progress tests, errors are kept without a prefix, and
// confirmations are answered yes without being recorded.
class RecordingDialogs : public Dialogs {
public:
    std::vector<std::string> shown;
    void information(const std::string& t) override { shown.push_back(t); }
    void error(const std::string& t) override { shown.push_back(t); }
    bool confirm(const std::string&) override { return true; }
};

// The shebang line and owner-execute permission let the form run the file as an installer. A
// failed open returns only from this helper.
void writeScript(const QString& path, const QString& body) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// With the check reporting the components present, checkComponents hands over at once, never shows
// the window and deletes SAPI.
TEST(DownloadAgentForm, AllPresentHandsOverAtOnceAndRemovesTheInstallers) {
    app();
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("SAPI");
    RecordingDialogs dialogs;
    TDownloadAgentForm form(dir.path(), dialogs);
    form.setComponentCheck([] { return true; });
    int handed = 0;
    QObject::connect(&form, &TDownloadAgentForm::handedOver, [&] { ++handed; });
    EXPECT_TRUE(form.checkComponents());
    EXPECT_EQ(handed, 1);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(QDir(dir.filePath("SAPI")).exists());
}

TEST(DownloadAgentForm, RunsTheInstallersInOrderAndFillsTheGauges) {
    app();
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("SAPI");
    const QString log = dir.filePath("log.txt");
    // Each script appends its name to the log, so the log records the order they ran in.
    writeScript(dir.filePath("SAPI/1-core.sh"), "echo core >> '" + log + "'");
    // A non-zero exit still fills its gauge and shows no message.
    writeScript(dir.filePath("SAPI/2-voices.sh"), "echo voices >> '" + log + "'; exit 3");
    RecordingDialogs dialogs;
    TDownloadAgentForm form(dir.path(), dialogs);
    form.setComponentCheck([] { return false; });
    EXPECT_FALSE(form.checkComponents());
    form.show();
    // The scripts run before click returns, so the log can be read straight away.
    form.findChild<QPushButton*>("sButton_start")->click();
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "core\nvoices\n");
    EXPECT_EQ(form.findChild<QProgressBar*>("sGauge1")->value(), 100);
    EXPECT_EQ(form.findChild<QProgressBar*>("sGauge2")->value(), 100);
    // Only two installers exist, so the third gauge stays at 0.
    EXPECT_EQ(form.findChild<QProgressBar*>("sGauge3")->value(), 0);
    auto* fin = form.findChild<QPushButton*>("sButton_fin");
    EXPECT_TRUE(fin->isVisible());
    EXPECT_FALSE(form.findChild<QPushButton*>("sButton_start")->isVisible());
    int handed = 0;
    QObject::connect(&form, &TDownloadAgentForm::handedOver, [&] { ++handed; });
    fin->click();
    EXPECT_EQ(handed, 1);
    // Pressing the finish button hands over and removes the installer folder.
    EXPECT_FALSE(QDir(dir.filePath("SAPI")).exists());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(DownloadAgentForm, WithoutInstallersItNamesThePackagesAndCancelEnds) {
    app();
    QTemporaryDir dir;
    // No SAPI folder at all, so the start button has no installer to run.
    RecordingDialogs dialogs;
    TDownloadAgentForm form(dir.path(), dialogs);
    form.setComponentCheck([] { return false; });
    form.show();
    if (const QByteArray shots = qgetenv("VELTARA_SHOTS"); !shots.isEmpty())
        form.grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("download_agent.png"));
    form.findChild<QPushButton*>("sButton_start")->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    // The single message names the package that has to be installed.
    EXPECT_NE(dialogs.shown[0].find("espeak-ng-data"), std::string::npos);

    // A second form over the same folder shows that cancel emits cancelled once.
    TDownloadAgentForm other(dir.path(), dialogs);
    int cancelled = 0;
    QObject::connect(&other, &TDownloadAgentForm::cancelled, [&] { ++cancelled; });
    other.show();
    other.findChild<QPushButton*>("sButton_cancel")->click();
    EXPECT_EQ(cancelled, 1);
}

// The window says what it will really do on this system: which installers
// of SAPI/ it runs, or which packages are needed; nothing it never installs.
TEST(DownloadAgentForm, ItsTextsNameWhatItReallyRuns) {
    app();
    struct Row {
        const char* what;
        QStringList scripts;
        QStringList parts;  // the visible lines under the introduction
        const char* introNames;
    };
    const Row rows[] = {
        {"two installers", {"1-core.sh", "2-voices.sh"}, {"(a) 1-core.sh", "(b) 2-voices.sh"}, "SAPI"},
        {"no installer", {}, {}, "libespeak-ng1, espeak-ng-data"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("SAPI");
        // Each script only runs "true"; here only its name matters for the texts.
        for (const QString& name : row.scripts) writeScript(dir.filePath("SAPI/" + name), "true");
        RecordingDialogs dialogs;
        TDownloadAgentForm form(dir.path(), dialogs);
        form.show();
        const QString intro = form.findChild<QLabel*>("sLabel_intro")->text();
        EXPECT_TRUE(intro.contains(QString::fromUtf8(row.introNames))) << intro.toStdString();
        QStringList parts;
        for (int i = 1; i <= 4; ++i) {
            auto* l = form.findChild<QLabel*>(QString("sLabel_part%1").arg(i));
            auto* g = form.findChild<QProgressBar*>(QString("sGauge%1").arg(i));
            // A part label and its gauge are shown or hidden together.
            EXPECT_EQ(l->isVisible(), g->isVisible()) << i;
            if (l->isVisible()) parts << l->text();
        }
        EXPECT_EQ(parts, row.parts);
        for (QLabel* l : form.findChildren<QLabel*>()) {
            for (const char* never : {"Microsoft", "SAPI 4.0", "「Yes」"})
                EXPECT_FALSE(l->text().contains(QString::fromUtf8(never))) << l->text().toStdString();
        }
    }
}

TEST(DownloadAgentForm, ThisMachineHasTheSpeechComponents) {
    // Uses the real check on the machine running the tests, with nothing injected.
    EXPECT_TRUE(TDownloadAgentForm::componentsPresent());
}

}  // namespace
}  // namespace veltara
