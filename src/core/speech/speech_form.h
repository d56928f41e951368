#pragma once
// The form in which a word entry or phrase is handed to the voice: the
// headword markup is resolved as on screen, the "～" placeholder and the
// intransitive mark are dropped, and the capital letters A, B and C that stand
// for "something" in phrases are quoted, so the voice reads the letter instead
// of the article "a".
#include <string>

namespace veltara {

// The speech form of a text of the learning file with this code ("TT", "TJ",
// "U3", ...). Phrase files (TJ, DJ) also lose their first pair of brackets.
std::string SpeechForm(const std::string& text, const std::string& fileCode);

// The headword display form the speech form starts from: markup resolved, the
// homograph digit removed. A user file's words are taken as they are.
std::string SpeechDisplayWord(const std::string& word, bool userFile);

}  // namespace veltara
