// The sound bank's RIFF WAVE reader.
#include <vector>

#include "fuzz_util.h"
#include "core/speech/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const auto r = veltara::ParseWave(bytes, "SOUND.dat");
    // A failed parse leaves r.wave empty and goes unchecked; a decoded wave may hold at most one
    // sample per input byte.
    if (r.wave) veltara::fuzz::Check(r.wave->samples.size() <= size, "more samples than bytes");
    return 0;
}
