#include "core/content/word_list_files.h"

#include <fstream>
#include <sstream>

#include "core/content/espeak_reference.h"
#include "core/store/text_codec.h"
#include "core/util/text_file.h"

namespace veltara::content {
namespace {

std::optional<DictdDictionary> loadDict(const std::filesystem::path& folder, const std::string& name,
                                        bool required, std::string& error) {
    const auto index = folder / ("freedict-" + name + ".index");
    auto dict = folder / ("freedict-" + name + ".dict.dz");
    if (!std::filesystem::exists(dict)) dict = folder / ("freedict-" + name + ".dict");
    if (!required && !std::filesystem::exists(index)) return std::nullopt;
    return DictdDictionary::Load(index.string(), dict.string(), error);
}

}  // namespace

std::optional<GeneratedWordLists> GenerateWordLists(const WordListPaths& paths, const WordListSizes& sizes,
                                                    std::string& error) {
    auto engJpn = loadDict(paths.dictdFolder, "eng-jpn", true, error);
    if (!engJpn) return std::nullopt;
    auto itaJpn = loadDict(paths.dictdFolder, "ita-jpn", true, error);
    if (!itaJpn) return std::nullopt;
    std::string optionalError;
    auto itaEng = loadDict(paths.dictdFolder, "ita-eng", false, optionalError);

    auto bytes = ReadFileBytes(paths.frequencyList);
    if (!bytes) {
        error = "cannot open " + paths.frequencyList.string();
        return std::nullopt;
    }
    auto freq = ParseWordFrequencies(*bytes, error);
    if (!freq) return std::nullopt;

    std::optional<EdictDictionary> edict;
    if (!paths.edict.empty()) {
        edict = EdictDictionary::Load(paths.edict.string(), error);
        if (!edict) return std::nullopt;
    }

    std::vector<WordOverride> overrides;
    if (!paths.overrides.empty()) {
        auto text = ReadFileBytes(paths.overrides);
        if (!text) {
            error = "cannot open " + paths.overrides.string();
            return std::nullopt;
        }
        auto parsed = ParseWordOverrides(*text, error);
        if (!parsed) {
            error = paths.overrides.string() + ": " + error;
            return std::nullopt;
        }
        overrides = std::move(*parsed);
    }

    WordListSources sources;
    sources.overrides = std::move(overrides);
    sources.edict = edict ? &*edict : nullptr;
    sources.englishJapanese = &*engJpn;
    sources.italianJapanese = &*itaJpn;
    sources.italianEnglish = itaEng ? &*itaEng : nullptr;
    sources.englishFrequencies = std::move(*freq);
    sources.americanIpa = paths.americanIpa;

    GeneratedWordLists out;
    out.lists = BuildWordLists(sources, sizes);
    out.plainTexts["TT_enc.dat"] =
        RenderLearningFile(LearningFileKind::Word, kShippedFileVersion, out.lists.basic);
    out.plainTexts["DT_enc.dat"] =
        RenderLearningFile(LearningFileKind::Word, kShippedFileVersion, out.lists.advanced);
    out.plainTexts["TJ_enc.dat"] =
        RenderLearningFile(LearningFileKind::Phrase, kShippedFileVersion, out.lists.phrases);
    out.plainTexts["IT_enc.dat"] =
        RenderLearningFile(LearningFileKind::Italian, kShippedFileVersion, out.lists.italian);
    out.plainTexts["ENG_Quote_enc.dat"] = RenderQuoteFile(kShippedQuoteVersion, out.lists.quotes);
    return out;
}

bool WriteWordListFiles(const GeneratedWordLists& generated, const std::filesystem::path& folder,
                        const std::filesystem::path& plainFolder, std::string& error) {
    try {
        std::filesystem::create_directories(folder);
        if (!plainFolder.empty()) std::filesystem::create_directories(plainFolder);
        for (const auto& [name, text] : generated.plainTexts) {
            auto disguised = EncodeText(text);
            if (!disguised) {
                error = name + ": text cannot be disguised";
                return false;
            }
            WriteFileAtomic(folder / name, *disguised);
            if (!plainFolder.empty()) {
                std::string plainName = name;
                plainName.replace(plainName.find("_enc.dat"), 8, ".txt");
                WriteFileAtomic(plainFolder / plainName, text);
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace veltara::content
