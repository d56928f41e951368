// veltara-tool simulate on the shipped learning files (skipped when the tool
// or the files are not built).
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun Tool(const std::string& args) {
    const std::string cmd = std::string(VELTARA_PROGRAM_DIR) + "/veltara-tool simulate " + args + " 2>&1";
    ToolRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

class SimulateTool : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path program = VELTARA_PROGRAM_DIR;
        if (!fs::exists(program / "veltara-tool") || !fs::exists(program / "resource" / "TT_enc.dat")) {
            GTEST_SKIP() << "veltara-tool or the shipped learning files are not built";
        }
        data_ = fs::temp_directory_path() / ("veltara_simulate_" + std::to_string(::getpid()));
        fs::remove_all(data_);
        fs::create_directories(data_ / "record");
        std::ofstream(data_ / "record" / "keep.txt") << "untouched";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    std::string common() const {
        return "--program " + std::string(VELTARA_PROGRAM_DIR) + " --data " + data_.string() + " --code TT ";
    }
    fs::path data_;
};

TEST_F(SimulateTool, FirstRunWithGivenPaceEndsWithTheDayCount) {
    const ToolRun a = Tool(common() + "--goal 8 --rate 80 --daily 60 --level-up 6 --seed 3");
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_NE(a.out.find("[ 正解率 ]　80 ％"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("シミュレーションが完了しました。"), std::string::npos) << a.out;
    const size_t days = a.out.rfind("days: ");
    ASSERT_NE(days, std::string::npos);
    // The same seed gives the same prediction.
    const ToolRun b = Tool(common() + "--goal 8 --rate 80 --daily 60 --level-up 6 --seed 3");
    EXPECT_EQ(a.out, b.out);
    // Nothing was written into the data folder.
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(data_)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

// The simulation opens the file as studying does: a damaged settings file
// starts the records over, so words recorded at level 12 count as new.
TEST_F(SimulateTool, DamagedSettingsStartTheRecordsOverAsStudyingWould) {
    fs::create_directories(data_ / "setting");
    std::ofstream(data_ / "setting" / "Setting_TT.dat", std::ios::binary) << "801\r\n";
    {
        std::ofstream records(data_ / "record" / "Record_TT.dat", std::ios::binary);
        records << "\xEF\xBB\xBF";
        for (int i = 1; i <= 4000; ++i) {
            records << "w\t2\t\t0\t2026/11/1[12]\t1\t3\t0\t0\t12\t0\t2099/1/1\t5\t5\tFALSE\r\n";
        }
    }
    const ToolRun r = Tool(common() + "--goal 6 --rate 90 --daily 100 --seed 1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("記録ファイルが損傷しています。"), std::string::npos) << r.out;
    const size_t days = r.out.rfind("days: ");
    ASSERT_NE(days, std::string::npos) << r.out;
    EXPECT_GT(std::stoi(r.out.substr(days + 6)), 10) << r.out;
    // The user's folder keeps its damaged settings for the trainer to report.
    std::ifstream settings(data_ / "setting" / "Setting_TT.dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(settings), {}), "801\r\n");
}

TEST_F(SimulateTool, RefusalsAndBadArguments) {
    // A file never studied has no history: the window's refusal.
    const ToolRun none = Tool(common() + "--goal 10");
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find("まだ学習記録が少ないので予測できません。"), std::string::npos) << none.out;
    // Q <= 29 is refused even when given.
    EXPECT_EQ(Tool(common() + "--goal 10 --rate 70 --daily 29").status, 1);
    for (const char* bad : {"--goal 11", "--goal 8 --level-up 3", "--goal 8 --rate x", "--goal 8 --bogus 1"}) {
        const ToolRun r = Tool(common() + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.out.find("usage: veltara-tool simulate"), std::string::npos) << bad;
    }
    EXPECT_EQ(Tool("--code TT --goal 8").status, 2);
    // A mistyped data folder (missing, or a file) is one line and status 1,
    // never a fresh simulation that looks like a result.
    for (const std::string& data : {(data_ / "no" / "such").string(), (data_ / "record" / "keep.txt").string()}) {
        const ToolRun r = Tool("--program " + std::string(VELTARA_PROGRAM_DIR) + " --data " + data +
                               " --code TT --goal 8 --rate 80 --daily 60");
        EXPECT_EQ(r.status, 1) << data;
        EXPECT_EQ(r.out, "simulate: no data folder " + data + "\n");
    }
}

}  // namespace
