#pragma once
// What each learning file is, in one table: every rule that depends on which
// file is open asks FileTraitsOf(code) instead of testing codes or slots.
#include <string_view>

namespace veltara {

// How the fields of a learning file's lines are read and its questions asked.
enum class QuestionKind {
    Word,         // TT, DT
    Phrase,       // TJ, DJ
    Italian,      // IT
    User,         // U1..U18
    Unsupported,  // maker codes without a layout yet
};

struct FileTraits {
    int slot = 0;  // catalogue slot, 0 for an unknown code
    QuestionKind kind = QuestionKind::Unsupported;
    bool userFile = false;    // one of the user's own word files (U1..U18)
    bool phraseFile = false;  // answers are phrases (TJ, DJ): own answer forms, norm 50, brackets not spoken
    int optionPanelWidth = 209;   // width of the three option panels in pixels
    int reactionDelayMs = 0;      // pause before the character reacts to an answer; 0: the file cannot be studied
    bool quoteBound = false;      // a typed word is looked up among the quotation list's count of words
    bool toeicEstimate = false;   // the statistics show a TOEIC estimate
    bool phraseRuleMenu = false;  // the typing-rule menu of phrases (TJ only; DJ has none)
    bool relatedByAffix = false;  // the related tree adds prefix, suffix, same-origin and quotation branches
    bool quietFarewell = false;   // the quit neither returns to the title screen nor waits for the last gesture
};

// The traits of a code ("TT", "U3", ...); an unknown code gets the row of
// slot 0 (nothing special, cannot be studied).
const FileTraits& FileTraitsOf(std::string_view code);
// The traits of a catalogue slot 1..49 (a slot without a code gets the
// unknown row, with its slot number).
FileTraits FileTraitsOfSlot(int slot);

inline bool IsPhraseFile(std::string_view code) { return FileTraitsOf(code).phraseFile; }

// The flag picture of a slot's language (shown beside its words in lists).
int FlagImageIndex(int slot);
// The learning-file number whose default voice speaks an entry with this flag
// picture (0: the current file's).
int FileOfFlagImage(int flagImage);

}  // namespace veltara
