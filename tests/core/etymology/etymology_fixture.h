#pragma once
// Builds etymology data texts line by line: entry blocks of 29 lines with the
// named fields filled, the root section as written, and affixes.
#include <map>
#include <string>
#include <vector>

#include "../core_test_util.h"
#include "core/etymology/etymology_data.h"

namespace veltara::testing {

// Lines of an entry block.
enum EtymLine {
    kMeaning1 = 3, kMeaning2 = 4, kMeaning3 = 5, kMeaning4 = 6, kHeadword = 7, kParent1 = 9, kParent2 = 10,
    kPrefix = 11, kPrefixGloss = 12, kRootLang = 14, kRootForm = 15, kRootParentGloss = 16, kRootGloss = 17,
    kRoot2Lang = 18, kRoot2Form = 19, kRoot2Gloss = 20, kSuffix = 21, kSuffixGloss = 22, kNote = 23,
    kLayoutType = 25,
};

class EtymologyText {
public:
    EtymologyText& entry(int group, const std::map<int, std::string>& fields) {
        std::vector<std::string> block(29);
        block[0] = std::to_string(group);
        for (const auto& [line, value] : fields) block[static_cast<size_t>(line)] = value;
        entries_.insert(entries_.end(), block.begin(), block.end());
        return *this;
    }
    // Lines of the root section after "root" (its first line is the first marker).
    EtymologyText& roots(const std::vector<std::string>& lines) {
        roots_.insert(roots_.end(), lines.begin(), lines.end());
        return *this;
    }
    EtymologyText& affix(const std::string& form, const std::string& explanation) {
        affixes_.insert(affixes_.end(), {form, explanation, "", ""});
        return *this;
    }
    std::vector<std::string> lines(int version = 7) const {
        std::vector<std::string> out{"\xEF\xBB\xBF" + std::to_string(version)};
        out.insert(out.end(), entries_.begin(), entries_.end());
        out.push_back("root");
        out.insert(out.end(), roots_.begin(), roots_.end());
        if (roots_.empty()) out.push_back("1");
        out.push_back("affix");
        out.insert(out.end(), affixes_.begin(), affixes_.end());
        out.push_back("end");
        return out;
    }
    std::string plain(int version = 7) const { return CrLf(lines(version)); }
    EtymologyData load() const {
        EtymologyData data;
        const auto r = ParseEtymologyText(plain(), data);
        EXPECT_TRUE(r.ok) << r.error;
        return data;
    }

private:
    std::vector<std::string> entries_, roots_, affixes_;
};

}  // namespace veltara::testing
