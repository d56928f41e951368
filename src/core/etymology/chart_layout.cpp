/*
 * Lays out an etymology chart for one dictionary entry as a list of drawing operations (texts and
 * three-point connectors), clickable labels, messages and an origin language name. ChartBuilder
 * works in two passes over the same nodes: layoutNode recursively places the current entry and its
 * ancestors along two chains, giving each part an anchor and advancing a shared row counter R_.
 * Then draw walks those nodes in a fixed order and emits ops through put and connector, and origin
 * reads state left behind by drawing. The free functions measure text, format root forms and look
 * entries up by headword.
 */
#include "core/etymology/chart_layout.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/store/learning_file.h"  // StripHomographDigit

namespace veltara {

namespace {

// The current entry is generation 1, and a node at generation 4 lays out no further first parent,
// so each chain holds at most three ancestors.
constexpr int kMaxGeneration = 4;
constexpr int kLongGloss = 45;  // a gloss this long pushes what follows to the next row

// A chart position; set tells "not placed" apart from (0,0), and connector and the drawing steps
// skip or fall back on unset anchors.
struct Anchor {
    int x = 0, y = 0;
    bool set = false;
};

Anchor at(int x, int y) { return {x, y, true}; }
// moved always yields a set anchor, even when the anchor it starts from was never placed.
Anchor moved(const Anchor& a, int dx, int dy) { return {a.x + dx, a.y + dy, true}; }

// One node of the chart: the current entry (chain 0, generation 1) or an
// ancestor in chain 1 (first parents) or chain 2 (the second parent and its
// first parents), generations 2 to 4.
struct Node {
    int entry = 0;
    const TMainTable* e = nullptr;
    int chain = 0, generation = 1;
    Anchor base, prefixPart, aSpan, bSpan, stemPart, suffixPart;
    Anchor suffixLine, rootLine, headLine, root2Line, head2Line, prefixLine, noteLine;
    Anchor chainRoot2Line, chainRoot2Head;  // the current entry's second root drawn in a chain
    Anchor pairText;                        // "(A + B)" of an ancestor with two parents
    // True when the first parent's spelling is found at position 0 of the stem.
    bool aAtStemStart = false;
    // For layout type "3" with the first parent at the stem start, that parent is laid out and
    // drawn after the roots instead of before them.
    bool parentAfterRoots = false;
    bool hasRoot2Member = false, hasRootMember = false;
    Node* parent[2] = {nullptr, nullptr};  // laid out ancestors: first parent, second parent
};

// Decodes UTF-8 by the high bits of the lead byte, without checking continuation bytes. A stray or
// invalid lead byte becomes a code point of its own value. Example: bytes C3 A9 give len 2 and cp
// 0x03, then (0x03 << 6) | 0x29 = 0xE9.
std::u32string toU32(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string removeAll(std::string text, std::string_view what) {
    // Rescans from the start after each erase, so overlapping or regrown matches are removed too.
    for (size_t p; (p = text.find(what)) != std::string::npos;) text.erase(p, what.size());
    return text;
}

class ChartBuilder {
public:
    ChartBuilder(const EtymologyData& data, const ChartMetrics& metrics, ChartLayout& out)
        : data_(data), metrics_(metrics), out_(out) {}

    // The entry is recorded even when the slot has none, so an empty layout still names it. origin
    // must run after draw, because it reads headDrawn_, headLang_ and lastFound_, which drawing
    // sets.
    void build(int slot) {
        const TMainTable* e = data_.entry(slot);
        out_.entry = slot;
        if (!e) return;
        current_ = layoutNode(slot, 0, 1, 0, 0);
        draw();
        origin();
    }

private:
    // ------------------------------------------------------------ layout

    Node* nodeAt(int chain, int generation) {
        // Each chain and generation pair names one node (chain 0 only at generation 1, chains 1
        // and 2 at 2 to 4), so the first match is the only one.
        for (auto& n : nodes_)
            if (n.chain == chain && n.generation == generation) return &n;
        return nullptr;
    }
    bool hasPrefix(const Node* n) const { return n && !n->e->Prefix.empty(); }
    bool hasNote(const Node* n) const { return n && n->noteLine.set; }
    // Chain 1 counted from the current entry: node 1 is the entry itself.
    Node* chain1(int k) { return nodeAt(k == 1 ? 0 : 1, k); }

    // Places one node at (x0,y0), recursing into its ancestors, and advances R_, whose value times
    // kChartRowHeight gives the y of the next line. The step order is the vertical order on the
    // chart: word and suffix, the second-parent chain, the first parent (unless late), roots, a
    // late first parent, prefix, note, and the chain copy of the second root.
    Node* layoutNode(int slot, int chain, int generation, int x0, int y0) {
        nodes_.push_back(Node{});
        Node& n = nodes_.back();
        n.entry = slot;
        n.e = data_.entry(slot);
        n.chain = chain;
        n.generation = generation;
        n.base = at(x0, y0);
        const TMainTable& e = *n.e;
        const bool isCurrent = chain == 0;
        const bool lt3 = e.LayoutType == "3";

        const std::string word = StripHomographDigit(e.Headword);
        const std::u32string h = toU32(word);
        const std::u32string a = toU32(StripHomographDigit(e.Parents[0]));
        const std::u32string b = toU32(StripHomographDigit(e.Parents[1]));
        // Headword and parent lengths are in code points, and prefix and suffix lengths come from
        // CharCount, so multibyte headwords measure by character.
        const int H = static_cast<int>(h.size());
        const int P = CharCount(StripHomographDigit(e.Prefix));
        const int S = CharCount(StripHomographDigit(e.Suffix));
        const int A = static_cast<int>(a.size()), B = static_cast<int>(b.size());
        const bool hasA = !e.Parents[0].empty(), hasB = !e.Parents[1].empty();
        // The stem is the headword between prefix and suffix, clamped at zero. Example: H=11, P=2,
        // S=4 give stemLen 5, the characters at positions 2 to 6.
        const int stemLen = std::max(0, H - P - S);
        const std::u32string stem = h.substr(std::min<size_t>(static_cast<size_t>(P), h.size()),
                                             static_cast<size_t>(stemLen));
        const size_t aPos = hasA ? stem.find(a) : std::u32string::npos;
        const size_t bPos = hasB ? stem.find(b) : std::u32string::npos;
        n.aAtStemStart = aPos == 0;
        const bool aLater = aPos != std::u32string::npos && aPos > 0;

        const int cw = kChartCharWidth;
        const int wP = cw * P;
        int wA = 0, wB = 0;
        if (hasA) {
            // A first parent not spelled inside the stem takes what is left after prefix, suffix
            // and second parent. A lone parent with no affixes and no root spans the whole word.
            wA = aPos != std::u32string::npos ? cw * A : cw * (H - P - S - B);
            if (!hasB && P == 0 && S == 0 && e.RootForm.empty()) wA = cw * H;
        }
        if (hasB) wB = bPos != std::u32string::npos ? cw * B : cw * stemLen - wA;
        // wR is the stem width not covered by the parents. Example (not type "3"): stemLen 5 and a
        // found first parent of 3 characters with no second parent give wR = 2 character widths.
        const int wR = lt3 ? std::max(0, cw * (H - A - S) - 1) : cw * stemLen - wA - wB;

        if (P) n.prefixPart = at(x0, y0);
        // For type "3" with the parent later in the stem, its span goes after the prefix and the
        // remainder plus 3 px; otherwise it goes right after the prefix.
        if (hasA) n.aSpan = at(lt3 && aLater ? x0 + wP + wR + 3 : x0 + wP, y0);
        if (hasB) {
            const size_t inWord = h.find(b);
            // In a headword with a space, the second parent sits 7 px after the first. Otherwise
            // it sits at its character column in the whole word, or after prefix and first parent
            // when not found.
            if (word.find(' ') != std::string::npos) n.bSpan = at(x0 + wP + wA + 7, y0);
            else if (inWord != std::u32string::npos) n.bSpan = at(x0 + cw * static_cast<int>(inWord), y0);
            else n.bSpan = at(x0 + wP + wA, y0);
        }
        // A stem part exists only when some width is left. For type "3" it starts after a first
        // parent that begins the stem.
        if (wR != 0) n.stemPart = at(lt3 ? (n.aAtStemStart ? x0 + cw * A : x0) : x0 + wP, y0);
        if (S) n.suffixPart = at(x0 + wP + wA + wB + wR, y0);

        // The word line takes two rows, a suffix line three more, and no suffix one.
        R_ += 2;
        if (S) {
            n.suffixLine = moved(n.suffixPart, 28, 32);
            R_ += 3;
        } else {
            R_ += 1;
        }

        // Only the current entry lays out its second parent, as chain 2 and before the first
        // parent, so chain 2 takes the earlier rows. An ancestor with two parents only gets the
        // "(A + B)" text.
        if (hasB) {
            const int p2 = data_.FindEntryByHeadword(e.Parents[1]);
            if (isCurrent && p2 != 0) {
                n.parent[1] = layoutNode(p2, 2, generation + 1, n.bSpan.x + 35, kChartRowHeight * R_ - 8);
            } else if (!isCurrent) {
                // An ancestor's own two parents are written out beside it.
                n.pairText = moved(n.bSpan, 22, 22);
            }
        }
        const int p1 = hasA ? data_.FindEntryByHeadword(e.Parents[0]) : 0;
        const bool firstParentLate = lt3 && n.aAtStemStart;
        // Ancestors start 35 px right of the parent span, 8 px above the row R_ has reached. A
        // first parent of the current entry opens chain 1, while deeper ancestors stay in their
        // node's chain.
        auto layoutFirstParent = [&] {
            if (p1 == 0 || generation >= kMaxGeneration) return;
            // The node is looked up again by slot, chain and generation after the recursive calls
            // have added nodes.
            Node& self = *find(slot, chain, generation);
            Node* anc = layoutNode(p1, chain == 0 ? 1 : chain, generation + 1, self.aSpan.x + 35,
                                   kChartRowHeight * R_ - 8);
            find(slot, chain, generation)->parent[0] = anc;
        };
        if (!firstParentLate) layoutFirstParent();

        Node& m = *find(slot, chain, generation);
        const int x0p = x0 + wP;
        if (!e.RootForm.empty()) {
            if (lt3) {
                const Anchor stem = m.stemPart.set ? m.stemPart : m.base;
                const bool firstParentOfCurrent = chain == 1 && generation == 2;
                // For type "3" the root line goes 37 px right of the stem. The current entry's
                // first parent puts it six rows higher, and three extra rows are taken only when
                // the first parent does not start the stem.
                m.rootLine = at(stem.x + 37, y0 + kChartRowHeight * (firstParentOfCurrent ? R_ - 6 : R_));
                if (!m.aAtStemStart) R_ += 3;
            } else {
                // Close under the word, but never over the suffix line or over
                // the ancestors just laid out: those come first, the roots after.
                const bool parentAbove = m.parent[0] != nullptr;
                // Example: R_ = 5 with no first parent gives clear = 4 rows - 8 px. The line never
                // rises above 42 px under the word (47 without a suffix line).
                const int clear = kChartRowHeight * R_ - 8 - (parentAbove ? 0 : kChartRowHeight);
                m.rootLine = at(x0p + 37, std::max(y0 + (S ? 42 : 47), clear));
            }
            R_ += 4;
            m.hasRootMember = data_.IsFamilyMember(e.RootLang, e.RootForm);
            // Only a root that belongs to a family gets a head line (37 right, 47 down). Five rows
            // instead of four are taken at generation 3 or more when none of chain-1 nodes 1 to 3
            // has a prefix.
            if (m.hasRootMember) {
                m.headLine = moved(m.rootLine, 37, 47);
                const bool noPrefixes = !hasPrefix(chain1(1)) && !hasPrefix(chain1(2)) && !hasPrefix(chain1(3));
                R_ += (generation >= 3 && noPrefixes) ? 5 : 4;
            } else {
                R_ += 1;
            }
        }
        if (!e.Root2Form.empty()) {
            // The second root goes 52 px below the lowest of head line, root line, or a point
            // under the word. It keeps the first root's x when there is one.
            const Anchor above = m.headLine.set ? m.headLine : m.rootLine.set ? m.rootLine : moved(m.base, wP + 37, 47);
            m.root2Line = at(m.rootLine.set ? m.rootLine.x : above.x, above.y + 52);
            R_ += 3;
            m.hasRoot2Member = data_.IsFamilyMember(e.Root2Lang, e.Root2Form);
            if (m.hasRoot2Member) {
                m.head2Line = moved(m.root2Line, 30, 40);
                R_ += 3;
            } else if (isCurrent) {
                R_ += 1;
            }
        }
        if (firstParentLate) {
            m.parentAfterRoots = true;
            layoutFirstParent();
        }

        Node& k = *find(slot, chain, generation);
        if (generation == 4) R_ += 2;
        if (P) {
            // The prefix line starts two rows above R_ plus 8 px, and adjustPrefix then shifts it
            // and R_.
            k.prefixLine = at(k.prefixPart.x + 38, kChartRowHeight * (R_ - 2) + 8);
            R_ += 4;
            adjustPrefix(k);
        }
        if (!e.Note.empty()) {
            // One row is given back before the note, so the note takes two rows net before
            // adjustNote.
            R_ -= 1;
            const Anchor x = k.prefixPart.set ? k.prefixPart : k.aSpan.set ? k.aSpan : k.stemPart.set ? k.stemPart : k.base;
            k.noteLine = at(x.x, kChartRowHeight * R_);
            R_ += 3;
            adjustNote(k);
        }
        // For layout type "1" or "2", the current entry's second root is also placed in the chain,
        // under the stem of chain 1's (type "1") or chain 2's (type "2") generation-2 node, 12 px
        // lower when that node has a head line. draw then skips the ordinary second root line.
        if (isCurrent && (e.LayoutType == "1" || e.LayoutType == "2") && !e.Root2Form.empty()) {
            const Node* first = nodeAt(e.LayoutType == "1" ? 1 : 2, 2);
            if (first) {
                const Anchor stem = first->stemPart.set ? first->stemPart : first->base;
                k.chainRoot2Line = at(stem.x, kChartRowHeight * R_ + (first->headLine.set ? 12 : 0));
                R_ += 3;
                if (k.hasRoot2Member) {
                    k.chainRoot2Head = moved(k.chainRoot2Line, 42, 52);
                    R_ += 4;
                }
            }
        }
        // The last row is given back, so the next node starts directly below.
        R_ -= 1;
        return find(slot, chain, generation);
    }

    Node* find(int slot, int chain, int generation) {
        for (auto& n : nodes_)
            if (n.entry == slot && n.chain == chain && n.generation == generation) return &n;
        return nullptr;
    }

    void adjustPrefix(Node& n) {
        const TMainTable& cur = *current_or(n).e;
        const bool isCurrent = n.chain == 0;
        if (hasNote(chain1(1)) || hasNote(chain1(2))) {
            n.prefixLine.y += 8;
        } else if (cur.RootForm.empty() && cur.Parents[0].empty()) {
            n.prefixLine.y += 25;
        } else if (isCurrent) {
            for (int g = 2; g <= 4; ++g)
                if (Node* a = chain1(g); a && a->stemPart.set) {
                    n.prefixLine.y += 22;
                    break;
                }
        }
        if ((n.chain == 1 || isCurrent) && !n.e->Root2Form.empty()) {
            n.prefixLine.y -= 40;
            R_ -= 2;
        }
        if (n.generation == 2) R_ += 1;
        if (n.generation == 3) R_ += 2;
        if (n.generation == 4) {
            const Node* first = n.chain == 2 ? nodeAt(2, 2) : &current_or(n);
            if (first && first->prefixPart.set) n.prefixLine.y += 25;
        }
    }

    // Example: a current entry of type "1" with a second parent and no second root: -20 and one
    // row less, then +50 and one row more, then -25, so net +5 px with R_ unchanged (plus 17 and a
    // row if chain-1 node 2 has a note).
    void adjustNote(Node& n) {
        const TMainTable& cur = *current_or(n).e;
        const bool isCurrent = n.chain == 0;
        const bool curHasB = !cur.Parents[1].empty();
        const bool hasRoot2 = !n.e->Root2Form.empty();
        if (n.chain == 2 && curHasB) n.noteLine.y -= 16;
        if (isCurrent && curHasB) {
            if (cur.LayoutType == "3") {
                n.noteLine.y += 25;
                R_ += 1;
            } else {
                n.noteLine.y -= 20;
                R_ -= 1;
            }
        }
        if (isCurrent && cur.LayoutType == "1") {
            n.noteLine.y += 50;
            R_ += 1;
        }
        if (cur.LayoutType == "2") {
            if (isCurrent) {
                n.noteLine.y += 50;
                R_ += 2;
            }
        } else if ((n.chain == 1 || isCurrent) && !hasRoot2) {
            n.noteLine.y -= curHasB ? 25 : 27;
        }
        if (n.generation == 3 && n.prefixPart.set) R_ += 2;
        if (hasRoot2) {
            n.noteLine.y -= 30;
            if (cur.Parents[0].empty()) R_ -= 2;
        }
        if (isCurrent && hasNote(chain1(2))) {
            n.noteLine.y += 17;
            R_ += 1;
        }
    }

    // The current entry's node (it exists from the first step of the layout on).
    Node& current_or(Node& n) {
        Node* c = nodeAt(0, 1);
        return c ? *c : n;
    }

    // ------------------------------------------------------------ drawing

    struct Pen {
        // put and the drawing steps move dx and dy while anchor stays fixed.
        Anchor anchor;
        int dx = 0, dy = 0;
    };

    int textWidth(std::string_view text, ChartFont font) const { return ChartTextWidth(metrics_, text, font); }

    // Draws a text at the pen and advances dx by its width plus two spaces.
    void put(Pen& pen, const std::string& text, ChartFont font, std::optional<ChartHotLabel> hot = std::nullopt,
             bool advance = true) {
        // A hot label is recorded only while fewer than kChartHotLabels exist. Its box is 10%
        // wider than the text and 16 high, and the op keeps its index. The advance measures the
        // text plus two spaces in the same font.
        ChartOp op;
        op.kind = ChartOp::Kind::Text;
        op.x = pen.anchor.x + pen.dx;
        op.y = pen.anchor.y + pen.dy;
        op.text = text;
        op.font = font;
        if (hot && static_cast<int>(out_.labels.size()) < kChartHotLabels) {
            hot->x = op.x;
            hot->y = op.y;
            hot->width = textWidth(text, font) * 11 / 10;
            hot->height = 16;
            hot->caption = text;
            op.hotLabel = static_cast<int>(out_.labels.size());
            out_.labels.push_back(*hot);
        }
        out_.ops.push_back(std::move(op));
        if (advance) pen.dx += textWidth(text + "  ", font);
    }

    void connector(const Anchor& from, const Anchor& to) {
        // An elbow down from 4 px right of and 15 px below the source, then across to 3 px left of
        // the target. Example: (10,20) to (60,80) gives (14,35), (14,87), (57,87).
        if (!from.set || !to.set) return;
        ChartOp op;
        op.kind = ChartOp::Kind::Connector;
        op.points[0][0] = from.x + 4;
        op.points[0][1] = from.y + 15;
        op.points[1][0] = from.x + 4;
        op.points[1][1] = to.y + 7;
        op.points[2][0] = to.x - 3;
        op.points[2][1] = to.y + 7;
        out_.ops.push_back(op);
    }

    static ChartHotLabel hot(HotLabelKind kind, int entry, RootPosition root = {}) {
        ChartHotLabel l;
        l.kind = kind;
        l.entry = entry;
        l.root = root;
        return l;
    }

    Anchor wordLine(const Node& n) const {
        if (n.prefixPart.set) return n.prefixPart;
        if (n.stemPart.set) return n.stemPart;
        if (n.aSpan.set) return n.aSpan;
        return n.base;
    }

    // The title starts at the prefix, otherwise at the parent span or stem. The gloss starts 1.2
    // times the non-bold size-14 headword width plus 10 px in (a 50 px word gives 70), replacing
    // the advance from put.
    void titleLine(const Node& n) {
        Anchor a;
        if (n.prefixPart.set) a = n.prefixPart;
        else if (n.chain != 0) a = n.aSpan.set ? n.aSpan : n.stemPart;
        else a = (n.e->LayoutType == "3" && n.aAtStemStart) ? n.aSpan : n.stemPart;
        if (!a.set) a = n.base;
        Pen pen{a};
        const std::string word = StripHomographDigit(n.e->Headword);
        put(pen, word, ChartFont::Word, hot(HotLabelKind::Title, n.entry));
        pen.dx = metrics_.width(word, false, 14) * 12 / 10 + 10;
        pen.dy = 1;
        std::string meanings;
        for (const auto& m : n.e->WordMeanings) {
            if (m.empty()) continue;
            if (!meanings.empty()) meanings += "、";
            meanings += m;
        }
        if (!meanings.empty()) put(pen, meanings, ChartFont::Gloss);
        if (n.pairText.set) {
            Pen pair{n.pairText};
            put(pair, "(" + StripHomographDigit(n.e->Parents[0]) + " + " + StripHomographDigit(n.e->Parents[1]) + ")",
                ChartFont::Pair);
        }
    }

    // An affix not found in the table shows its key. Suffix glosses containing "詞" or "過去" are not
    // shown.
    void affixLine(const Node& n, bool prefix) {
        const TMainTable& e = *n.e;
        const Anchor part = prefix ? n.prefixPart : n.suffixPart;
        const Anchor line = prefix ? n.prefixLine : n.suffixLine;
        if (!line.set) return;
        connector(part, line);
        const std::string key = prefix ? PrefixKey(e.Prefix) : SuffixKey(e.Suffix);
        int number = data_.FindAffix(key);
        const TAffixTable* affix = data_.affix(number);
        Pen pen{line};
        pen.dy = -1;
        put(pen, " " + FormatHomograph(affix ? affix->AffixForm : key) + " ", ChartFont::Word,
            hot(prefix ? HotLabelKind::Prefix : HotLabelKind::Suffix, n.entry));
        pen.dy = 1;
        const std::string& gloss = prefix ? e.PrefixGloss : e.SuffixGloss;
        const bool leaveOut = !prefix && (gloss.find("詞") != std::string::npos || gloss.find("過去") != std::string::npos);
        if (!leaveOut) put(pen, "”" + gloss + "” ", ChartFont::Gloss);
        if (!affix) return;
        // When the explanation itself names another affix, "= form" is drawn and that affix's
        // explanation is shown. The text is advanced without the two-space padding.
        if (const int same = data_.FindAffix(affix->AffixExplanation); same != 0 && same != number) {
            const std::string text = "= " + FormatHomograph(data_.affix(same)->AffixForm) + "　";
            put(pen, text, ChartFont::Gloss, std::nullopt, false);
            pen.dx += textWidth(text, ChartFont::Gloss);
            number = same;
            affix = data_.affix(same);
        }
        put(pen, affix->AffixExplanation, ChartFont::Gloss);
    }

    // A root line (first or second root) and its family-head line.
    void rootLine(const Node& n, bool second, const Anchor& from, const Anchor& line, const Anchor& headLine,
                  bool inChain) {
        // A gloss of "＝" means the root-parent gloss, for the first root and for a chain's second
        // root. A missing root key adds messages and no hot label, and leaves lastFound_ as it
        // was.
        if (!line.set) return;
        const TMainTable& e = *n.e;
        connector(from, line);
        const std::string& lang = second ? e.Root2Lang : e.RootLang;
        const std::string& form = second ? e.Root2Form : e.RootForm;
        const RootLookup found = data_.FindRootKey(lang, form);
        std::string gloss = second ? e.Root2Gloss : e.RootGloss;
        if ((!second || inChain) && gloss == "＝") gloss = e.RootParentGloss;
        Pen pen{line};
        if (!found.position) {
            if (found.databaseError) out_.messages.emplace_back(kDatabaseErrorMessage);
            out_.messages.emplace_back(kRootKeyMissingMessage);
            if (!gloss.empty()) put(pen, "（" + gloss + "）", ChartFont::Gloss);
            return;
        }
        lastFound_ = *found.position;
        const TTri& node = data_.node(*found.position);
        put(pen, (second ? "＆ " : "") + RootDisplayForm(node.Lang, node.Form, false), ChartFont::Word,
            hot(HotLabelKind::RootChild, n.entry, *found.position));
        const std::string nodeGloss = " " + node.Gloss;
        // A gloss of 45 characters or more does not advance the pen. What follows moves one row
        // down and 8 px right.
        put(pen, nodeGloss, ChartFont::Gloss, std::nullopt, CharCount(nodeGloss) < kLongGloss);
        if (CharCount(nodeGloss) >= kLongGloss) {
            pen.dx += 8;
            pen.dy += kChartRowHeight;
        }
        // A root without an English gloss draws no empty brackets.
        if (!gloss.empty()) put(pen, "（" + gloss + "）", ChartFont::Gloss);
        // A root that is itself the head of its family draws no head line.
        if (headLine.set && !found.position->isHead()) familyHeadLine(n, *found.position, line, headLine, !second);
    }

    // Records the head's language and that a head was drawn, which origin uses. The head is always
    // position (family, 0, 0).
    void familyHeadLine(const Node& n, const RootPosition& member, const Anchor& from, const Anchor& line, bool firstRoot) {
        connector(from, line);
        const RootPosition headPos{member.family, 0, 0};
        const TTri& head = data_.node(headPos);
        headLang_ = head.Lang;
        headDrawn_ = true;
        Pen pen{line};
        put(pen, RootDisplayForm(head.Lang, head.Form, true), ChartFont::Word,
            hot(HotLabelKind::RootParent, n.entry, headPos));
        const std::string gloss = " " + head.Gloss;
        if (!firstRoot) {
            put(pen, gloss, ChartFont::Gloss);
            return;
        }
        const bool shortGloss = CharCount(gloss) < kLongGloss;
        put(pen, gloss, ChartFont::Gloss, std::nullopt, shortGloss);
        if (shortGloss) {
            pen.dy -= 13;
        } else {
            pen.dx += 8;
            pen.dy += 3;
        }
        if (!n.e->RootParentGloss.empty()) {
            pen.dy += 13;
            put(pen, "（" + n.e->RootParentGloss + "）", ChartFont::Gloss);
        }
    }

    void noteLine(const Node& n) {
        if (!n.noteLine.set) return;
        Pen pen{n.noteLine};
        put(pen, "▽ " + removeAll(n.e->Note, "＠"), ChartFont::Note);
    }

    // Both roots connect from the stem, or from the word line when the node has no stem part.
    void drawRoots(const Node& n) {
        const Anchor stem = n.stemPart.set ? n.stemPart : wordLine(n);
        rootLine(n, false, stem, n.rootLine, n.headLine, false);
        rootLine(n, true, stem, n.root2Line, n.head2Line, false);
    }

    // An ancestor and everything above it.
    void drawAncestor(const Node& child, int which) {
        // Only the first parent is followed upward, because layoutNode sets parent[1] on the
        // current entry alone.
        const Node* a = child.parent[which];
        if (!a) return;
        connector(which == 0 ? child.aSpan : child.bSpan, wordLine(*a));
        titleLine(*a);
        affixLine(*a, false);
        if (!a->parentAfterRoots) drawAncestor(*a, 0);
        drawRoots(*a);
        if (a->parentAfterRoots) drawAncestor(*a, 0);
        affixLine(*a, true);
        noteLine(*a);
    }

    void chainRoot2(const Node& c, int chain) {
        if (!c.chainRoot2Line.set) return;
        rootLine(c, true, chain == 1 ? c.aSpan : c.bSpan, c.chainRoot2Line, c.chainRoot2Head, true);
    }

    // The order mirrors the layout: suffix, the second-parent chain, then first parent and roots
    // in the order parentAfterRoots sets, then prefix and note.
    void draw() {
        const Node& c = *current_;
        const std::string& lt = c.e->LayoutType;
        titleLine(c);
        affixLine(c, false);
        drawAncestor(c, 1);
        if (lt == "2") chainRoot2(c, 2);
        if (!c.parentAfterRoots) {
            drawAncestor(c, 0);
            if (lt == "1") chainRoot2(c, 1);
        }
        const Anchor stem = c.stemPart.set ? c.stemPart : wordLine(c);
        rootLine(c, false, stem, c.rootLine, c.headLine, false);
        if ((lt != "1" && lt != "2") || !c.chainRoot2Line.set) rootLine(c, true, stem, c.root2Line, c.head2Line, false);
        if (c.parentAfterRoots) {
            drawAncestor(c, 0);
            if (lt == "1") chainRoot2(c, 1);
        }
        affixLine(c, true);
        noteLine(c);
    }

    void origin() {
        const TMainTable& cur = *current_->e;
        // Only an entry without a second parent gets an origin. It is the language of the oldest
        // chain-1 node's second root, or else its first root. A drawn family head that is not "IE"
        // and a found root with nonzero family override it.
        if (!cur.Parents[1].empty()) return;
        const Node* oldest = current_;
        for (int g = 2; g <= kMaxGeneration; ++g)
            if (const Node* n = nodeAt(1, g)) oldest = n;
        std::string code = !oldest->e->Root2Lang.empty() ? oldest->e->Root2Lang : oldest->e->RootLang;
        if (headDrawn_ && headLang_ != "IE" && lastFound_.family != 0)
            code = data_.node({lastFound_.family, 0, 0}).Lang;
        out_.origin = LanguageName(code, cur.hasRoot());
    }

    const EtymologyData& data_;
    const ChartMetrics& metrics_;
    ChartLayout& out_;
    std::vector<Node> nodes_ = [] {
        std::vector<Node> v;
        v.reserve(16);  // at most 1 + 3 + 3 nodes: pointers into it stay valid
        return v;
    }();
    Node* current_ = nullptr;
    // Shared by every recursive layoutNode call and the adjust helpers; each node reads it as the
    // next free row and leaves it advanced.
    int R_ = 0;
    std::string headLang_;
    bool headDrawn_ = false;
    RootPosition lastFound_;
};

}  // namespace

std::string_view HotLabelKindName(HotLabelKind kind) {
    switch (kind) {
        case HotLabelKind::Title: return "title";
        case HotLabelKind::Prefix: return "prefix";
        case HotLabelKind::Suffix: return "suffix";
        case HotLabelKind::RootChild: return "root_child";
        case HotLabelKind::RootParent: return "root_parent";
    }
    // A value outside the enum yields an empty name.
    return "";
}

int ChartTextWidth(const ChartMetrics& metrics, std::string_view text, ChartFont font) {
    // Word and Pair text is bold at size 14, Gloss and Note regular at 13.
    const bool bold = font == ChartFont::Word || font == ChartFont::Pair;
    return metrics.width(text, bold, bold ? 14 : 13);
}

// Example for "E": "ab;cd" gives "<OE> ab  <ME>cd", ";cd" gives "<ME>cd", "ab;" gives "<OE> ab",
// and a form without ";" gives "<E> ab". Other languages keep the form, except that a GR family
// head drops its first ";".
std::string RootDisplayForm(std::string_view lang, std::string_view form, bool familyHeadLine) {
    std::string f(form);
    if (lang != "E") {
        if (lang == "GR" && familyHeadLine)
            if (const size_t p = f.find(';'); p != std::string::npos) f.erase(p, 1);
        return "<" + std::string(lang) + "> " + f;
    }
    const size_t p = f.find(';');
    if (p == std::string::npos) return "<E> " + f;
    if (p == 0) return "<ME>" + f.substr(1);
    const std::string after = f.substr(p + 1);
    std::string text = "<OE> " + f.substr(0, p) + (after.empty() ? "" : "  <ME>" + after);
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

ChartLayout LayoutChart(const EtymologyData& data, int entry, const ChartMetrics& metrics) {
    ChartLayout layout;
    ChartBuilder(data, metrics, layout).build(entry);
    return layout;
}

// Counts days inclusively: a start equal to today gives 1, three days ago gives 4, and an
// unparseable start gives 1.
int DaysSinceStart(std::string_view startDate, const Date& today) {
    const auto start = ParseDateText(startDate);
    if (!start) return 1;
    return static_cast<int>(DateToSerial(today) - DateToSerial(*start)) + 1;
}

int EntryOfWord(const EtymologyData& data, std::string_view word) { return data.FindEntryByHeadword(word); }

}  // namespace veltara
