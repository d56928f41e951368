/*
 * Splits one dictd article into a headword, its broad transcriptions, a part of speech and a list
 * of senses. parseHeader reads the first line. ParseDictionaryArticle then walks the body lines
 * with three flags. numbered says whether senses carry "N." numbers, expectDefinition says whether
 * the sense just opened still lacks its definition, and inContinuation records that a bare " 3."
 * line was met. Each sense takes the first plain line after its translations as its definition.
 * Continuation lines only raise the sense's definitions count, and every later plain line of that
 * sense is dropped.
 */
#include "core/content/dictionary_article.h"

#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "12. rest" -> true with rest; the number must start the line.
bool numberedLine(std::string_view line, std::string_view& rest) {
    size_t i = 0;
    while (i < line.size() && isDigit(line[i])) ++i;
    // The check on i + 1 guarantees a character exists at i before it is tested for '.', so "12"
    // and ".x" are both rejected.
    if (i == 0 || i + 1 > line.size() || line[i] != '.') return false;
    rest = line.substr(i + 1);
    return true;
}

// A line holding only " 3." continues the previous sense's definitions.
bool continuationLine(std::string_view line) {
    const std::string t = Trim(line);
    // At least one digit before the dot is required, because the size must be two or more.
    if (t.size() < 2 || t.back() != '.') return false;
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (!isDigit(t[i])) return false;
    return true;
}

// Removes a trailing " 2." left where the source merged several definitions
// into one translation line.
std::string stripTrailingNumber(std::string_view text) {
    // For "lucky 2." the scan stops at the space before "2", so "lucky" is returned. "2." alone
    // becomes empty, and "v2." stays whole because no space comes before its digits.
    std::string t = Trim(text);
    if (t.empty() || t.back() != '.') return t;
    size_t i = t.size() - 1;
    size_t digits = 0;
    while (i > 0 && isDigit(t[i - 1])) {
        --i;
        ++digits;
    }
    if (digits == 0) return t;
    if (i == 0) return "";
    if (t[i - 1] != ' ') return t;
    return Trim(std::string_view(t).substr(0, i - 1));
}

std::vector<std::string> splitTranslations(std::string_view line) {
    std::vector<std::string> out;
    // The trailing number is removed before splitting, so it never stays attached to the last
    // translation.
    for (const std::string& part : Split(stripTrailingNumber(line), ", ")) {
        std::string t = Trim(part);
        if (!t.empty()) out.push_back(std::move(t));
    }
    return out;
}

void parseHeader(std::string_view line, DictionaryArticle& article) {
    // The headword ends at whichever of " /" or " <" comes first; with neither, the whole trimmed
    // line is the headword.
    size_t cut = line.find(" /");
    const size_t angle = line.find(" <");
    if (cut == std::string_view::npos || (angle != std::string_view::npos && angle < cut)) cut = angle;
    if (cut == std::string_view::npos) {
        article.headword = Trim(line);
        return;
    }
    article.headword = Trim(line.substr(0, cut));
    size_t i = cut;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
        } else if (line.compare(i, 2, "//") == 0) {
            const size_t end = line.find("//", i + 2);
            // An unclosed marker ends the scan, and whatever was collected so far is kept.
            if (end == std::string_view::npos) return;
            article.broadIpa.push_back(Trim(line.substr(i + 2, end - i - 2)));
            i = end + 2;
        } else if (line[i] == '/') {
            const size_t end = line.find('/', i + 1);
            if (end == std::string_view::npos) return;
            const std::string ipa = Trim(line.substr(i + 1, end - i - 1));
            // Forms opening with '[' are narrow transcriptions and are left out; empty ones are
            // dropped too.
            if (!ipa.empty() && ipa.front() != '[') article.broadIpa.push_back(ipa);
            i = end + 1;
        } else if (line[i] == '<') {
            const size_t end = line.find('>', i + 1);
            if (end == std::string_view::npos) return;
            // If several <…> groups appear, the last one wins.
            article.partOfSpeech = std::string(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            ++i;
        }
    }
}

}  // namespace

DictionaryArticle ParseDictionaryArticle(std::string_view text) {
    DictionaryArticle article;
    std::vector<std::string> lines = Split(text, "\n");
    for (auto& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    if (lines.empty()) return article;
    parseHeader(lines[0], article);

    bool numbered = false;
    bool expectDefinition = false;
    bool inContinuation = false;
    for (size_t k = 1; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        // An unnumbered article's first body line is its translation line even
        // when it is blank (the source had no translation for that sense).
        if (k == 1 && article.senses.empty() && Trim(line).empty()) {
            std::string_view ignored;
            if (k + 1 < lines.size() && !numberedLine(lines[k + 1], ignored) && !Trim(lines[k + 1]).empty()) {
                article.senses.push_back(ArticleSense{{}, {}});
                expectDefinition = true;
            }
            continue;
        }
        if (Trim(line).empty()) continue;
        std::string_view rest;
        // A numbered line opens a sense only in a numbered article or before any sense exists;
        // after an unnumbered sense it is handled by the branches below.
        if (numberedLine(line, rest) && (numbered || article.senses.empty())) {
            numbered = true;
            article.senses.push_back(ArticleSense{splitTranslations(rest), {}});
            expectDefinition = true;
            // A new number clears the continuation state, so the new sense can take its own
            // definition again.
            inContinuation = false;
            continue;
        }
        if (continuationLine(line)) {
            // With no sense to count against, the line is skipped, but it still blocks a later
            // definition.
            if (!article.senses.empty()) ++article.senses.back().definitions;
            inContinuation = true;
            expectDefinition = false;
            continue;
        }
        if (article.senses.empty()) {
            // Unnumbered single sense: translations first, then the definition.
            article.senses.push_back(ArticleSense{splitTranslations(line), {}});
            expectDefinition = true;
            continue;
        }
        // Only the first plain line after the translations is stored; for "contented, joyous"
        // following "1. 幸せ, 幸福, 嬉しい", that line becomes sense 1's definition, and any further
        // lines are ignored.
        if (expectDefinition && !inContinuation) {
            article.senses.back().definition = Trim(line);
            expectDefinition = false;
        }
    }
    return article;
}

}  // namespace veltara::content
