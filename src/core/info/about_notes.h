#pragma once
// The notes window "Veltara について": an essay on the forgetting curve and how
// the three stages use it, twelve footnotes, and three diagrams of the
// forgetting curve drawn with the same geometry as the learning panel.
#include <array>
#include <string>

#include "core/study/learning_panel.h"

namespace veltara {

inline constexpr int kFootnoteCount = 12;

struct Footnote {
    std::string term;
    std::string explanation;
    // term + " ･･･ " + explanation, as the window shows it.
    std::string text() const { return term + " ･･･ " + explanation; }
};
const std::array<Footnote, kFootnoteCount>& Footnotes();

// The essay, with the footnote marks ※1 .. ※12 in it.
std::string NotesEssay();

enum class NotesDiagramKind { Stage1Good, Stage1Poor, Stage2 };
struct NotesDiagram {
    std::string caption;
    ForgettingCurveModel curve;  // as BuildForgettingCurve draws it for the example word
    int level = 0;               // the example word's level now
    int answers = 0;             // the entries of its history
};
// The example word behind each diagram runs through the real interval table.
NotesDiagram BuildNotesDiagram(NotesDiagramKind kind, const std::string& skin);

}  // namespace veltara
