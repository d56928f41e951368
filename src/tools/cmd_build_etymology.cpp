// veltara-tool build-etymology: generates resource/Etymology_enc.dat from
// GCIDE (Debian dict-gcide), EDICT (Debian edict), our affix table and our own
// learning files TT and DT.
#include <algorithm>
#include <iostream>

#include "core/content/etymology_builder.h"
#include "core/content/gcide_etymology.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"
#include "core/util/utf8_text.h"
#include "tool_command.h"

namespace {

namespace fs = std::filesystem;
using namespace veltara::content;

// Either failure sets error and returns nullopt. A file that can be read but not decoded gets its
// own message.
std::optional<std::string> readPlainWordFile(const fs::path& file, std::string& error) {
    auto bytes = veltara::ReadFileBytes(file);
    if (!bytes) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    auto plain = veltara::DecodeText(*bytes);
    if (!plain) error = file.string() + " is not a disguised UTF-8 learning file";
    return plain;
}

// Every option takes a value. An option given last without one counts as unknown and exits with 2,
// unlike the 1 returned for unusable inputs. Repeated options override, except --explain, which
// collects its words.
int run(const std::vector<std::string>& args) {
    fs::path dictd = "/usr/share/dictd", edictPath = "/usr/share/edict/edict";
    fs::path affixes = "sources/etymology_affixes.tsv", resource = "data/resource", out;
    fs::path plainOut;
    std::vector<std::string> explain;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--dictd" && hasValue) dictd = args[++i];
        else if (a == "--edict" && hasValue) edictPath = args[++i];
        else if (a == "--affixes" && hasValue) affixes = args[++i];
        else if (a == "--resource" && hasValue) resource = args[++i];
        else if (a == "--out" && hasValue) out = args[++i];
        else if (a == "--plain" && hasValue) plainOut = args[++i];
        else if (a == "--explain" && hasValue) explain.push_back(args[++i]);
        else {
            std::cerr << "build-etymology: unknown argument " << veltara::QuoteForMessage(a) << "\n";
            return 2;
        }
    }
    // The default is computed after parsing, so it follows --resource wherever that appears in the
    // arguments.
    if (out.empty()) out = resource / "Etymology_enc.dat";
    std::string error;
    // GCIDE is loaded before the other sources, because --explain needs nothing else.
    auto gcide = DictdDictionary::Load((dictd / "gcide.index").string(), (dictd / "gcide.dict.dz").string(), error);
    if (!gcide) {
        std::cerr << "build-etymology: GCIDE (install dict-gcide): " << error << "\n";
        return 1;
    }
    if (!explain.empty()) {
        // How GCIDE's articles of a word read, for reviewing the data.
        for (const DictdIndexEntry& e : gcide->entries()) {
            // Headwords are lowercased but the --explain words are compared as given, so only
            // lowercase words can match.
            if (std::find(explain.begin(), explain.end(), AsciiLower(e.headword)) == explain.end()) continue;
            const GcideArticle a = ParseGcideArticle(gcide->article(e));
            const GcideEtymology g = ParseGcideEtymology(a.etymology);
            std::cout << a.headword << " | " << a.pos << " | [" << a.etymology << "]\n";
            for (const EtymologyForm& f : g.chain) std::cout << "  chain " << f.tag << " " << f.form << " / " << f.gloss << "\n";
            if (!g.familyHead.form.empty())
                std::cout << "  head " << g.familyHead.tag << " " << g.familyHead.form << " / " << g.familyHead.gloss << "\n";
            for (const FormulaPart& f : g.formula)
                std::cout << "  part " << f.tag << " " << f.form << " / " << f.gloss << (f.english ? " (English)" : "") << "\n";
            for (const std::string& w : g.fromWords) std::cout << "  from " << w << "\n";
            for (const std::string& w : g.seeWords) std::cout << "  see " << w << "\n";
        }
        // Nothing has been built or written at this point.
        return 0;
    }
    auto edict = EdictDictionary::Load(edictPath.string(), error);
    if (!edict) {
        std::cerr << "build-etymology: EDICT (install edict): " << error << "\n";
        return 1;
    }
    auto table = veltara::ReadFileBytes(affixes);
    if (!table) {
        std::cerr << "build-etymology: cannot read " << affixes << "\n";
        return 1;
    }
    // sources points into gcide and edict, which live until run returns.
    EtymologySources sources;
    sources.gcide = &*gcide;
    sources.edict = &*edict;
    auto rows = ParseAffixTable(*table, error);
    if (!rows) {
        std::cerr << "build-etymology: " << error << "\n";
        return 1;
    }
    sources.affixes = std::move(*rows);
    // TT words come first, then DT words, all appended to the same list.
    for (const char* code : {"TT", "DT"}) {
        auto plain = readPlainWordFile(resource / (std::string(code) + "_enc.dat"), error);
        if (!plain) {
            std::cerr << "build-etymology: " << error << "\n";
            return 1;
        }
        for (EtymologyWord& w : LearningWordsOfText(*plain)) sources.words.push_back(std::move(w));
    }
    const EtymologyBuild build = BuildEtymology(sources);
    // The plain text is written only after the encoded file succeeded. WriteFileAtomic reports
    // failure by throwing DataFileError, not by a return value, and run does not catch it.
    if (!WriteEtymologyFile(build.tables, out, error)) {
        std::cerr << "build-etymology: " << error << "\n";
        return 1;
    }
    if (!plainOut.empty()) veltara::WriteFileAtomic(plainOut, RenderEtymologyText(build.tables));
    const CapacityReport& c = build.capacity;
    std::cout << "entries: " << build.tables.entries.size() << " (learning words with an entry: "
              << build.learningWordsWithEntry << " of " << build.learningWords << ")\n"
              << "root families: " << build.tables.families.size() << ", affixes: " << build.tables.affixes.size()
              << "\n";
    // The "left out" line is printed only when the capacity counters add up to more than zero.
    if (c.entriesDropped + c.familiesDropped + c.membersDropped + c.subMembersDropped + c.affixesDropped +
            c.rootsCleared >
        0)
        std::cout << "left out for the capacities: " << c.entriesDropped << " entries, " << c.familiesDropped
                  << " families, " << c.membersDropped << " members, " << c.affixesDropped << " affixes, "
                  << c.rootsCleared << " roots\n";
    return 0;
}

// A namespace-scope object, so its constructor runs before main. It is given the command name, the
// usage line and run.
const veltara::tool::ToolCommandRegistrar registrar(
    "build-etymology",
    "build-etymology [--dictd DIR] [--edict FILE] [--affixes TSV] [--resource DIR] [--out FILE] [--plain FILE] [--explain WORD]  "
    "generate Etymology_enc.dat from GCIDE, EDICT, the affix table and TT/DT",
    run);

}  // namespace
