#pragma once
// A small reader of JSON text for the generator's inputs: strings, numbers and
// punctuation, one token at a time. Used by the frequency lists and the
// Morph-it! word forms; it never allocates a document tree.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/util/utf8_text.h"

namespace veltara::content {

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

    // Skips a bare scalar (true, false, null, a number) up to the next
    // delimiter; false when there is none.
    bool skipBare() {
        skipSpace();
        const size_t start = i_;
        while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']' && s_[i_] != ' ' &&
               s_[i_] != '\n' && s_[i_] != '\r' && s_[i_] != '\t')
            ++i_;
        return i_ > start;
    }
    size_t position() const { return i_; }

private:
    std::string_view s_;
    size_t i_ = 0;
};

}  // namespace veltara::content
