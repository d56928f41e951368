// The etymology loader and the queries a chart runs, on plain and on disguised
// text: no input may read or write outside a table or loop without end.
#include "fuzz_util.h"
#include "core/etymology/etymology_data.h"
#include "core/store/text_codec.h"

using namespace veltara;

namespace {
void parseAndQuery(std::string_view text) {
    EtymologyData data;
    if (!ParseEtymologyText(text, data).ok) {
        fuzz::Check(data.empty() && data.familyCount() == 0 && data.affixCount() == 0, "failed load left data");
        return;
    }
    for (int slot : data.filledSlots()) {
        const TMainTable& e = *data.entry(slot);
        data.ListPrefixRelatives(slot);
        data.ListSuffixRelatives(slot);
        data.ListWordFamily(slot);
        const auto root = data.FindRootKey(e.RootLang, e.RootForm);
        if (root.position) {
            data.ListRootRelatives(RootRelativesKind::Child, *root.position);
            data.ListRootRelatives(RootRelativesKind::Parent, *root.position);
        }
        data.FindAffix(PrefixKey(e.Prefix));
        data.FindAffix(SuffixKey(e.Suffix));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    parseAndQuery(bytes);
    if (auto plain = DecodeText(bytes)) parseAndQuery(*plain);
    return 0;
}
