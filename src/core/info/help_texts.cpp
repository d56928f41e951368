/*
 * Builds the texts of the help window. A fixed table maps topic keys to titles. Several texts are
 * generated from the rules they describe: the accent table from FoldAccents, the phrase examples
 * through DisplayWord, the FAQ figures from the scheduling constants, and the vocabulary page from
 * counts passed in as WordsFacts. These texts therefore change along with the answer judging and
 * the scheduling.
 */
#include "core/info/help_texts.h"

#include <algorithm>
#include <map>

#include "core/store/learning_file.h"
#include "core/study/answer_matching.h"
#include "core/study/scheduling.h"

namespace veltara {

// Built once and returned by reference. HelpTopicForKey searches it in this order.
const std::array<HelpTopicInfo, 5>& HelpTopics() {
    static const std::array<HelpTopicInfo, 5> kTopics = {{
        {HelpTopic::JukugoTyping, "JukugoTyping", "＋＋ 熟語版の入力規則 ＋＋"},
        {HelpTopic::TokushuTyping, "TokushuTyping", "＋＋ 記号付きの文字の入力規則 ＋＋"},
        {HelpTopic::Operation, "Operation", "＋＋ キー操作について ＋＋"},
        {HelpTopic::FAQ, "FAQ", "＋＋ FAQ ＋＋"},
        {HelpTopic::Words, "Words", "＋＋ 収録語彙について ＋＋"},
    }};
    return kTopics;
}

// Exact, case-sensitive match on the key. An unknown or empty key gives nullopt, and a match is
// returned as a copy.
std::optional<HelpTopicInfo> HelpTopicForKey(std::string_view key) {
    for (const HelpTopicInfo& t : HelpTopics())
        if (key == t.key) return t;
    return std::nullopt;
}

// TJ and DJ share the TJ page. Any other code gets an empty name, for which WordsHelpText also
// returns empty.
std::string WordsPageFor(std::string_view code) {
    if (code == "TT" || code == "DT" || code == "IT") return std::string(code);
    if (code == "TJ" || code == "DJ") return "TJ";
    return {};
}

std::string OperationHelpText() {
    return "学習画面では、次のキーが使えます。\n"
           "\n"
           "［1, 2, 3］\n"
           "　　選択肢を選んで解答します（テンキーの 1～3 も使えます）。\n"
           "　　［End］［↓］［PageDown］でも、それぞれ 1・2・3 を選べます。\n"
           "\n"
           "［Ctrl］\n"
           "　　解答の後で、いまの語の発音をもう一度聞きます。\n"
           "\n"
           "［Tab］\n"
           "　　下の欄のタブ（忘却曲線・関連語彙・語源チャート）を切り替えます。\n"
           "\n"
           "［Space］\n"
           "　　解答の後で、いまの語の語源チャートを表示します。\n"
           "\n"
           "［Delete］\n"
           "　　いまの語を「出題する／出題しない」に切り替えます。\n"
           "　　出題しない語は習熟レベルが消え、もう一度押すとレベル 0 から出題されます。\n"
           "\n"
           "［↑/↓］\n"
           "　　選択肢のない入力問題で、ヒントを一瞬だけ表示します。\n"
           "\n"
           "［Esc］\n"
           "　　確認の後、学習をすべて終了します（記録は保存されます）。\n"
           "\n"
           "※ 解答の後は、Enter キーに限らず、どのキーを押しても次の問題に進みます。\n"
           "　 指を動かさずに済むよう、ホームポジションの［F］や［J］がおすすめです。\n";
}

std::vector<AccentRow> AccentRows() {
    // The letters come from the folding the judging uses: every Latin-1
    // letter and the two ligatures outside it that fold to something else.
    std::vector<char32_t> candidates;
    // U+00C0..U+00FF is the upper half of Latin-1. Characters that FoldAccents leaves unchanged
    // are dropped below.
    for (char32_t c = 0xC0; c <= 0xFF; ++c) candidates.push_back(c);
    candidates.push_back(U'Œ');
    candidates.push_back(U'œ');
    // Keyed by the folded form, so each replacement gets one row, with its letters in code-point
    // order.
    std::map<std::string, AccentRow> rows;
    for (char32_t c : candidates) {
        const std::string letter = ToU8(std::u32string(1, c));
        const std::string folded = FoldAccents(letter);
        if (folded == letter) continue;
        AccentRow& row = rows[folded];
        row.replacement = folded;
        row.letters.push_back(letter);
    }
    std::vector<AccentRow> out;
    // The map's own order is plain byte order, which puts every capital before every small letter,
    // so the rows are sorted again.
    for (auto& [key, row] : rows) out.push_back(std::move(row));
    // a before A before ae before AE ...: by the lower-case replacement, small letters first.
    std::stable_sort(out.begin(), out.end(), [](const AccentRow& x, const AccentRow& y) {
        const std::string lx = LowerAZ(x.replacement), ly = LowerAZ(y.replacement);
        if (lx != ly) return lx < ly;
        return x.replacement > y.replacement;  // lower case sorts after upper case in ASCII
    });
    return out;
}

std::string TokushuTypingHelpText() {
    std::string text = "記号付きの文字は、以下のように置き換えて解答してください。\n\n";
    for (const AccentRow& row : AccentRows()) {
        text += "　　";
        // Letters that share a replacement go on one line, separated by commas.
        for (size_t i = 0; i < row.letters.size(); ++i) {
            if (i > 0) text += ", ";
            text += "[" + row.letters[i] + "]";
        }
        text += " ⇒ " + row.replacement + "\n";
    }
    text += "\n※ 記号付きの文字をそのまま入力しても正解になります。\n";
    return text;
}

const std::vector<PhraseTypingRule>& PhraseTypingRules() {
    // Each example pairs a stored phrase with an answer accepted for it. A stored phrase listed
    // twice shows two different accepted answers.
    static const std::vector<PhraseTypingRule> kRules = {
        {"［be］や［do］のような角括弧は、括弧だけを外して入力してください。",
         {{"keep [do]ing", "keep doing"}, {"[be] fond of", "be fond of"}}},
        {"「～」の部分は省いて入力してください。",
         {{"take @ leave", "take leave"}, {"make up @ mind", "make up mind"}}},
        {"アポストロフィ（'）は、入力してもしなくても正解になります。",
         {{"that's it", "thats it"}, {"that's it", "that's it"}, {"let's go", "lets go"}}},
        {"大文字は小文字で入力してもかまいません。", {{"Thank you", "thank you"}}},
        {"コンマの後の空白は、入力しなくてもかまいません。",
         {{"no, thanks", "no,thanks"}, {"no, thanks", "no, thanks"}}},
        {"丸括弧（ ）の部分は、入力してもしなくても正解になります。",
         {{"see you (later)", "see you"}, {"see you (later)", "see you later"}}},
        {"形がほとんど同じで意味も同じ熟語は、「/」で並べたどちらを入力しても正解になります。",
         {{"act on/upon", "act on"}, {"act on/upon", "act upon"}}},
    };
    return kRules;
}

std::string JukugoTypingHelpText() {
    std::string text = "熟語版の入力問題では、次の規則で解答してください。\n";
    for (const PhraseTypingRule& rule : PhraseTypingRules()) {
        text += "\n▼ " + std::string(rule.heading) + "\n";
        for (const PhraseTypingExample& e : rule.examples) {
            // The stored form goes through DisplayWord, so the user sees it the way the learning
            // screen shows phrases.
            text += "　　" + DisplayWord(e.stored, true) + "　⇒　" + e.typed + "\n";
        }
    }
    return text;
}

std::string FaqHelpText() {
    const auto n = [](int v) { return std::to_string(v); };
    std::string stage1Intervals, stage2Intervals, deadlines;
    // The stage 1 and stage 2 lists are joined with the Japanese comma, one number per level.
    for (int level = 1; level <= 5; ++level) {
        if (level > 1) stage1Intervals += "、";
        stage1Intervals += n(IntervalOf(level));
    }
    for (int level = 6; level <= kMaxLevel; ++level) {
        if (level > 6) stage2Intervals += "、";
        stage2Intervals += n(IntervalOf(level));
    }
    // Deadlines are listed separately only for levels 6–9. Higher levels are described with the
    // single figure DeadlineOf(kPassLevel).
    for (int level = 6; level <= 9; ++level) {
        if (level > 6) deadlines += "、";
        deadlines += n(DeadlineOf(level));
    }
    // The same stage 3 range as the notes essay: twice the intervals of kPassLevel and kMaxLevel.
    const std::string stage3Min = n(2 * IntervalOf(kPassLevel));
    const std::string stage3Max = n(2 * IntervalOf(kMaxLevel));

    std::string t;
    t += "Q. 習熟レベルとは何ですか？\n";
    t += "A. 語ごとの覚え具合で、0 から " + n(kMaxLevel) + " まであります。\n";
    t += "　 正解すると 1 上がり、不正解だと 1 下がります。初めての出題で正解した語は\n";
    t += "　 2 上がります（この上がり幅は「設定」－「その他」で変えられます）。\n";
    t += "　 なお、レベル 1 と 6 の語は不正解でもそれより下がりません。\n\n";

    t += "Q. ステージとは何ですか？\n";
    t += "A. レベル 1～5 がステージ 1、レベル 6～" + n(kMaxLevel) + " がステージ 2 です。\n";
    t += "　 ステージ 1 では、出題の間隔を「その間に出題された問題の数」で測ります。\n";
    t += "　 レベル 1～5 の間隔は、それぞれ " + stage1Intervals + " 問です。\n";
    t += "　 ステージ 2 では間隔を日数で測り、レベル 6～" + n(kMaxLevel) + " の間隔は、それぞれ\n";
    t += "　 " + stage2Intervals + " 日です。\n";
    t += "　 どちらも、忘却曲線の上で記憶の保持率がおよそ 80 % まで下がる頃に\n";
    t += "　 もう一度出題されるよう、間隔を決めてあります。\n\n";

    t += "Q. ステージ 2・3 にはどうすれば進めますか？\n";
    t += "A. ステージ 1 の語は、最初の出題から " + n(kStage1Limit) +
         " 問分の間隔のうちにレベル 6 に届けば、\n";
    t += "　 すぐにステージ 2 に移ります。届かなかった語はレベル 0 に戻ります。\n";
    t += "　 ステージ 2 の語は、ステージ 2 に入ってから " + n(kStage2VerdictDays) + " 日後にレベル " +
         n(kPassLevel) + " 以上であれば\n";
    t += "　 ステージ 3 に進み、そうでなければレベル 0 に戻ります。\n";
    t += "　 また、ステージ 2 の語を長く出題しないまま放っておくと（保持率がおよそ\n";
    t += "　 40 % まで下がる頃。レベル 6～9 ではそれぞれ " + deadlines + " 日、それ以上では " +
         n(DeadlineOf(kPassLevel)) + " 日）、\n";
    t += "　 やはりレベル 0 に戻ります。\n\n";

    t += "Q. ステージ 3 の語はもう出題されないのですか？\n";
    t += "A. およそ " + stage3Min + "～" + stage3Max + " 日（1 年から 1 年半ほど）に一度、出題されます。\n";
    t += "　 ステージ 3 に進んだばかりの語は、最終確認としてもう一度だけ出題されます。\n";
    t += "　 この確認はレベル 0 の語より先に行われます。\n\n";

    t += "Q. 選択肢のない入力問題は、どの語で出題されますか？\n";
    t += "A. 「その他」の設定で入力問題を選ぶと、偶数レベルとステージ 3 の語は、\n";
    t += "　 最初の文字と文字数をヒントに入力して解答します。ただし 3 文字以下の語と、\n";
    t += "　 最初と最後の文字・文字数・意味が同じ語がほかにある語は、選択肢で出題します。\n\n";

    t += "Q. 1 日に何問くらい解けばよいですか？\n";
    t += "A. 50～200 問ほどをおすすめします。\n\n";

    t += "Q. 学習はいつ終わりますか？\n";
    t += "A. 終わりはありません。ただし、多くの語がステージ 3 に進むと、毎日出題される\n";
    t += "　 語は数語にまで減っていきます。\n\n";

    t += "Q. 「忘却曲線」のタブのグラフは何を表していますか？\n";
    t += "A. 直前に出題された語の、これまでの記憶の推移を表しています。\n";
    return t;
}

namespace {

// The extra clause appears only when allEntries is larger. For 3000 entries and 2500 learning
// words it reports 500 more.
std::string CountLine(const WordsFacts& f, const char* unit) {
    std::string line = "収録数：　" + std::to_string(f.learningWords) + " " + unit;
    if (f.allEntries > f.learningWords)
        line += "（このほか、関連語として表示するだけの派生形などが " +
                std::to_string(f.allEntries - f.learningWords) + " 語あります）";
    return line + "\n";
}

const char* const kLicence =
    "\n語彙ファイルは、上の辞書（CC BY-SA 3.0）をもとに作成したもので、\n"
    "Creative Commons 表示 - 継承 3.0 ライセンスで配布しています。\n"
    "詳しくはプログラムフォルダの resource/CONTENT_LICENSE.txt をご覧ください。\n";

const char* const kEnglishSources =
    "\n参考にした資料：\n"
    "　・WikDict 英和辞書（Wiktionary より作成、FreeDict 版、CC BY-SA 3.0）\n"
    "　・EDICT 和英辞書（EDRDG、CC BY-SA 3.0）… 訳語の確認と順位付け\n"
    "　・SUBTLEX-US（アメリカ英語の映画・ドラマ字幕による語の頻度）\n"
    "　・eSpeak NG … 米音の発音記号の選択\n";

}  // namespace

// Page keys are the ones WordsPageFor returns. An unknown page returns empty without the licence.
// Each known page ends with kLicence.
std::string WordsHelpText(std::string_view page, const WordsFacts& facts) {
    std::string t;
    if (page == "TT") {
        t = "【英単語】\n\n";
        t += CountLine(facts, "語");
        t += "\n話し言葉でよく使われる英単語を、SUBTLEX-US の頻度の高い順に選びました。\n";
        t += "出題も頻度の高い語から順に行います。訳語は 1 語につき最大 4 つです。\n";
        t += kEnglishSources;
    } else if (page == "DT") {
        t = "【英単語 発展】\n\n";
        t += CountLine(facts, "語");
        t += "\n「英単語」に続く頻度の英単語を、SUBTLEX-US の頻度の高い順に選びました。\n";
        t += "「英単語」と重複する語はありません。訳語は 1 語につき最大 4 つです。\n";
        t += kEnglishSources;
    } else if (page == "TJ") {
        t = "【英熟語】\n\n";
        t += CountLine(facts, "語句");
        t += "\nWikDict 英和辞書に載っている熟語・成句・決まり文句から、構成する単語の\n";
        t += "頻度（SUBTLEX-US）をもとに、よく使われるものを選びました。\n";
        t += "「～」は、人や物が入る部分を表します。\n";
        t += kEnglishSources;
    } else if (page == "IT") {
        t = "【イタリア語単語】\n\n";
        t += CountLine(facts, "語");
        t += "\n映画・ドラマの字幕（OpenSubtitles）でよく使われるイタリア語を、活用形を\n";
        t += "見出し語にまとめて数え、頻度の高い順に選びました。出題もその順に行います。\n";
        t += "数（zero～venti、十の位、cento、mille）、曜日、月、色、あいさつ、代名詞、\n";
        t += "指示語、基本の副詞は、頻度にかかわらずすべて収録しています。\n";
        t += "訳語は 1 語につき最大 4 つです。\n";
        t += "\n名詞の訳語の前には性と数を示しています。答えを入力するときは、\n";
        t += "記号を付けずにイタリア語の見出し語だけを入力してください。\n";
        t += "　〔男〕男性名詞（il, lo, l'）　〔女〕女性名詞（la, l'）\n";
        t += "　〔男女〕同じ形で男性にも女性にも使う名詞（il/la collega）\n";
        t += "　・複同形　複数形も同じ形（la città → le città）\n";
        t += "　・複 -ini　複数形は語末の 1 文字をこの語尾に変える（uomo → uomini）\n";
        t += "　　（女）は複数形が女性になる語（l'uovo → le uova）\n";
        t += "　【複】複数形で使う名詞（i pantaloni、le forbici）\n";
        t += "男性と女性で意味が変わる語は、別の語として出題します\n";
        t += "（moto (1) バイク〔女〕、moto (2) 運動〔男〕）。\n";
        t += "\n参考にした資料：\n";
        t += "　・WikDict 伊和辞書・英和辞書（Wiktionary より作成、FreeDict 版、CC BY-SA 3.0）\n";
        t += "　・FreeDict 伊英辞書（GPL-2.0 以降）… 訳語の確認\n";
        t += "　・EDICT 和英辞書（EDRDG、CC BY-SA 3.0）… 訳語の確認\n";
        t += "　・FrequencyWords（OpenSubtitles 2018 による語の頻度、CC BY-SA 3.0）\n";
        t += "　・Morph-it!（CC BY-SA 2.0 / LGPL）… 活用形の見出し語、名詞の性と複数形\n";
    } else {
        return {};
    }
    return t + kLicence;
}

}  // namespace veltara
