/*
 * Picks the parakeet's reactions at random from fixed tables. It chooses a pose when a question
 * shows or the gauge is half full, an animation or spoken phrase after an answer, and a phrase at
 * quit. Every pick draws from the caller's Random, so the same generator state gives the same
 * choices. After an answer, animations are tried before phrases, and phrases come only for
 * language 1033. At quit, file 8 gets Italian phrases before the language is checked.
 */
#include "core/speech/character_behaviour.h"

namespace veltara {
namespace {

// Fires on exactly one of the n values, so it has a 1/n chance when below is uniform; with n of 2
// it is a coin flip.
bool chance(Random& random, int n) { return random.below(n) == 1; }

}  // namespace

const std::vector<std::string>& CharacterAnimationNames() {
    static const std::vector<std::string> names = {
        "Greet", "RestPose", "Alert", "Hearing_1", "Hearing_2", "Think",
        "Pleased", "Acknowledge", "Surprised", "GetAttentionContinued", "Sad",
        "Decline", "Uncertain", "DontRecognize", "StopListening", "Wave", "Hide"};
    return names;
}

// AnswerReaction indexes this list and the encouragement list with below(15), so each must keep at
// least 15 entries.
const std::vector<std::string>& PraisePhrases() {
    static const std::vector<std::string> p = {
        "Keep going!", "OK.", "Good!", "Way to go!", "That's it!", "Excellent!", "Wow!",
        "That's the ticket!", "Bingo!", "You're doing so well!", "Gooood.", "Nice going!",
        "I'm impressed!", "Right on!", "Good for you!"};
    return p;
}

const std::vector<std::string>& EncouragementPhrases() {
    static const std::vector<std::string> p = {
        "Come on!", "Take it easy!", "Don't worry.", "Cheer up!", "Oh my goodness!",
        "Hang in there!", "Pull yourself together!", "What's the matter?",
        "It's still too early to despair.", "My goodness! What happened?",
        "Oh dear, what can the matter be?", "What is it with you?",
        "You need a lot more training.", "You still need a lot of practice.",
        "You really let me down."};
    return p;
}

// An even split, but it tests for 0 directly rather than going through chance.
std::string QuestionPose(Random& random) { return random.below(2) == 0 ? "RestPose" : "Alert"; }

// Hearing_1 comes 1/4 of the time, Hearing_2 3/16 (3/4 × 1/4), and Think the remaining 9/16.
std::string HalfTimePose(Random& random) {
    if (chance(random, 4)) return "Hearing_1";
    if (chance(random, 4)) return "Hearing_2";
    return "Think";
}

CharacterReaction AnswerReaction(bool right, int language, Random& random) {
    struct Step { int n; const char* animation; };
    // Steps are tried in order and the first hit wins, so later entries are rarer than their own
    // 1/n: Acknowledge comes out 2/3 × 1/3 = 2/9 of the time.
    static const Step kRight[] = {{3, "Pleased"}, {3, "Acknowledge"}, {33, "Surprised"},
                                  {33, "GetAttentionContinued"}};
    static const Step kWrong[] = {{7, "Sad"}, {15, "Decline"}, {22, "Uncertain"},
                                  {22, "DontRecognize"}, {22, "StopListening"}};
    if (right) {
        for (const auto& s : kRight)
            if (chance(random, s.n)) return {s.animation, {}};
    } else {
        for (const auto& s : kWrong)
            if (chance(random, s.n)) return {s.animation, {}};
    }
    // Reached only when no animation fired; any other language then gets an empty reaction.
    if (language != 1033) return {};
    const auto& phrases = right ? PraisePhrases() : EncouragementPhrases();
    // The first draw limits the pick to the first 8 phrases, and the second draw to all 15.
    if (chance(random, 22)) return {{}, phrases[size_t(random.below(8))]};
    if (chance(random, 22)) return {{}, phrases[size_t(random.below(15))]};
    return {};
}

std::string FarewellPhrase(int fileNumber, int language, int hour, Random& random) {
    // Returns before the language check, so file 8 gets its Italian phrases whatever the language.
    if (fileNumber == 8) return chance(random, 2) ? "Ciao!" : "Arrivederci!";
    if (language != 1033) return {};
    // Covers hours 4 to 13 only; at hour 3 or 14 this test fails and the general list is used.
    if (hour > 3 && hour < 14 && chance(random, 3)) return "Have a good day!";
    if (hour > 20 && chance(random, 6)) return "Good night!";
    static const char* const kBye[] = {"Bye for now!", "Ciao!", "See you next time.", "Take care!",
                                       "Bye-bye!", "Talk to you soon.", "See you!",
                                       "Good job today!"};
    // Each phrase gets its own 1/9 draw in order; when all eight miss, nothing is said.
    for (const char* p : kBye)
        if (chance(random, 9)) return p;
    return {};
}

}  // namespace veltara
