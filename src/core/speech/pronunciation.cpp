/*
 * Builds the 127-glyph table of the pronunciation notation, looks tokens up in it, and splits and
 * lays out a notation line. buildTable fills a vector indexed by glyph number; GlyphTable builds
 * it once and keeps it in a static, and GlyphOfToken builds a token-to-number map from that table
 * on its first call. LayoutPronunciation walks the text with NextPronunciationToken and looks up
 * each token. It takes each width from the caller's glyphWidth, places glyphs left to right and
 * records the last word boundary, so the caller can black out the overhang once the line passes
 * kPronunciationLimit.
 */
#include "core/speech/pronunciation.h"

#include <map>

namespace veltara {
namespace {

using M = GlyphMark;
using S = GlyphShape;

// Entries are placed by their explicit glyph number, not by call order. Every number from 0 to 126
// receives exactly one set call, so no entry is left with a null token.
std::vector<GlyphInfo> buildTable() {
    std::vector<GlyphInfo> t(kGlyphCount);
    auto set = [&t](int n, const char* token, const char* text, M mark, S shape,
                    const char* meaning, const char* second = "") {
        // The number is stored in the entry as well, so t[n].number == n, and GlyphOfToken can map
        // tokens straight to table indices. Every pointer stored here must outlive the table:
        // string literals do, and composed tokens come from keep.
        t[size_t(n)] = GlyphInfo{n, token, text, second, mark, shape, meaning};
    };
    // Punctuation.
    set(0, "[k1]", "!", M::None, S::Plain, "感嘆符");
    set(1, "[k2]", "&", M::None, S::Plain, "アンパサンド");
    set(2, "[k3]", "(", M::None, S::Plain, "左かっこ");
    set(3, "[k4]", ")", M::None, S::Plain, "右かっこ");
    set(4, "[k5]", ",", M::None, S::Plain, "コンマ");
    set(5, "[k6]", "'", M::None, S::Plain, "アポストロフィ");
    set(6, "[k7]", "-", M::None, S::Plain, "ハイフン");
    set(99, "[k7!]", "-", M::Acute, S::Plain, "第1強勢のある音節の区切り");
    set(98, "[k7!2]", "-", M::Grave, S::Plain, "第2強勢のある音節の区切り");
    set(7, "[k8]", ";", M::None, S::Plain, "セミコロン");
    set(8, "[k9]", "[", M::None, S::Plain, "左角かっこ");
    set(41, "[k10]", "]", M::None, S::Plain, "右角かっこ");
    set(42, "[k11]", "_", M::None, S::Plain, "アンダーライン");
    set(43, "[k12]", "`", M::None, S::Plain, "逆アクセント");
    set(57, "[k13]", "*", M::None, S::Plain, "アステリスク");
    set(60, "[k0]", ":", M::None, S::Plain, "長音記号");
    set(62, "[k15]", "\"", M::None, S::Plain, "引用符");
    set(81, "[k16]", ".", M::None, S::Plain, "ピリオド");
    set(83, "[k17]", "?", M::None, S::Plain, "疑問符");
    set(85, "[k18]", ">", M::None, S::Plain, "不等号");
    set(87, "[k19]", "/", M::None, S::Plain, "スラッシュ");
    // Vowels with their stressed forms: plain, acute (primary), grave (secondary).
    struct Vowel { const char* code; const char* symbol; int plain, acute, grave; const char* meaning; };
    // Each row yields three glyphs with tokens "[code]", "[code!]" and "[code!2]". For example,
    // {"ae", ..., 17, 15, 16} gives [ae] → 17, [ae!] → 15 with an acute mark, and [ae!2] → 16 with
    // a grave mark.
    const Vowel vowels[] = {
        {"A", "ɑ", 11, 9, 10, "アの口を大きく開けた「アー」"},
        {"A2", "ʌ", 14, 12, 13, "短く強い「ア」"},
        {"ae", "æ", 17, 15, 16, "アとエの中間の「ア」"},
        {"E", "ə", 21, 19, 20, "あいまい母音"},
        {"E2", "ɚ", 24, 22, 23, "舌を巻いたあいまい母音"},
        {"E3", "ɛ", 27, 25, 26, "口を開いた「エ」"},
        {"O", "ɔ", 32, 30, 31, "口を開いた「オ」"},
        {"oe", "œ", 35, 33, 34, "唇を丸めた「エ」"},
        {"U", "ʊ", 117, 115, 116, "短くゆるい「ウ」"},
    };
    // It is static because GlyphInfo holds raw const char* pointers that must outlive buildTable.
    // The reserve matters: a reallocation would move the short strings, whose characters live
    // inside the string object, and that would leave earlier c_str pointers dangling. The loop
    // keeps 27 strings, well under 200.
    static std::vector<std::string> tokens;  // keeps the composed token texts alive
    tokens.reserve(200);
    auto keep = [](std::string s) -> const char* {
        tokens.push_back(std::move(s));
        return tokens.back().c_str();
    };
    for (const auto& v : vowels) {
        const std::string c = v.code;
        set(v.plain, keep("[" + c + "]"), v.symbol, M::None, S::Plain, v.meaning);
        set(v.acute, keep("[" + c + "!]"), v.symbol, M::Acute, S::Plain, "第1強勢");
        set(v.grave, keep("[" + c + "!2]"), v.symbol, M::Grave, S::Plain, "第2強勢");
    }
    // Consonants and other single symbols.
    set(18, "[D]", "ð", M::None, S::Plain, "th の濁った音");
    set(28, "[I]", "ɪ", M::None, S::Plain, "短くゆるい「イ」");
    set(29, "[N]", "ŋ", M::None, S::Plain, "鼻に抜ける「ング」");
    set(36, "[S]", "ʃ", M::None, S::Plain, "「シュ」");
    set(37, "[T]", "θ", M::None, S::Plain, "th の澄んだ音");
    set(38, "[W]", "ɯ", M::None, S::Plain, "唇を丸めない「ウ」");
    set(39, "[X]", "χ", M::None, S::Plain, "のどの奥の「ハ」");
    set(40, "[Z]", "ʒ", M::None, S::Plain, "「ジュ」");
    set(118, "[dz]", "dʒ", M::None, S::Plain, "「ヂ」");
    set(119, "[ts]", "tʃ", M::None, S::Plain, "「チ」");
    // Letters and digits stand for themselves.
    static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                           "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                           "s", "t", "u", "v", "w", "x", "y", "z"};
    // letterGlyph[i] is the glyph number of the i-th letter of kLetters, so "a" → 56 and "z" → 96.
    const int letterGlyph[] = {56, 58, 59, 61, 65, 66, 67, 68, 71, 72, 73, 74, 75,
                               76, 79, 80, 82, 84, 86, 88, 91, 92, 93, 94, 95, 96};
    for (int i = 0; i < 26; ++i)
        set(letterGlyph[i], kLetters[i], kLetters[i], M::None, S::Plain, "文字どおり");
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Digits take the consecutive numbers 44 to 53, with "0" at 44.
    for (int i = 0; i < 10; ++i) set(44 + i, kDigits[i], kDigits[i], M::None, S::Plain, "数字");
    // Accented plain vowels.
    set(54, "[a!]", "a", M::Acute, S::Plain, "第1強勢");
    set(55, "[a!2]", "a", M::Grave, S::Plain, "第2強勢");
    set(63, "[e!]", "e", M::Acute, S::Plain, "第1強勢");
    set(64, "[e!2]", "e", M::Grave, S::Plain, "第2強勢");
    set(69, "[i!]", "i", M::Acute, S::Plain, "第1強勢");
    set(70, "[i!2]", "i", M::Grave, S::Plain, "第2強勢");
    set(77, "[o!]", "o", M::Acute, S::Plain, "第1強勢");
    set(78, "[o!2]", "o", M::Grave, S::Plain, "第2強勢");
    set(89, "[u!]", "u", M::Acute, S::Plain, "第1強勢");
    set(90, "[u!2]", "u", M::Grave, S::Plain, "第2強勢");
    set(97, " ", " ", M::None, S::Blank, "区切り");
    // Alternatives stacked one over the other.
    set(100, "[E_I]", "ɪ", M::None, S::Stacked, "ɪ または ə", "ə");
    set(108, "[O_A]", "ɔ", M::None, S::Stacked, "ɔ または ɑ", "ɑ");
    set(109, "[O_A!]", "ɔ", M::Acute, S::Stacked, "ɔ または ɑ（第1強勢）", "ɑ");
    set(110, "[O_A!2]", "ɔ", M::Grave, S::Stacked, "ɔ または ɑ（第2強勢）", "ɑ");
    set(113, "[s_z]", "s", M::None, S::Stacked, "s または z", "z");
    set(114, "[Es]", "ə", M::None, S::Raised, "弱く添える ə");
    // Optional sounds.
    set(101, "[E()]", "ə", M::None, S::Parenthesised, "発音しないこともある ə");
    set(102, "[k0()]", ":", M::None, S::Parenthesised, "伸ばさないこともある");
    set(111, "[j()]", "j", M::None, S::Parenthesised, "発音しないこともある j");
    set(112, "[t()]", "t", M::None, S::Parenthesised, "発音しないこともある t");
    set(126, "[h()]", "h", M::None, S::Parenthesised, "発音しないこともある h");
    set(124, "[A_k0]", "ɑ", M::None, S::WithLength, "ɑ（伸ばすこともある）");
    set(120, "[A!_k0]", "ɑ", M::Acute, S::WithLength, "ɑ（第1強勢・伸ばすこともある）");
    set(121, "[A!2_k0]", "ɑ", M::Grave, S::WithLength, "ɑ（第2強勢・伸ばすこともある）");
    set(125, "[O_A_k0]", "ɔ", M::None, S::WithLength, "ɔ/ɑ（伸ばすこともある）", "ɑ");
    set(122, "[O_A!_k0]", "ɔ", M::Acute, S::WithLength, "ɔ/ɑ（第1強勢・伸ばすこともある）", "ɑ");
    set(123, "[O_A!2_k0]", "ɔ", M::Grave, S::WithLength, "ɔ/ɑ（第2強勢・伸ばすこともある）", "ɑ");
    // Word-class marks.
    set(103, "[k[a]]", "a", M::None, S::Boxed, "形容詞");
    set(104, "[k[n]]", "n", M::None, S::Boxed, "名詞");
    set(105, "[k[p]]", "p", M::None, S::Boxed, "前置詞");
    set(106, "[k[v]]", "v", M::None, S::Boxed, "動詞");
    set(107, "[k[adv]]", "adv", M::None, S::Boxed, "副詞");
    return t;
}

}  // namespace

const std::vector<GlyphInfo>& GlyphTable() {
    static const std::vector<GlyphInfo> table = buildTable();
    return table;
}

std::optional<int> GlyphOfToken(const std::string& token) {
    // The lookup is exact and case-sensitive. For example, "[A!]" is the acute ɑ (9), while "[a!]"
    // is the acute a (54). If two entries shared a token, emplace would keep the lower number.
    static const std::map<std::string, int> index = [] {
        std::map<std::string, int> m;
        for (const auto& g : GlyphTable())
            if (g.token) m.emplace(g.token, g.number);
        return m;
    }();
    const auto it = index.find(token);
    if (it == index.end()) return std::nullopt;
    return it->second;
}

std::string NextPronunciationToken(const std::string& text, size_t pos) {
    if (pos >= text.size()) return {};
    // Example: in "[k[a]]x", the ']' at index 4 is followed by another ']' and is skipped. The one
    // at index 5 ends the token, giving "[k[a]]".
    if (text[pos] == '[') {
        for (size_t j = pos + 1; j < text.size(); ++j)
            if (text[j] == ']' && (j + 1 >= text.size() || text[j + 1] != ']'))
                return text.substr(pos, j - pos + 1);
        // No closing bracket: the rest is one (unknown) token.
        return text.substr(pos);
    }
    // The lead byte gives the UTF-8 length. Bytes below 0xC0, which are ASCII or stray
    // continuation bytes, count as one. A sequence cut short by the end of the text returns just
    // what remains.
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    size_t n = 1;
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    return text.substr(pos, std::min(n, text.size() - pos));
}

// Each glyph sits at x + offset, and offset then grows by its width plus kGlyphSpacing. For
// example, with x = 10 and widths 8 and 12, the glyphs land at 10 and 20, and offset ends at 24.
// Empty text gives an empty, uncut layout.
PronunciationLayout LayoutPronunciation(const std::string& text, int x,
                                        const std::function<int(int)>& glyphWidth) {
    PronunciationLayout out;
    int offset = 0;
    // This is -2, a value neither a glyph nor an unknown token has, so the first token never
    // counts as following a comma.
    int previous = kUnknownGlyph - 1;  // none yet
    size_t pos = 0;
    while (pos < text.size()) {
        const std::string token = NextPronunciationToken(text, pos);
        const auto glyph = GlyphOfToken(token);
        const int number = glyph ? *glyph : kUnknownGlyph;
        // An unknown token is still placed, with glyph number -1 and the width glyphWidth gives
        // for -1.
        if (!glyph) out.unknownTokens.push_back(token);
        // A comma, or a space not right after a comma, is a word boundary.
        if (number == kCommaGlyph || (number == kSpaceGlyph && previous != kCommaGlyph))
            out.cutColumn = x + offset;
        // cutColumn is overwritten at each boundary, so it holds the left edge of the last comma
        // or space placed so far.
        const int width = glyphWidth(number);
        out.glyphs.push_back(PlacedGlyph{number, token, x + offset, width});
        offset += width + kGlyphSpacing;
        previous = number;
        // The test runs after placing, so the glyph that crosses the limit stays in glyphs. For
        // example, offset 650 plus width 12 plus 2 gives 664 > 660, and the line is cut.
        if (offset > kPronunciationLimit) {
            out.cut = true;
            break;
        }
        pos += token.size();
    }
    return out;
}

}  // namespace veltara
