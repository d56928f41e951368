// The catalogue readers (site list, FileInfo_PC.dat, FileInfo_User.dat,
// Title.dat) and the save/load round trip of a catalogue they accept. The
// input is the site list, and also the three catalogue files (see below).
#include "fuzz_util.h"
#include "core/store/catalogue.h"
#include "core/store/folders.h"
#include "core/util/text_file.h"

using namespace veltara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::filesystem::path root = fuzz::ScratchFolder() / "catalogue";
    const StorePaths paths{ProgramFolder(root / "prog"), root / "data"};
    SiteCatalogue site;
    fuzz::WriteFile(paths.DataPath(kSiteCatalogueFile), bytes);
    try {
        ReadSiteCatalogue(paths.DataPath(kSiteCatalogueFile), site);
    } catch (const DataFileError&) {
    }
    // FileInfo_PC.dat, FileInfo_User.dat and Title.dat, separated by two zero bytes.
    std::string_view rest = bytes;
    for (const char* f : {kCataloguePcFile, kCatalogueUserFile, kUserTitlesFile}) {
        const size_t cut = rest.find(std::string_view("\0\0", 2));
        fuzz::WriteFile(paths.DataPath(f), rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 2);
    }
    Catalogue c;
    try {
        if (!ReadCatalogueFiles(paths, c)) return 0;
    } catch (const DataFileError&) {
        return 0;
    }
    try {
        BuildStudyQueue(c, Date{2024, 5, 7}, 0);
    } catch (const DataFileError&) {
    }
    // Saved and read again, the catalogue writes the same files.
    SaveCatalogue(paths, c);
    SaveUserTitles(paths, c);
    const auto pc = ReadFileBytes(paths.DataPath(kCataloguePcFile));
    const auto user = ReadFileBytes(paths.DataPath(kCatalogueUserFile));
    Catalogue back;
    try {
        fuzz::Check(ReadCatalogueFiles(paths, back), "saved catalogue files are missing");
    } catch (const DataFileError&) {
        fuzz::Check(false, "a saved catalogue does not read back");
    }
    SaveCatalogue(paths, back);
    fuzz::Check(ReadFileBytes(paths.DataPath(kCataloguePcFile)) == pc, "FileInfo_PC.dat changed on the round trip");
    fuzz::Check(ReadFileBytes(paths.DataPath(kCatalogueUserFile)) == user, "FileInfo_User.dat changed on the round trip");
    return 0;
}
