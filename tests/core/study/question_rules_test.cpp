#include "core/study/question_rules.h"

#include <gtest/gtest.h>

#include "core/platform/random.h"
#include "core/study/learning_engine.h"

namespace veltara {
namespace {

// Draws 0 every time: the random pick then looks at word 1 first.
class FirstRandom final : public Random {
public:
    int below(int) override { return 0; }
};

LearningEngine EngineOf(std::vector<std::pair<int, int>> levelStage) {
    std::vector<WordState> states;
    for (auto [level, stage] : levelStage) {
        WordState s;
        s.level = level;
        s.stage = stage;
        states.push_back(s);
    }
    LearningEngine e;
    e.load(states, DayContext{45000, 45000});
    return e;
}

// A random question prefers a word past stage 1 (any word in a user file),
// falls back to any word that is not excluded, and finds none when all are.
TEST(RandomQuestion, Rows) {
    const struct {
        const char* rule;
        std::vector<std::pair<int, int>> words;
        bool userFile;
        int expected;
    } rows[] = {
        {"a stage-2 word before stage-1 ones", {{3, 1}, {7, 2}, {2, 1}}, false, 2},
        {"in a user file a stage-1 word will do", {{3, 1}, {7, 2}}, true, 1},
        {"excluded words are never asked", {{99, 1}, {8, 2}}, false, 2},
        {"only stage-1 words left: one of them", {{99, 1}, {3, 1}}, false, 2},
        {"every word excluded: none", {{99, 1}, {99, 1}}, false, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rule);
        FirstRandom random;
        const LearningEngine e = EngineOf(r.words);
        EXPECT_EQ(PickRandomQuestion(e, r.userFile, random), r.expected);
    }
}

}  // namespace
}  // namespace veltara
