#include "core/content/word_frequency.h"

#include "core/util/utf8_text.h"

namespace veltara::content {
namespace {

class JsonScanner {
public:
    explicit JsonScanner(std::string_view s) : s_(s) {}

    void skipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
            ++i_;
    }
    bool take(char c) {
        skipSpace();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool peek(char c) {
        skipSpace();
        return i_ < s_.size() && s_[i_] == c;
    }
    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string out;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return out;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (i_ >= s_.size()) return std::nullopt;
            const char e = s_[i_++];
            switch (e) {
                case 'n': out.push_back('\n'); break;
                case 't': out.push_back('\t'); break;
                case 'r': out.push_back('\r'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'u': {
                    if (i_ + 4 > s_.size()) return std::nullopt;
                    char32_t cp = 0;
                    for (int k = 0; k < 4; ++k) {
                        const char h = s_[i_++];
                        cp <<= 4;
                        if (h >= '0' && h <= '9') cp |= h - '0';
                        else if (h >= 'a' && h <= 'f') cp |= h - 'a' + 10;
                        else if (h >= 'A' && h <= 'F') cp |= h - 'A' + 10;
                        else return std::nullopt;
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: out.push_back(e); break;
            }
        }
        return std::nullopt;
    }
    std::optional<int64_t> number() {
        skipSpace();
        int64_t v = 0;
        size_t start = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            if (v > (INT64_MAX - 9) / 10) return std::nullopt;
            v = v * 10 + (s_[i_] - '0');
            ++i_;
        }
        if (i_ == start) return std::nullopt;
        return v;
    }
    // Skips a scalar value of a key we do not use.
    bool skipScalar() {
        skipSpace();
        if (peek('"')) return string().has_value();
        while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}') ++i_;
        return i_ < s_.size();
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

}  // namespace

std::optional<std::vector<WordCount>> ParseWordFrequencies(std::string_view json, std::string& error) {
    JsonScanner js(json);
    std::vector<WordCount> out;
    if (!js.take('[')) {
        error = "frequency list is not a JSON array";
        return std::nullopt;
    }
    if (js.take(']')) return out;
    while (true) {
        if (!js.take('{')) {
            error = "frequency entry " + std::to_string(out.size() + 1) + " is not an object";
            return std::nullopt;
        }
        WordCount wc;
        bool haveWord = false;
        if (!js.peek('}')) {
            while (true) {
                auto key = js.string();
                if (!key || !js.take(':')) {
                    error = "bad key in frequency entry " + std::to_string(out.size() + 1);
                    return std::nullopt;
                }
                if (*key == "word") {
                    auto w = js.string();
                    if (!w) {
                        error = "bad word in frequency entry " + std::to_string(out.size() + 1);
                        return std::nullopt;
                    }
                    wc.word = std::move(*w);
                    haveWord = true;
                } else if (*key == "count" || *key == "value") {
                    auto n = js.number();
                    if (!n) {
                        error = "bad count in frequency entry " + std::to_string(out.size() + 1);
                        return std::nullopt;
                    }
                    wc.count = *n;
                } else if (!js.skipScalar()) {
                    error = "bad value in frequency entry " + std::to_string(out.size() + 1);
                    return std::nullopt;
                }
                if (js.take(',')) continue;
                break;
            }
        }
        if (!js.take('}') || !haveWord) {
            error = "unterminated frequency entry " + std::to_string(out.size() + 1);
            return std::nullopt;
        }
        out.push_back(std::move(wc));
        if (js.take(',')) continue;
        if (js.take(']')) return out;
        error = "frequency list does not end with ]";
        return std::nullopt;
    }
}

FrequencyRanks::FrequencyRanks(const std::vector<WordCount>& list) {
    for (const auto& wc : list) {
        std::string w = AsciiLower(wc.word);
        if (ranks_.emplace(w, ordered_.size()).second) {
            capitalized_[w] = !wc.word.empty() && wc.word[0] >= 'A' && wc.word[0] <= 'Z';
            ordered_.push_back(std::move(w));
        }
    }
}

std::optional<size_t> FrequencyRanks::rank(std::string_view word) const {
    auto it = ranks_.find(AsciiLower(word));
    if (it == ranks_.end()) return std::nullopt;
    return it->second;
}

bool FrequencyRanks::capitalized(std::string_view word) const {
    auto it = capitalized_.find(AsciiLower(word));
    return it != capitalized_.end() && it->second;
}

}  // namespace veltara::content
