#pragma once
// Helpers shared by the window tests: the one QApplication of a test program
// (offscreen unless a platform is set), recording sound and scripted message
// boxes.
#include <QApplication>
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "core/platform/dialogs.h"
#include "core/platform/media.h"

namespace veltara::testing {

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "veltara_app_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    // Never destroyed: pictures and fonts cached in statics must not outlive it.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

struct RecordingSound : SoundOutput {
    std::vector<std::string> played;
    int volumes = 0;  // applySoundVolumes calls
    void playSound(const std::string& name) override { played.push_back(name); }
    void applySoundVolumes() override { ++volumes; }
    int count(const std::string& name) const { return int(std::count(played.begin(), played.end(), name)); }
};

// Every message shown, in order; confirmations take the scripted answers, then OK.
struct ScriptedDialogs : Dialogs {
    std::vector<std::string> shown;
    std::deque<bool> answers;
    void information(const std::string& t) override { shown.push_back(t); }
    void error(const std::string& t) override { shown.push_back(t); }
    bool confirm(const std::string& t) override {
        shown.push_back(t);
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace veltara::testing
