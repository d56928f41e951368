/*
 * Turns the speed slider, stored font sizes and meaning texts into what the drill shows, and runs
 * the drill's rounds in QuickResponseDrill. begin() resets a round and shows the opening item 0;
 * each frame() call compares the item's clock with QrItemSeconds, moves on through nextItem() when
 * time is up, and ends the round through finish() when no item is left or a cancel was asked for.
 * key() marks the item on screen in marks_. For a misses-only round, previous_ keeps the marks of
 * the round before, so repeatedThisRound() skips items already known, and carried_ sums the
 * successes of earlier rounds for the counter.
 */
#include "core/training/quick_response.h"

#include <algorithm>
#include <cmath>

#include "core/util/utf8_text.h"
#include "core/store/learning_file.h"
#include "core/store/tango.h"

namespace veltara {

double QrItemSeconds(int sliderPosition, bool phraseFile) {
    // Example: slider 50 gives 50 / 20 = 2.5 s for a word file and 50 / 15 ≈ 3.33 s for a phrase
    // file; the begin() clamp to 8..92 keeps a word item between 0.4 and 4.6 s.
    return (100.0 - sliderPosition) / (phraseFile ? 15.0 : 20.0);
}

int QrGreyLevel(int64_t elapsedMs, double seconds) {
    // A zero or negative duration shows the text as already faded, and no time elapsed shows it
    // black.
    if (seconds <= 0) return 255;
    if (elapsedMs <= 0) return 0;
    // Example: T = 2.5 s, 1000 ms elapsed: step = trunc(1000 * 255 / 2500) = 102, grey =
    // trunc(122.4) = 122; at 2125 ms step is 216 and grey 259, held at 255.
    const double step = std::trunc(double(elapsedMs) * 255.0 / (seconds * 1000.0));
    const double grey = std::trunc(step * 1.2);
    return grey >= 255 ? 255 : int(grey);
}

int ClampQrFontSize(int size) { return std::clamp(size, kQrFontSizeMin, kQrFontSizeMax); }
int QrFontHeightFromSize(int size) { return -ClampQrFontSize(size); }
int QrFontSizeFromHeight(int height) { return ClampQrFontSize(height < 0 ? -height : height); }

int QrItemFontSize(int fontHeight, QrDirection direction) {
    const int size = fontHeight < 0 ? -fontHeight : fontHeight;
    // Example: a stored height of -30 gives 30 for words and 30 * 6 / 10 = 18 for meanings.
    return direction == QrDirection::MeaningToWord ? size * 6 / 10 : size;
}

int FitQrFontSize(int size, const std::function<std::pair<int, int>(int size)>& measure) {
    // Only sizes above 6 are measured, so a start of 10 that is too wide drops to 4 and is
    // returned unmeasured; a start of 40 where 40 and 34 are too wide and 28 fits returns 28.
    while (size > 6) {
        const auto [w, h] = measure(size);
        if (w <= kQrAreaWidth - 30 && h <= kQrAreaHeight) break;
        size -= 6;
    }
    return std::max(size, 1);
}

std::string QrDefaultFontName(bool phraseFile) { return phraseFile ? "Georgia" : "Papyrus"; }

std::string ShortenQrMeaning(std::string meaning) {
    static const std::string comma = "、";
    // Length is counted in decoded characters, not bytes, since "、" alone takes three bytes in
    // UTF-8; erase(at) drops the comma and everything after it, and the loop stops once no comma
    // is left, even if the text is still too long.
    while (content::DecodeUtf8(meaning).size() > 27) {
        const size_t at = meaning.rfind(comma);
        if (at == std::string::npos) break;
        meaning.erase(at);
    }
    return meaning;
}

std::vector<int> QrHistoryWords(const std::vector<int>& history) {
    std::vector<int> out;
    for (int w : history) {
        // The first 0 ends the history even if words follow it.
        if (w == 0 || int(out.size()) == kQrHistoryLimit) break;
        out.push_back(w);
    }
    return out;
}

std::vector<QrItem> QrItemsFromHistory(const std::vector<int>& history, const WordTable& table, bool userFile) {
    std::vector<QrItem> items;
    for (int w : QrHistoryWords(history)) {
        // Out-of-range words are dropped, so item numbers count only the words kept.
        if (!WordTable::InRange(w)) continue;
        const TTango& t = table[w];
        items.push_back({w, DisplayWord(t.Word, true, userFile), t.MeaningText});
    }
    return items;
}

QuickResponseDrill::QuickResponseDrill(std::vector<QrItem> items, bool phraseFile)
    : items_(std::move(items)), phrase_(phraseFile), marks_(items_.size(), 0), previous_(items_.size(), 0) {}

void QuickResponseDrill::begin(QrDirection direction, int sliderPosition, int64_t nowMs) {
    direction_ = direction;
    slider_ = std::clamp(sliderPosition, kQrSpeedMin, kQrSpeedMax);
    roundSuccesses_ = 0;
    // In a misses-only round the earlier successes stay marked; startItem clears the mark of each
    // item it shows.
    if (!missesOnly_) std::fill(marks_.begin(), marks_.end(), 0);
    running_ = true;
    paused_ = false;
    stop_ = false;
    // Keys stay blocked during the opening item; startItem unblocks them when a word appears.
    keysBlocked_ = true;
    shown_ = 0;
    startItem(0, nowMs);
}

void QuickResponseDrill::againAll(int64_t nowMs) {
    missesOnly_ = false;
    carried_ = 0;
    roundSuccesses_ = 0;
    std::fill(marks_.begin(), marks_.end(), 0);
    begin(direction_, slider_, nowMs);
}

void QuickResponseDrill::againMisses(int64_t nowMs) {
    missesOnly_ = true;
    carried_ += roundSuccesses_;
    // This snapshot of the finished round decides which items repeat, while marks_ goes on
    // collecting.
    previous_ = marks_;
    begin(direction_, slider_, nowMs);
}

// i is 1-based; in a normal round every item takes part.
bool QuickResponseDrill::repeatedThisRound(int i) const { return !missesOnly_ || !previous_[size_t(i - 1)]; }

int QuickResponseDrill::nextItem(int after) const {
    for (int i = after + 1; i <= count(); ++i)
        if (repeatedThisRound(i)) return i;
    return 0;
}

void QuickResponseDrill::startItem(int i, int64_t nowMs) {
    current_ = i;
    itemStart_ = nowMs;
    if (i == 0) return;
    ++shown_;
    marks_[size_t(i - 1)] = 0;
    keysBlocked_ = false;
}

void QuickResponseDrill::finish() {
    running_ = false;
    paused_ = false;
    stop_ = false;
    keysBlocked_ = true;
    current_ = -1;
}

QrFrame QuickResponseDrill::frame(int64_t nowMs) {
    QrFrame f;
    if (!running_) return f;
    if (paused_) {
        f.item = current_;
        f.grey = QrGreyLevel(nowMs - itemStart_, QrItemSeconds(slider_, phrase_));
        return f;
    }
    const double seconds = QrItemSeconds(slider_, phrase_);
    // A cancel ends the round at this frame whatever the clock says; items never reached stay
    // unmarked.
    if (stop_ || double(nowMs - itemStart_) >= seconds * 1000.0) {
        const int next = stop_ ? 0 : nextItem(current_);
        if (next == 0) {
            finish();
            f.finished = true;
            return f;
        }
        startItem(next, nowMs);
        f.itemStarted = true;
    }
    f.item = current_;
    if (current_ == 0) {
        f.text = kQrOpeningText;
    } else if (direction_ == QrDirection::MeaningToWord) {
        f.text = ShortenQrMeaning(item(current_).meaning);
    } else if (direction_ == QrDirection::WordToMeaning) {
        f.text = item(current_).display;
    }
    f.grey = QrGreyLevel(nowMs - itemStart_, seconds);
    return f;
}

QrKeyResult QuickResponseDrill::key() {
    if (!running_ || paused_ || keysBlocked_ || current_ < 1) return QrKeyResult::Ignored;
    char& mark = marks_[size_t(current_ - 1)];
    // A second key on the same item is taken but not counted again.
    if (mark) return QrKeyResult::Consumed;
    mark = 1;
    ++roundSuccesses_;
    return QrKeyResult::Marked;
}

void QuickResponseDrill::cancel() {
    if (!running_) return;
    stop_ = true;
    paused_ = false;
}

std::string QuickResponseDrill::counterText() const {
    // Example: 10 items with 4 known in the first round: the misses-only round shows "k / 6", the
    // items it repeats.
    const int m = missesOnly_ ? count() - carried_ : count();
    return std::to_string(shown_) + " / " + std::to_string(m);
}

std::vector<QrResultLine> QuickResponseDrill::resultLines() const {
    std::vector<QrResultLine> lines;
    for (int i = 1; i <= count(); ++i) {
        if (!repeatedThisRound(i)) continue;
        QrResultLine line;
        line.item = i;
        line.known = marks_[size_t(i - 1)] != 0;
        // spoken is the mark, number and word; text adds the meaning in full-width parentheses.
        line.spoken = std::string(line.known ? "[○] " : "[×] ") + std::to_string(i) + ". " + item(i).display + " ";
        line.text = line.spoken + "（ " + item(i).meaning + " ）";
        lines.push_back(std::move(line));
    }
    return lines;
}

bool QuickResponseDrill::anyMiss() const {
    const auto lines = resultLines();
    return std::any_of(lines.begin(), lines.end(), [](const QrResultLine& l) { return !l.known; });
}

void QuickResponseDrill::reset() {
    finish();
    missesOnly_ = false;
    roundSuccesses_ = 0;
    carried_ = 0;
    shown_ = 0;
}

}  // namespace veltara
