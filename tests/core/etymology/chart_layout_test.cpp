/*
 * Checks LayoutChart, which turns one etymology entry into drawing operations (texts and L-shaped
 * connectors), clickable hot labels, an origin language name and error messages. Each test builds
 * a small data set with the EtymologyText builder, lays out one headword with fixed metrics, and
 * compares texts, pixel positions or labels worked out by hand. The helpers read the operation
 * list in drawing order: texts() keeps only the texts, findText() and indexOf() find one, and
 * chartOf() turns a headword into its slot before layout.
 */
#include "core/etymology/chart_layout.h"

#include <algorithm>

#include "etymology_fixture.h"

namespace veltara {
namespace {
using namespace veltara::testing;

// Bold texts 8 px a character, regular 6 (14 px regular: 7), so every width in
// a test can be worked out by hand.
class FixedMetrics final : public ChartMetrics {
public:
    int width(std::string_view text, bool bold, int pixelSize) const override {
        // Pixel size only matters for regular text: "transport" at 14 px regular is 7 * 9 = 63 px
        // wide, the number the suffix position checks below are built on.
        const int per = bold ? 8 : pixelSize == 14 ? 7 : 6;
        return per * CharCount(text);
    }
};

// Holds no state, so one shared instance serves every layout.
const FixedMetrics kMetrics;

// Pointers point into l.ops, so they stay valid only while the layout they came from is alive; the
// order is that of l.ops, which is the drawing order.
std::vector<const ChartOp*> texts(const ChartLayout& l) {
    std::vector<const ChartOp*> out;
    for (const auto& op : l.ops)
        if (op.kind == ChartOp::Kind::Text) out.push_back(&op);
    return out;
}

// Returns the first match only, or nullptr; callers that dereference the result rely on the text
// having been drawn.
const ChartOp* findText(const ChartLayout& l, std::string_view text) {
    for (const auto& op : l.ops)
        if (op.kind == ChartOp::Kind::Text && op.text == text) return &op;
    return nullptr;
}

// Index of a text among the operations, or -1.
int indexOf(const ChartLayout& l, std::string_view text) {
    // The index counts connectors too, so index - 1 reaches the operation drawn just before the
    // text.
    for (size_t i = 0; i < l.ops.size(); ++i)
        if (l.ops[i].kind == ChartOp::Kind::Text && l.ops[i].text == text) return static_cast<int>(i);
    return -1;
}

// An unknown headword gives slot 0, which lays out as an empty chart.
ChartLayout chartOf(const EtymologyData& data, const char* word) {
    return LayoutChart(data, data.FindEntryByHeadword(word), kMetrics);
}

// Flat root table, four fields per node: level, language, form, gloss. Level 1 starts a family and
// 2 adds a member, so this holds four families of a head and one member each; the E and GR forms
// exercise the ';' display rules.
const std::vector<std::string> kPortRoots = {
    "1", "L", "portare", "運ぶ",
    "2", "L", "portatus", "運ばれた",
    "1", "IE", "per", "進む",
    "2", "Gk", "poros", "通路",
    "1", "E", "a;b", "古い形",
    "2", "E", ";abc", "中英語の形",
    "1", "GR", "bak;ki", "背",
    "2", "GR", "bakki", "土手",
};

TEST(ChartLayoutTest, PrefixRootSuffixAndParentAreJoinedInDrawingOrder) {
    const EtymologyData data =
        EtymologyText{}
            .entry(1, {{kHeadword, "transportation"}, {kMeaning1, "輸送"}, {kMeaning3, "運送"},
                       {kParent1, "transport"}, {kPrefix, "trans"}, {kPrefixGloss, "越えて"},
                       {kRootLang, "L"}, {kRootForm, "portatus"}, {kRootParentGloss, "運ぶ"}, {kRootGloss, "＝"},
                       {kSuffix, "ation"}, {kSuffixGloss, "こと"}, {kNote, "＠運ぶ＠こと"}})
            .entry(1, {{kHeadword, "transport"}, {kMeaning1, "輸送する"}})
            .roots(kPortRoots)
            .affix("[trans-]", "越えて・横切って")
            .affix("-ation", "動作・結果")
            .load();
    // Connector and text positions below all come from this one layout.
    const ChartLayout l = chartOf(data, "transportation");
    const std::vector<std::string> order = {
        "transportation", "輸送、運送",                              // title and meanings
        " -ation ", "”こと” ", "動作・結果",                          // suffix line
        "transport", "輸送する",                                     // the parent's node
        "<L> portatus", " 運ばれた", "（運ぶ）",                       // root line ("＝" is the family gloss)
        "<L> portare", " 運ぶ", "（運ぶ）",                            // its family head
        " trans- ", "”越えて” ", "越えて・横切って",                     // prefix line
        "▽ 運ぶこと",                                               // note without its marks
    };
    std::vector<std::string> drawn;
    for (const ChartOp* t : texts(l)) drawn.push_back(t->text);
    // The whole sequence is compared, so an extra, missing or reordered text fails here.
    EXPECT_EQ(drawn, order);

    // Each explanation line hangs from its part by an L: down from the part,
    // then right to the line's first text (affix forms sit one pixel higher).
    for (const char* lineText : {" -ation ", "<L> portatus", " trans- ", "<L> portare"}) {
        const int at = indexOf(l, lineText);
        // Greater than 0 guarantees an operation before the text for the connector check.
        ASSERT_GT(at, 0) << lineText;
        const ChartOp& c = l.ops[static_cast<size_t>(at - 1)];
        ASSERT_EQ(c.kind, ChartOp::Kind::Connector) << lineText;
        const ChartOp& t = l.ops[static_cast<size_t>(at)];
        // Affix texts start with a space and are drawn one pixel higher, so 1 is added to bring
        // them back to their row; the elbow then sits 7 px below that row.
        const int lineY = t.y + (lineText[0] == ' ' ? 1 : 0);
        // First and second points share x (the vertical leg); the third ends 3 px left of the text
        // it points to.
        EXPECT_EQ(c.points[0][0], c.points[1][0]) << lineText;
        EXPECT_EQ(c.points[1][1], lineY + 7) << lineText;
        EXPECT_EQ(c.points[2][1], lineY + 7) << lineText;
        EXPECT_EQ(c.points[2][0], t.x - 3) << lineText;
        EXPECT_LT(c.points[0][1], c.points[1][1]) << lineText;
    }
    // Word-line parts: prefix "trans" (5 characters) at 0, suffix after
    // prefix + parent span (transport: 9 - 5 = 4? no: "port" is not the parent,
    // so the span is the stem less the suffix).
    const ChartOp& suffixConnector = l.ops[static_cast<size_t>(indexOf(l, " -ation ") - 1)];
    // 7 * 9 + 4 = 67: the width of "transport" in the regular 14 px title font, plus 4.
    EXPECT_EQ(suffixConnector.points[0][0], 7 * 9 + 4);  // suffix part at 7 * |transport|
    EXPECT_EQ(suffixConnector.points[0][1], 15);
    // 63 + 28 = 91: the suffix line text starts 28 px after the end of the stem.
    EXPECT_EQ(l.ops[static_cast<size_t>(indexOf(l, " -ation "))].x, 7 * 9 + 28);
    EXPECT_EQ(l.origin, "Latin");
    EXPECT_TRUE(l.messages.empty());

    // Hot labels sit exactly on their texts, in drawing order.
    const std::vector<std::pair<HotLabelKind, std::string>> hot = {
        {HotLabelKind::Title, "transportation"}, {HotLabelKind::Suffix, " -ation "},
        {HotLabelKind::Title, "transport"},      {HotLabelKind::RootChild, "<L> portatus"},
        {HotLabelKind::RootParent, "<L> portare"}, {HotLabelKind::Prefix, " trans- "},
    };
    // One label per highlighted text: two titles, both affix lines and both root lines.
    ASSERT_EQ(l.labels.size(), hot.size());
    for (size_t i = 0; i < hot.size(); ++i) {
        const ChartHotLabel& label = l.labels[i];
        EXPECT_EQ(label.kind, hot[i].first);
        EXPECT_EQ(label.caption, hot[i].second);
        const ChartOp* t = findText(l, hot[i].second);
        // hotLabel is the index into l.labels, so each text points back at its own label.
        EXPECT_EQ(t->hotLabel, static_cast<int>(i));
        EXPECT_EQ(label.x, t->x);
        EXPECT_EQ(label.y, t->y);
        EXPECT_EQ(label.height, 16);
        // Bold 8 px per character, widened by a tenth with integer division: " -ation " has 8
        // characters, 64 * 11 / 10 = 70.
        EXPECT_EQ(label.width, 8 * CharCount(hot[i].second) * 11 / 10);
    }
    // A title label of another node carries that entry's slot; root labels carry a tree position
    // instead.
    EXPECT_EQ(l.labels[2].entry, data.FindEntryByHeadword("transport"));
    // portatus is member 1 of family 1 and portare is that family's head (member 0).
    EXPECT_EQ(l.labels[3].root, (RootPosition{1, 1, 0}));
    EXPECT_EQ(l.labels[4].root, (RootPosition{1, 0, 0}));
}

TEST(ChartLayoutTest, TitleMeaningsStartAfterTheWordAtOnePointTwoItsWidth) {
    const EtymologyData data = EtymologyText{}
                                   .entry(1, {{kHeadword, "bank1"}, {kMeaning2, "土手"}, {kMeaning4, "堤"}})
                                   .load();
    const ChartLayout l = chartOf(data, "bank1");
    const auto t = texts(l);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->text, "bank");  // the homograph digit is not shown
    EXPECT_EQ(t[1]->text, "土手、堤");
    // "bank" is 7 * 4 = 28 px; 28 * 12 / 10 = 33 after integer division, plus 10 gives 43.
    EXPECT_EQ(t[1]->x - t[0]->x, 7 * 4 * 12 / 10 + 10);
    EXPECT_EQ(t[1]->y - t[0]->y, 1);
    EXPECT_EQ(t[1]->font, ChartFont::Gloss);
    EXPECT_EQ(t[0]->font, ChartFont::Word);
    EXPECT_EQ(l.origin, "");  // no root at all
}

// present lists each text as often as it must be drawn; absent texts must not be drawn at all.
struct LineCase {
    const char* what;
    std::map<int, std::string> fields;
    std::vector<std::string> present, absent;
};

// Every case becomes one entry named "word" over the same roots and affix table, so only the
// case's own fields differ.
TEST(ChartLayoutTest, ElementLineTexts) {
    const LineCase cases[] = {
        {"suffix gloss with 詞 left out, explanation kept",
         {{kSuffix, "ness"}, {kSuffixGloss, "名詞を作る"}},
         {" -ness ", "～であること"}, {"”名詞を作る” "}},
        {"suffix gloss with 過去 left out",
         {{kSuffix, "ed"}, {kSuffixGloss, "過去の"}},
         {" -ed ", "過去形"}, {"”過去の” "}},
        {"other suffix glosses are drawn",
         {{kSuffix, "able"}, {kSuffixGloss, "できる"}},
         {" -able ", "”できる” ", "～できる"}, {}},
        {"an affix equal to another shows that one",
         {{kSuffix, "ible"}, {kSuffixGloss, "できる"}},
         {" -ible ", "= -able　", "～できる"}, {"-able"}},
        {"prefix with a homograph digit", {{kPrefix, "ab1"}, {kPrefixGloss, "離れて"}, {kRootLang, "L"}, {kRootForm, "portare"}},
         {" ab-(1) ", "”離れて” ", "離れる"}, {}},
        {"prefix already with its hyphen", {{kPrefix, "ab-"}, {kRootLang, "L"}, {kRootForm, "portare"}},
         {" ab- ", "離れた"}, {" ab-- "}},
        {"prefix glosses keep 詞", {{kPrefix, "ab-"}, {kPrefixGloss, "動詞"}, {kRootLang, "L"}, {kRootForm, "portare"}},
         {"”動詞” "}, {}},
        {"old and middle English forms", {{kRootLang, "E"}, {kRootForm, ";abc"}, {kRootGloss, "形"}},
         {"<ME>abc", " 中英語の形", "（形）", "<OE> a  <ME>b"}, {"<E> ;abc"}},
        {"Germanic family head loses its ;", {{kRootLang, "GR"}, {kRootForm, "bakki"}},
         {"<GR> bakki", "<GR> bakki"}, {"<GR> bak;ki"}},
        {"second root", {{kRootLang, "L"}, {kRootForm, "portare"}, {kRoot2Lang, "IE"}, {kRoot2Form, "per"}, {kRoot2Gloss, "進む"}},
         {"<L> portare", "＆ <IE> per", "（進む）"}, {}},
        {"note marks removed", {{kNote, "＠a＠b＠"}}, {"▽ ab"}, {}},
    };
    for (const auto& c : cases) {
        // Copied so that the headword can be added without touching the const case.
        auto fields = c.fields;
        fields[kHeadword] = "word";
        // "-ible" is explained by another affix form, and "ab-1" and "ab-" differ only by a
        // homograph digit, so the cases can tell which explanation gets drawn.
        const EtymologyData data = EtymologyText{}
                                       .entry(1, fields)
                                       .roots(kPortRoots)
                                       .affix("-ness", "～であること")
                                       .affix("-ed", "過去形")
                                       .affix("-able", "～できる")
                                       .affix("-ible", "-able")
                                       .affix("ab-1", "離れる")
                                       .affix("ab-", "離れた")
                                       .load();
        const ChartLayout l = chartOf(data, "word");
        std::vector<std::string> drawn;
        for (const ChartOp* t : texts(l)) drawn.push_back(t->text);
        for (const auto& p : c.present) {
            // Counting instead of a contains check catches duplicates: "<GR> bakki" is listed
            // twice because the member line and its head line both show it.
            const auto n = std::count(drawn.begin(), drawn.end(), p);
            EXPECT_EQ(n, std::count(c.present.begin(), c.present.end(), p)) << c.what << ": " << p;
        }
        for (const auto& a : c.absent) EXPECT_EQ(std::count(drawn.begin(), drawn.end(), a), 0) << c.what << ": " << a;
    }
}

TEST(ChartLayoutTest, RootDisplayForms) {
    const struct { const char* lang; const char* form; bool head; const char* shown; } cases[] = {
        {"L", "portare", false, "<L> portare"},
        {"E", ";abc", false, "<ME>abc"},
        {"E", "a;b", false, "<OE> a  <ME>b"},
        {"E", "abc", false, "<E> abc"},
        {"E", "a;", false, "<OE> a"},
        {"E", "a;b ", false, "<OE> a  <ME>b"},
        {"GR", "bak;ki", true, "<GR> bakki"},
        {"GR", "bak;ki", false, "<GR> bak;ki"},
        {"L", "a;b", true, "<L> a;b"},
    };
    // Per the cases, E forms split at ';' into an old and a middle English part, a trailing space
    // or an empty part is dropped, and only a GR family head loses its ';'.
    for (const auto& c : cases) EXPECT_EQ(RootDisplayForm(c.lang, c.form, c.head), c.shown) << c.lang << " " << c.form;
}

TEST(ChartLayoutTest, ALongRootGlossPushesTheFamilyGlossToTheNextRow) {
    // The gloss is drawn as " " + gloss, so length 43 gives 44 characters and stays on its row,
    // while 44 gives 45 and wraps.
    for (int length : {43, 44, 45, 60}) {  // " " + gloss: 44 characters stay, 45 wrap
        const std::string gloss(static_cast<size_t>(length), 'g');
        const EtymologyData data = EtymologyText{}
                                       .entry(1, {{kHeadword, "word"}, {kRootLang, "L"}, {kRootForm, "x"}, {kRootGloss, "意味"}})
                                       .roots({"1", "L", "x", gloss})
                                       .load();
        const ChartLayout l = chartOf(data, "word");
        const ChartOp* g = findText(l, " " + gloss);
        const ChartOp* paren = findText(l, "（意味）");
        ASSERT_TRUE(g && paren) << length;
        if (length + 1 < 45) {
            EXPECT_EQ(paren->y, g->y) << length;
            // Same row: the bracketed gloss starts two regular characters after the gloss, e.g.
            // length 43 gives 6 * (43 + 1 + 2) = 276 px.
            EXPECT_EQ(paren->x, g->x + 6 * (length + 1 + 2)) << length;
        } else {
            // Wrapped: one 17 px row lower, indented 8 px from where the gloss starts.
            EXPECT_EQ(paren->y, g->y + 17) << length;
            EXPECT_EQ(paren->x, g->x + 8) << length;
        }
    }
}

// A root whose entry carries no gloss of its own shows no empty brackets, with
// or without the root in the tree.
TEST(ChartLayoutTest, AnEmptyRootGlossDrawsNoBrackets) {
    // "x" is in the root table and "missing" is not; neither entry has a root gloss of its own.
    for (const char* form : {"x", "missing"}) {
        const EtymologyData data = EtymologyText{}
                                       .entry(1, {{kHeadword, "word"}, {kRootLang, "L"}, {kRootForm, form}})
                                       .roots({"1", "L", "x", "運ぶ"})
                                       .load();
        const ChartLayout l = chartOf(data, "word");
        EXPECT_EQ(findText(l, "（）"), nullptr) << form;
        // The root form itself is only drawn when its key is found.
        EXPECT_EQ(findText(l, "<L> x") != nullptr, std::string(form) == "x") << form;
    }
}

TEST(ChartLayoutTest, AMissingRootKeyDrawsNoRootTreeText) {
    // The second table adds a second level marker after the first, which reports a database error
    // before the missing key.
    const struct { std::vector<std::string> roots; std::vector<std::string> messages; } cases[] = {
        {{"1", "L", "other", "g"}, {"語根キー未発見"}},
        {{"1", "1", "L", "other", "g"}, {"データベース・エラー", "語根キー未発見"}},
    };
    for (const auto& c : cases) {
        const EtymologyData data = EtymologyText{}
                                       .entry(1, {{kHeadword, "word"}, {kRootLang, "L"}, {kRootForm, "x"}, {kRootGloss, "意味"}})
                                       .roots(c.roots)
                                       .load();
        const ChartLayout l = chartOf(data, "word");
        EXPECT_EQ(l.messages, c.messages);
        EXPECT_EQ(findText(l, "<L> x"), nullptr);
        // The entry's own root gloss is still drawn in brackets even though the tree text is left
        // out.
        EXPECT_NE(findText(l, "（意味）"), nullptr);
        EXPECT_EQ(l.labels.size(), 1u);  // the title only
    }
}

// Four generations each add a title, prefix, suffix and root, 16 candidates, yet only the first
// twelve in drawing order get a label.
TEST(ChartLayoutTest, NoMoreThanTwelveHotLabels) {
    // Four generations, each with prefix, suffix and root: 4 x 4 highlighted texts.
    EtymologyText text;
    const char* words[] = {"w1", "w2", "w3", "w4"};
    // Each word's parent is the next one; w4 has none, so the chain ends after four generations.
    for (int g = 0; g < 4; ++g) {
        std::map<int, std::string> f{{kHeadword, std::string("ab") + words[g] + "ness"}, {kPrefix, "ab"}, {kSuffix, "ness"},
                                     {kRootLang, "L"}, {kRootForm, "portare"}};
        if (g < 3) f[kParent1] = std::string("ab") + words[g + 1] + "ness";
        text.entry(1, f);
    }
    const EtymologyData data = text.roots(kPortRoots).affix("ab-", "離れて").affix("-ness", "こと").load();
    const ChartLayout l = chartOf(data, "abw1ness");
    ASSERT_EQ(l.labels.size(), 12u);
    int hot = 0, plainWords = 0;
    for (const ChartOp* t : texts(l)) {
        if (t->hotLabel >= 0) {
            // Labels are numbered in drawing order without gaps.
            EXPECT_EQ(t->hotLabel, hot++);  // in drawing order
        } else if (t->font == ChartFont::Word) {
            EXPECT_EQ(hot, 12) << t->text;  // only texts after the twelfth stay plain
            ++plainWords;
        }
    }
    // The four Word-font texts after the twelfth label stay plain.
    EXPECT_EQ(plainWords, 4);
}

TEST(ChartLayoutTest, OriginLanguage) {
    const EtymologyData data =
        EtymologyText{}
            .entry(1, {{kHeadword, "latin"}, {kRootLang, "L"}, {kRootForm, "portare"}})
            .entry(1, {{kHeadword, "child"}, {kParent1, "middle"}})
            .entry(1, {{kHeadword, "middle"}, {kParent1, "greek"}, {kRootLang, "L"}, {kRootForm, "portare"}})
            .entry(1, {{kHeadword, "greek"}, {kRootLang, "Gk"}, {kRootForm, "poros"}})
            .entry(1, {{kHeadword, "both"}, {kParent1, "latin"}, {kParent2, "greek"}})
            .entry(1, {{kHeadword, "member"}, {kRootLang, "L"}, {kRootForm, "portatus"}})
            .entry(1, {{kHeadword, "iemember"}, {kRootLang, "Gk"}, {kRootForm, "poros"}, {kRoot2Lang, "L"}, {kRoot2Form, "portare"}})
            .entry(1, {{kHeadword, "odd"}, {kRootLang, "Zz"}, {kRootForm, "q"}})
            .entry(1, {{kHeadword, "plain"}})
            .entry(1, {{kHeadword, "second"}, {kRootLang, "L"}, {kRootForm, "portare"}, {kRoot2Lang, "Gk"}, {kRoot2Form, "poros"}})
            .roots(kPortRoots)
            .load();
    // A root in an unknown language gives the marker text instead of a name, while an entry
    // without any root gives an empty origin.
    const struct { const char* word; const char* origin; } cases[] = {
        {"latin", "Latin"},
        {"child", "Greek"},  // the oldest ancestor of the first chain
        {"both", ""},        // two parents: no single origin
        {"member", "Latin"}, // family head L
        {"iemember", "Latin"},  // the head drawn was IE: the oldest node's second root counts
        {"odd", "-unregistered string-"},
        {"plain", ""},
        {"second", "Greek"},
    };
    for (const auto& c : cases) EXPECT_EQ(chartOf(data, c.word).origin, c.origin) << c.word;
}

TEST(ChartLayoutTest, UnknownEntryGivesAnEmptyChart) {
    const EtymologyData data = EtymologyText{}.entry(1, {{kHeadword, "a"}}).load();
    // Slot 0, an unfilled slot, one beyond the highest slot and a negative slot all give nothing.
    for (int slot : {0, 2, 22001, -5}) {
        const ChartLayout l = LayoutChart(data, slot, kMetrics);
        EXPECT_TRUE(l.ops.empty());
        EXPECT_TRUE(l.labels.empty());
        EXPECT_EQ(l.origin, "");
    }
    EXPECT_EQ(EntryOfWord(data, "a"), 1);
    // Headword lookup is case sensitive; 0 stands for not found.
    EXPECT_EQ(EntryOfWord(data, "A"), 0);
}

}  // namespace
}  // namespace veltara
