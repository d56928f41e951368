#pragma once
// One article of a FreeDict/WikDict dictionary in its dictd text form:
//
//   happy //ˈhæpi// <adj>
//   1. 幸せ, 幸福, 嬉しい
//   contented, joyous
//   2. 幸運, 運のよい
//   fortunate, lucky
//
// The first line holds the headword, its transcriptions ("//…//" broad,
// "/[…]/" narrow, "/…/" generated) and the part of speech; each sense is a
// line of translations, optionally numbered, followed by its definition.
#include <string>
#include <string_view>
#include <vector>

namespace veltara::content {

struct ArticleSense {
    std::vector<std::string> translations;  // as written, trimmed, in order
    std::string definition;                 // the source-language definition line
    // How many definitions share these translations: the source merges the
    // definitions of one translation table (" 2.", " 3." lines), and a table
    // serving many definitions is a main sense of the word.
    int definitions = 1;
};

struct DictionaryArticle {
    std::string headword;
    std::vector<std::string> broadIpa;      // "//…//" and "/…/" forms, narrow ones left out
    std::string partOfSpeech;               // "n", "v", "adj", … or empty
    std::vector<ArticleSense> senses;
};

DictionaryArticle ParseDictionaryArticle(std::string_view text);

}  // namespace veltara::content
