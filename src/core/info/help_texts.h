#pragma once
// The pages of the help window: key operation, the typing rules for accented
// letters and for phrases, questions and answers about levels and stages, and
// a page about the vocabulary of each kind of learning file.
//
// Every number a page states is taken from the rules it describes (the
// scheduling constants, the accent folding table, the file's own counts), so
// the help says what the program does.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltara {

enum class HelpTopic { JukugoTyping, TokushuTyping, Operation, FAQ, Words };

struct HelpTopicInfo {
    HelpTopic topic;
    const char* key;    // what the caller writes into the title label
    const char* title;  // what the window shows instead
};
// In the order the window compares the keys.
const std::array<HelpTopicInfo, 5>& HelpTopics();
// The first topic whose key the label text equals.
std::optional<HelpTopicInfo> HelpTopicForKey(std::string_view key);

// The "Words" page for the question kind of a learning file: "TT", "TJ" (also
// for "DJ"), "DT" or "IT"; empty for any other kind (the user's own files).
std::string WordsPageFor(std::string_view code);

std::string OperationHelpText();
std::string TokushuTypingHelpText();
std::string JukugoTypingHelpText();
std::string FaqHelpText();

// What the "Words" page of the open file says about its size.
struct WordsFacts {
    int learningWords = 0;  // the words asked (TangoTotal)
    int allEntries = 0;     // with the reference-only entries (DBTangoTotal)
};
// Empty for a page name WordsPageFor does not give.
std::string WordsHelpText(std::string_view page, const WordsFacts& facts);

// One example of the phrase typing rules: the stored word, what the learner
// sees and what may be typed. The page is written from this table.
struct PhraseTypingExample {
    const char* stored;
    const char* typed;
};
struct PhraseTypingRule {
    const char* heading;  // after "▼"
    std::vector<PhraseTypingExample> examples;
};
const std::vector<PhraseTypingRule>& PhraseTypingRules();

// The rows of the accented-letter page: the letters and their replacement.
struct AccentRow {
    std::vector<std::string> letters;
    std::string replacement;
};
std::vector<AccentRow> AccentRows();

}  // namespace veltara
