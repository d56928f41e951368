#pragma once
// The spreadsheet program the learner edits user word files with:
// LibreOffice Calc. We only ever run it headless to turn a text table or
// another spreadsheet format into a BIFF8 .xls; reading needs no program.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace veltara {

// What the file given to convertToXls holds.
enum class SheetInput {
    TabSeparated,    // UTF-8, TAB between columns, one row per line
    CommaSeparated,  // UTF-8 CSV
    Workbook,        // .ods, .xlsx or any format the program opens itself
};

struct ConversionResult {
    bool ok = false;
    std::string error;  // why it failed (empty when ok)
};

class SpreadsheetProgram {
public:
    virtual ~SpreadsheetProgram() = default;
    // True when the program can be run; the same answer for every caller.
    virtual bool present() const = 0;
    // Writes output (a .xls) from input. input is never changed; output is
    // replaced whole or not at all.
    virtual ConversionResult convertToXls(const std::filesystem::path& input, SheetInput kind,
                                          const std::filesystem::path& output) = 0;
};

// Finds "soffice" in the PATH list (colon separated), then at Debian's usual places.
std::optional<std::filesystem::path> FindSoffice(const char* pathList);

// soffice --headless --convert-to, with a private profile and HOME in a fresh
// temporary folder, under a time limit, started with an argument list.
class LibreOfficeCalc final : public SpreadsheetProgram {
public:
    // program: the soffice to run (empty: none, so present() is false).
    explicit LibreOfficeCalc(std::optional<std::filesystem::path> program,
                             std::chrono::milliseconds timeLimit = std::chrono::seconds(90));
    // FindSoffice over this process's PATH.
    static LibreOfficeCalc FromEnvironment();

    bool present() const override;
    ConversionResult convertToXls(const std::filesystem::path& input, SheetInput kind,
                                  const std::filesystem::path& output) override;

    // The argument list convertToXls runs (without the program itself).
    static std::vector<std::string> ConvertArguments(const std::filesystem::path& profile, const std::filesystem::path& input,
                                                     SheetInput kind, const std::filesystem::path& outDir);

private:
    std::optional<std::filesystem::path> program_;
    std::chrono::milliseconds timeLimit_;
};

// Runs program with args (no shell), environment changes applied (name=value
// entries replace those of this process), output to logFile. Kills the whole
// process group when it runs longer than timeLimit. Returns the exit status,
// or nullopt when it could not start or was killed; error says which.
std::optional<int> RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& environmentChanges,
                              const std::filesystem::path& logFile, std::chrono::milliseconds timeLimit,
                              std::string& error);

}  // namespace veltara
