#pragma once
// Helpers of the data-store tests: the shared core test helpers and the
// store's fixtures.
#include <string>

#include "../core_test_util.h"

namespace veltara::testing {

inline std::string DataFile(const std::string& relative) {
    return std::string(VELTARA_TEST_DATA_DIR) + "/store/" + relative;
}

}  // namespace veltara::testing
