#pragma once
// Reads the etymologies of GCIDE, the GNU Collaborative International
// Dictionary of English (Debian "dict-gcide", a dictd dictionary built from
// Webster's 1913 and its successors). An article opens like
//
//   Transport \Trans*port"\, v. t. [imp. & p. p. {Transported}; ...] [F.
//      transporter, L. transportare; trans across + portare to carry. See
//      {Port} bearing, demeanor.]
//
// and its etymology bracket names the older forms (newest first, each with the
// abbreviation of its language), the pieces a form was made of ("trans across
// + portare to carry"), the English word it was made from ("[From {Happy}.]")
// and related articles ("See {Port}").
#include <string>
#include <string_view>
#include <vector>

namespace veltara::content {

struct GcideArticle {
    std::string headword;   // the article's first headword, as written ("Transport")
    std::string pos;        // part of speech as abbreviated ("n.", "v. t.", "a."); empty when none
    std::string etymology;  // the etymology bracket's text, markup undone; empty when none
    std::string body;       // the definitions' text (for telling homographs apart)
};

// The head of one article. Brackets of inflections ("[imp. & p. p. ...]",
// "[pl. ...]") are not the etymology.
GcideArticle ParseGcideArticle(std::string_view article);

// GCIDE's character markup made plain: ['e] -> é, [=a] -> ā, [ae] -> æ,
// [,c] -> ç; line breaks and runs of spaces become one space.
std::string UndoGcideMarkup(std::string_view text);

// One older form: the language abbreviation as GCIDE writes it ("L.", "OF.",
// "AS."), the form and its English gloss ("to carry"; often empty).
struct EtymologyForm {
    std::string tag;
    std::string form;
    std::string gloss;
};

// One piece of a formula "a + b": its language abbreviation (empty when the
// piece names none), the form (a leading or trailing hyphen kept for English
// affixes: "un-", "-ness") and its gloss. english marks a piece written as an
// English word or affix ("Pref. un-", "{Happy}").
struct FormulaPart {
    std::string tag;
    std::string form;
    std::string gloss;
    bool english = false;
};

struct GcideEtymology {
    // The forms of the first clause, newest first: F. transporter, then
    // L. transportare. A participle ("praedictus, p. p. of praedicere") is
    // replaced by the verb it belongs to.
    std::vector<EtymologyForm> chain;
    // The form a chain form comes from in its own language ("dictio, fr.
    // dicere"): the head of its family. Empty form when none.
    EtymologyForm familyHead;
    // The first formula: trans across + portare to carry.
    std::vector<FormulaPart> formula;
    // English words the text says the word is made from: "[From {Happy}.]".
    std::vector<std::string> fromWords;
    // Articles named by "See {X}".
    std::vector<std::string> seeWords;
    // Nothing but comparisons ("[Cf. F. agrément.]") or an unknown origin.
    bool uncertain = false;
};

GcideEtymology ParseGcideEtymology(std::string_view etymology);

// Greek forms as GCIDE transliterates them (dh^mos, psychh`) in the usual
// Latin letters (dēmos, psychē); empty when the form has letters GCIDE lost
// ("?") or opens with a breathing mark whose sound the text does not tell.
std::string RomaniseGcideGreek(std::string_view form);

}  // namespace veltara::content
