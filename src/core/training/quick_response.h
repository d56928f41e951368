#pragma once
// The quick-response drill after the daily norm: the words asked since the
// file opened flash up one after another and fade to white; any key while a
// word is on screen marks it as known (○), no key leaves it a miss (×).
//
// QuickResponseDrill is the whole drill as a state machine driven by a
// millisecond clock the caller passes in, so the window only paints what
// frame() answers and tests run it with made-up times. Items are numbered
// 1..n in the order asked; item 0 is the opening "Let's start training!".
#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace veltara {

class WordTable;

inline constexpr const char* kQrOpeningText = "Let's start training!";
inline constexpr int kQrHistoryLimit = 200;
inline constexpr int kQrSpeedMin = 8;
inline constexpr int kQrSpeedMax = 92;
inline constexpr int kQrFontSizeMin = 13;
inline constexpr int kQrFontSizeMax = 72;
// The display area in the window's client coordinates.
inline constexpr int kQrAreaLeft = 53, kQrAreaTop = 113, kQrAreaWidth = 486, kQrAreaHeight = 102;

enum class QrDirection {
    WordToMeaning = 1,    // foreign word => Japanese
    SpokenToMeaning = 2,  // the word is only spoken
    MeaningToWord = 3,    // Japanese => foreign word
};

// How long an item stays, in seconds: (100 - slider) / 20, or / 15 for the
// phrase files (TJ, DJ), whose items are longer to read.
double QrItemSeconds(int sliderPosition, bool phraseFile);
// The grey of the text after elapsedMs of an item lasting `seconds`:
// trunc(trunc(elapsed * 255 / (T * 1000)) * 1.2), at most 255 (white), so the
// text has gone at about five sixths of T.
int QrGreyLevel(int64_t elapsedMs, double seconds);

// The size box of the font page: 13..72 pixels, kept as a negative height.
int ClampQrFontSize(int size);
int QrFontHeightFromSize(int size);    // -ClampQrFontSize(size)
int QrFontSizeFromHeight(int height);  // |height|, clamped
// The text height of an item: the stored size, six tenths of it (truncated)
// for Japanese meanings.
int QrItemFontSize(int fontHeight, QrDirection direction);
// The item's text must fit the display area: 30 pixels narrower than it and
// no higher. measure(size) gives the text's (width, height) at a pixel size;
// the size drops by 6 until it fits (never below 1).
int FitQrFontSize(int size, const std::function<std::pair<int, int>(int size)>& measure);
// "デフォルトに戻す": Georgia for phrase files, else the decorative face.
std::string QrDefaultFontName(bool phraseFile);
// A meaning longer than 27 characters loses its last meanings (from the last
// "、" on) until it is short enough or only one is left.
std::string ShortenQrMeaning(std::string meaning);

// The history as the study window keeps it: entries up to the first 0, at
// most 200.
std::vector<int> QrHistoryWords(const std::vector<int>& history);

struct QrItem {
    int word = 0;         // word-table number
    std::string display;  // the word as shown (DisplayWord)
    std::string meaning;  // MeaningText
};
// Items for the words of the history, from the open file's table.
std::vector<QrItem> QrItemsFromHistory(const std::vector<int>& history, const WordTable& table, bool userFile);

// What to draw now.
struct QrFrame {
    int item = -1;            // 0 the opening item, 1..n a word, -1 nothing (not running)
    bool itemStarted = false; // this frame put a new item on screen (speak it, show the counter)
    bool finished = false;    // the round just ended: show the results
    std::string text;         // empty for a spoken item
    int grey = 0;             // 0 black .. 255 white
};

// What a key did.
enum class QrKeyResult {
    Ignored,   // not running, paused or no word on screen: the key goes on
    Consumed,  // taken, but the item was already marked
    Marked,    // a success: play "TYPE8" and show "○"
};

struct QrResultLine {
    int item = 0;
    bool known = false;
    std::string text;    // "[○] 3. word （ meaning ）"
    std::string spoken;  // the part before "（ ", what a click speaks
};

class QuickResponseDrill {
public:
    QuickResponseDrill(std::vector<QrItem> items, bool phraseFile);

    int count() const { return int(items_.size()); }
    const QrItem& item(int i) const { return items_[size_t(i - 1)]; }

    // Starts a round in a direction at time nowMs, with the slider position
    // of that direction. The opening item shows first.
    void begin(QrDirection direction, int sliderPosition, int64_t nowMs);
    // "もう一度": all items again, marks and counts cleared.
    void againAll(int64_t nowMs);
    // "もう一度（×のみ）": only this round's misses, the successes carried.
    void againMisses(int64_t nowMs);

    // Moves on to the next item when the current one has run out (or a stop
    // was asked for) and says what to draw.
    QrFrame frame(int64_t nowMs);
    QrKeyResult key();

    void setSliderPosition(int position) { slider_ = position; }
    int sliderPosition() const { return slider_; }
    // The item's clock keeps running while paused; nothing is drawn anew and
    // keys are ignored.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    // "キャンセル": the round ends at the next frame; items not reached are misses.
    void cancel();

    bool running() const { return running_; }
    bool missesOnly() const { return missesOnly_; }
    QrDirection direction() const { return direction_; }
    int currentItem() const { return current_; }
    bool marked(int i) const { return marks_[size_t(i - 1)]; }
    int roundSuccesses() const { return roundSuccesses_; }
    int carriedSuccesses() const { return carried_; }
    // "k / m" for sPanel_bottom.
    std::string counterText() const;
    // The result tree's lines of the round just ended (misses-only: only the
    // repeated items).
    std::vector<QrResultLine> resultLines() const;
    bool anyMiss() const;
    // "ＯＫ" back to the direction choice: all counts and modes cleared.
    void reset();

private:
    bool repeatedThisRound(int i) const;
    void startItem(int i, int64_t nowMs);
    int nextItem(int after) const;
    void finish();

    std::vector<QrItem> items_;
    bool phrase_ = false;
    QrDirection direction_ = QrDirection::WordToMeaning;
    std::vector<char> marks_;
    std::vector<char> previous_;
    bool missesOnly_ = false;
    int carried_ = 0;
    int roundSuccesses_ = 0;
    int current_ = -1;
    int shown_ = 0;  // k
    int64_t itemStart_ = 0;
    int slider_ = 50;
    bool running_ = false;
    bool paused_ = false;
    bool stop_ = false;
    bool keysBlocked_ = true;
};

}  // namespace veltara
