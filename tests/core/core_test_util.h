#pragma once
// Helpers shared by the core tests: a private temporary folder, byte access
// to files and a recording Dialogs.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform/dialogs.h"

namespace veltara::testing {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards. The process id keeps the
// test runs of several build trees on one machine apart.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                ("veltara_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const fs::path& relative) const { return path_ / relative; }

private:
    fs::path path_;
};

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file below folder with its bytes, by relative path.
inline std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[e.path().lexically_relative(folder).string()] = Bytes(e.path());
    return files;
}

// Lines joined with CR LF, each line ended.
inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    return text;
}

// Every message shown, in order; confirmations are answered with
// confirmAnswer (OK unless a test says otherwise).
class RecordingDialogs final : public Dialogs {
public:
    void information(const std::string& text) override { shown.push_back(text); }
    void error(const std::string& text) override { shown.push_back(text); }
    bool confirm(const std::string& text) override {
        shown.push_back(text);
        return confirmAnswer;
    }
    std::vector<std::string> shown;
    bool confirmAnswer = true;
};

}  // namespace veltara::testing
