#pragma once
// The excerpt of the real dictionaries the word-list tests generate from.
#include <filesystem>

#include "core/content/word_lists.h"

namespace veltara::content::fixture {

inline const std::filesystem::path kData = VELTARA_TEST_DATA_DIR "/content";

inline WordListSizes smallSizes() {
    WordListSizes s;
    s.basic = 6;
    s.advanced = 4;
    s.phrases = 6;
    s.italian = 6;
    s.quotes = 12;
    s.derivedPerFile = 4;
    return s;
}

}  // namespace veltara::content::fixture
