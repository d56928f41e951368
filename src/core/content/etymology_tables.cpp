// The builder's own tables: the reviewed affix table and the chart's
// language codes for GCIDE's language tags.
#include <algorithm>
#include <map>
#include <string>

#include "core/content/etymology_builder.h"
#include "core/util/text_file.h"
#include "core/util/utf8_text.h"

namespace veltara::content {

// Drops a single trailing digit from 1 to 9, so "-able2" becomes "-able". A trailing 0 or a second
// digit stays, and an empty string comes back unchanged.
std::string StripHomographDigit(std::string s) {
    if (!s.empty() && s.back() >= '1' && s.back() <= '9') s.pop_back();
    return s;
}

// The homograph digit is dropped before the hyphens are removed, so "-able2" gives "able".
std::string AffixInfo::bare() const {
    std::string s = StripHomographDigit(form);
    s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
    return s;
}

// Unlike bare(), this keeps the homograph digit: "trans-2" gives "trans2".
std::string AffixInfo::field() const {
    std::string s = form;
    s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
    return s;
}

// Empty lines and lines starting with '#' are skipped. The first malformed line ends the whole
// parse with nullopt and an error naming its 1-based line number, so a table is taken whole or not
// at all.
std::optional<std::vector<AffixInfo>> ParseAffixTable(std::string_view text, std::string& error) {
    std::vector<AffixInfo> out;
    int lineNo = 0;
    for (const std::string& line : SplitLines(text)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string_view> f = SplitFields(line);
        const auto where = [&] { return "affix table line " + std::to_string(lineNo); };
        // The form needs at least two characters, so a lone "-" is rejected. The gloss and
        // explanation columns must not be empty; the origin, use and source columns may be.
        if (f.size() != 6 || f[0].size() < 2 || f[1].empty() || f[2].empty()) {
            error = where() + ": expected six columns";
            return std::nullopt;
        }
        AffixInfo a;
        a.form = std::string(f[0]);
        if (a.form.front() != '-' && a.form.find('-') == std::string::npos) {
            error = where() + ": a form is written trans- or -able";
            return std::nullopt;
        }
        a.gloss = std::string(f[1]);
        a.explanation = std::string(f[2]);
        // A leading '=' makes the explanation the form of another entry. The '=' is removed here,
        // and the named form is checked only after every line is read.
        if (a.explanation[0] == '=') {
            a.equalsOther = true;
            a.explanation.erase(0, 1);
        }
        const std::string origin(f[3]);
        const size_t colon = origin.find(':');
        if (colon == std::string::npos) {
            error = where() + ": origin is LANG:form,form";
            return std::nullopt;
        }
        a.lang = origin.substr(0, colon);
        // Empty names between commas are dropped, so "L:trans,,tra" gives two origins. The
        // language part before the colon may itself be empty.
        for (const std::string& o : Split(origin.substr(colon + 1), ","))
            if (!o.empty()) a.origins.push_back(o);
        if (f[4] != "free" && f[4] != "etym") {
            error = where() + ": use is free or etym";
            return std::nullopt;
        }
        a.free = f[4] == "free";
        a.source = std::string(f[5]);
        out.push_back(std::move(a));
    }
    // This runs as a second pass because an '=' entry may name a form that appears later in the
    // table. The match is exact, with hyphens and any homograph digit included.
    for (const AffixInfo& a : out) {
        if (!a.equalsOther) continue;
        if (std::none_of(out.begin(), out.end(), [&](const AffixInfo& b) { return b.form == a.explanation; })) {
            error = "affix table: " + a.form + " equals " + a.explanation + ", which the table lacks";
            return std::nullopt;
        }
    }
    return out;
}

// Tags match whole, with their full stop. An unlisted tag gives an empty string. std::less<> lets
// find take the string_view without building a std::string.
std::string ChartLanguageOf(std::string_view tag) {
    static const std::map<std::string, std::string, std::less<>> codes{
        {"L.", "L"},     {"LL.", "L"},     {"ML.", "L"},     {"NL.", "L"},    {"OL.", "L"},     {"Gr.", "Gk"},
        {"LGr.", "Gk"},  {"F.", "F"},      {"OF.", "F"},     {"LF.", "F"},    {"It.", "It"},    {"Sp.", "Sp"},
        {"D.", "Du"},    {"OD.", "Du"},    {"G.", "G"},      {"OHG.", "G"},   {"MHG.", "G"},    {"LG.", "G"},
        {"Goth.", "G"},  {"AS.", "OE"},    {"OE.", "ME"},    {"Icel.", "ON"}, {"Sw.", "Sw"},    {"Ar.", "Arab"},
        {"Arab.", "Arab"}, {"Heb.", "Heb"}, {"Ir.", "Ir"},   {"Gael.", "Sc"}, {"W.", "We"},     {"Skr.", "II"},
        {"Per.", "II"},  {"Pers.", "II"},  {"Hind.", "II"},  {"Chin.", "C"},  {"Jap.", "J"},    {"Malay", "M"},
        {"Celt.", "Celt"}, {"Russ.", "Sv"}, {"Pol.", "Sv"},  {"Egypt.", "Eg"}, {"Gaul.", "Gaul"}};
    auto it = codes.find(tag);
    return it == codes.end() ? std::string() : it->second;
}

}  // namespace veltara::content
