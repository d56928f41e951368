// veltara-tool simulate: the goal simulation of the status window for one
// learning file, on the records and settings in a data folder.
//
// The loaders of the store start a file over when its records are missing
// and bring old files up to date, which writes into the data folder. The
// simulation must leave the user's folder untouched, so everything is loaded
// from a private copy that is removed afterwards.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/random.h"
#include "core/progress/goal_simulation.h"
#include "core/store/catalogue.h"
#include "core/store/file_codes.h"
#include "core/store/folders.h"
#include "core/store/learning_file.h"
#include "core/store/settings.h"
#include "core/store/tango.h"
#include "core/study/tango_bridge.h"
#include "tool_command.h"
#include "core/util/date_time.h"
#include "core/util/text_file.h"

namespace fs = std::filesystem;
using namespace veltara;

namespace {

// Serves both as the usage line printed on errors and as the help text given to the registrar.
const char* kUsage =
    "simulate --program DIR --data DIR --code CODE --goal N [--rate P] [--daily Q] [--level-up 1|2|6] [--seed S]";

// Always returns 2. An empty problem prints only the usage line.
int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "simulate: " << problem << "\n";
    std::cerr << "usage: veltara-tool " << kUsage << "\n";
    return 2;
}

// Accepts only a whole decimal integer, as std::stoll reads it. "8" gives 8, while "8x" fails
// because 1 of its 2 characters was used. Text longer than 18 characters is refused before
// parsing, so no value outside long long's range reaches std::stoll.
std::optional<long long> Number(const std::string& text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    size_t used = 0;
    try {
        const long long v = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// Messages of the loaders go to the terminal instead of boxes.
class TerminalDialogs final : public Dialogs {
public:
    // Loader messages go to standard error, so standard output carries only the simulation.
    void information(const std::string& text) override { std::cerr << text << "\n"; }
    void error(const std::string& text) override { std::cerr << text << "\n"; }
    // Every question a loader asks is answered yes, with no wait for input.
    bool confirm(const std::string& text) override {
        std::cerr << text << "\n";
        return true;
    }
};

// A private copy of the data folder, removed when done.
class ScratchCopy {
public:
    // The folder name carries the steady clock's tick count, so runs started at different moments
    // get different folders.
    explicit ScratchCopy(const fs::path& data) {
        path_ = fs::temp_directory_path() /
                ("veltara-simulate-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(path_);
        // The copy is recursive. A copy failure throws filesystem_error, which Run turns into exit
        // code 1.
        if (fs::exists(data)) fs::copy(data, path_, fs::copy_options::recursive);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor; the
    // folder is then left behind.
    ~ScratchCopy() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

int Run(const std::vector<std::string>& args) {
    std::string program, data, code;
    std::optional<long long> goal, rate, daily, levelUp, seed;
    // Every flag takes a value, so arguments are read in pairs. A flag at the end is a usage
    // error, and an unknown flag also consumes the word after it.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return Usage("missing value after " + QuoteForMessage(a));
        const std::string& v = args[++i];
        if (a == "--program") {
            program = v;
        } else if (a == "--data") {
            data = v;
        } else if (a == "--code") {
            code = v;
        } else if (a == "--goal") {
            goal = Number(v);
            // Each number is checked as soon as it is read, so the first bad value stops parsing
            // with exit code 2.
            if (!goal || *goal < 6 || *goal > 10) return Usage("--goal must be 6 to 10");
        } else if (a == "--rate") {
            rate = Number(v);
            if (!rate || *rate < 0 || *rate > 100) return Usage("--rate must be 0 to 100");
        } else if (a == "--daily") {
            daily = Number(v);
            if (!daily || *daily < 0 || *daily > 100000) return Usage("--daily must be 0 to 100000");
        } else if (a == "--level-up") {
            levelUp = Number(v);
            if (!levelUp || (*levelUp != 1 && *levelUp != 2 && *levelUp != 6)) return Usage("--level-up must be 1, 2 or 6");
        } else if (a == "--seed") {
            seed = Number(v);
            if (!seed || *seed < 0) return Usage("--seed must be a number");
        } else {
            return Usage("unknown argument " + QuoteForMessage(a));
        }
    }
    // --rate, --daily, --level-up and --seed are optional; the others must all be present.
    if (program.empty() || data.empty() || code.empty() || !goal) return Usage("--program, --data, --code and --goal are needed");
    const int slot = CodeToSlot(code);
    // The code must map to a slot from 1 to kCatalogueSlots.
    if (slot < 1 || slot > kCatalogueSlots) return Usage("unknown learning-file code " + QuoteForMessage(code));
    // A missing program folder is a usage error (code 2), while a missing data folder below gives
    // code 1.
    if (!fs::is_directory(program)) return Usage("no program folder " + QuoteForMessage(program));
    // A mistyped data folder would otherwise simulate a fresh start and look
    // like a result.
    if (!fs::is_directory(data)) {
        std::cerr << "simulate: no data folder " << QuoteForMessage(data) << "\n";
        return 1;
    }

    try {
        // Declared inside the try block, so the copy is removed on every return and before either
        // catch handler runs.
        ScratchCopy scratch(data);
        // Data paths point into the scratch copy, so everything the loaders write lands there and
        // never in the user's folder.
        const StorePaths paths{ProgramFolder(program), scratch.path()};
        // A data folder that never studied has no copy of the server catalogue
        // yet; the one bundled with the program stands in, as on a first run.
        if (!fs::exists(paths.DataPath(kSiteCatalogueFile))) {
            const fs::path bundled = fs::path(program) / "site" / "Programs" / "FileInfo_SITE.dat";
            if (fs::exists(bundled)) {
                fs::create_directories(paths.DataPath(kSiteCatalogueFile).parent_path());
                // Copied into the scratch copy only, and only after the check that nothing exists
                // there, so copy_file never meets an existing file.
                fs::copy_file(bundled, paths.DataPath(kSiteCatalogueFile));
            }
        }
        Catalogue catalogue;
        SiteCatalogue site;
        NullSiteDownloader noDownload;
        // LoadCatalogue runs after LoadSiteCatalogue because it takes the site catalogue just
        // filled.
        LoadSiteCatalogue(paths, site, noDownload, true);
        LoadCatalogue(paths, site, catalogue);

        TerminalDialogs dialogs;
        // Without --seed the seed comes from the system clock, so runs differ. With --seed the
        // same value is handed to SeededRandom every time.
        const uint64_t seedValue =
            seed ? static_cast<uint64_t>(*seed)
                 : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        SeededRandom random(seedValue);
        const DateTime now = SystemClock().now();
        // sc and lc hold pointers to locals of this block, so they are valid only while the block
        // runs.
        SettingsContext sc;
        sc.code = code;
        sc.releaseNumber = catalogue.ReleaseNumber;
        sc.today = now.date;
        sc.random = &random;
        TUD tud;
        WordTable table;
        LearningFileContext lc;
        lc.paths = &paths;
        lc.catalogue = &catalogue;
        lc.settings = &tud;
        lc.settingsContext = &sc;
        lc.dialogs = &dialogs;
        lc.random = &random;
        const CurrentFile current{code, slot};
        // OpenLearningFile fills table and tud through lc. Only the settings part of its result is
        // kept.
        const SettingsLoad settingsLoad = OpenLearningFile(current, table, lc).settings;
        if (table.TangoTotal < 1) {
            std::cerr << "simulate: the learning file " << code << " holds no words\n";
            return 1;
        }

        // The status window opened before any question of the run.
        StatisticsInput stats = StatisticsFromSettings(tud);
        stats.code = code;
        // The catalogue's word total is used when it is positive; otherwise the table's count is
        // used. For example, a catalogue total of 0 falls back to table.TangoTotal.
        stats.wordTotal = catalogue.Slot(slot).TangoTotal > 0 ? catalogue.Slot(slot).TangoTotal : table.TangoTotal;
        // Pending only for settings that were loaded rather than newly created and whose
        // SettingsVersion is below 50. It is passed on only when neither --rate nor --daily was
        // given.
        const bool selfReportPending = !settingsLoad.created && tud.SettingsVersion < 50;
        // Narrowing is harmless here because rate, daily and level-up were range-checked while
        // parsing.
        const auto toInt = [](const std::optional<long long>& v) {
            return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
        };
        // A refusal is printed to standard output and ends the command with exit code 1, before
        // any simulation runs.
        const SimulationCheck check = CheckGoalSimulation(stats, static_cast<int>(*goal),
                                                          selfReportPending && !rate && !daily, toInt(rate),
                                                          toInt(daily), toInt(levelUp));
        if (!check.parameters) {
            std::cout << check.refusal << "\n";
            return 1;
        }
        // From here on the simulation takes its rate, daily count and level-up rule from
        // check.parameters, not straight from the command line.
        for (const std::string& line : SimulationInfoLines(*check.parameters)) std::cout << line << "\n";

        GoalSimulationInput input;
        input.words = StatesFromTable(table);
        // Both today and now start at the serial number of today's date.
        input.today = input.now = static_cast<int32_t>(DateToSerial(now.date));
        input.goalLevel = static_cast<int>(*goal);
        input.correctRate = check.parameters->correctRate;
        input.dailyQuestions = check.parameters->dailyQuestions;
        input.levelUpOnFirst = check.parameters->levelUpOnFirst;
        input.wordTotal = stats.wordTotal;
        // The same random object served the loaders, so one seed covers both loading and the run.
        const GoalSimulationResult result = RunGoalSimulation(input, random);
        for (std::string m : result.messages) {
            // The boxes break lines with CR LF; the terminal wants plain line ends.
            for (size_t p; (p = m.find("\r\n")) != std::string::npos;) m.replace(p, 2, "\n");
            std::cout << m << "\n";
        }
        std::cout << "days: " << result.days << "\n";
        return 0;
    } catch (const DataFileError& e) {
        std::cerr << "simulate: " << e.what() << "\n";
        return 1;
    } catch (const fs::filesystem_error& e) {
        std::cerr << "simulate: " << e.what() << "\n";
        return 1;
    }
}

const veltara::tool::ToolCommandRegistrar kRegistrar("simulate", kUsage, Run);

}  // namespace
