#pragma once
// The parakeet's choices: which pose or phrase answers which moment. Each
// chance 1/n is an independent draw that fires when a uniform integer from
// 0 to n-1 equals 1.
#include <string>
#include <vector>

#include "core/platform/random.h"

namespace veltara {

// Every animation the parakeet knows.
const std::vector<std::string>& CharacterAnimationNames();
const std::vector<std::string>& PraisePhrases();
const std::vector<std::string>& EncouragementPhrases();

// What the parakeet does after a judged answer: one animation, or one phrase
// to speak, or nothing (both empty).
struct CharacterReaction {
    std::string animation;
    std::string phrase;
};

// "RestPose" or "Alert" when a question shows.
std::string QuestionPose(Random& random);
// "Hearing_1", "Hearing_2" or "Think" when the answer gauge is half way.
std::string HalfTimePose(Random& random);
// The reaction to a right or wrong answer; phrases only with US English
// (language 1033).
CharacterReaction AnswerReaction(bool right, int language, Random& random);
// The phrase spoken at quit (may be empty): fileNumber 8 is Italian; the
// English phrases need language 1033; hour is the local hour 0..23.
std::string FarewellPhrase(int fileNumber, int language, int hour, Random& random);

}  // namespace veltara
