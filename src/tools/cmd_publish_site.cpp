// veltara-tool publish-site: lays out the static distribution site (catalogue,
// learning files, quotation list, weekly photographs) from a program folder.
#include <iostream>

#include "core/content/site_publisher.h"
#include "tool_command.h"

namespace {

int run(const std::vector<std::string>& args) {
    std::filesystem::path program, out, archive;
    // Without --release, kShippedReleaseNumber is used. std::stoi reads only the leading number,
    // so "12b" gives 12.
    int release = veltara::content::kShippedReleaseNumber;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--program" && hasValue) {
            program = args[++i];
        } else if (args[i] == "--out" && hasValue) {
            out = args[++i];
        } else if (args[i] == "--archive" && hasValue) {
            archive = args[++i];
        } else if (args[i] == "--release" && hasValue) {
            try {
                release = std::stoi(args[++i]);
            } catch (const std::exception&) {
                std::cerr << "publish-site: --release needs a number\n";
                return 2;
            }
        } else {
            std::cerr << "publish-site: unknown argument " << veltara::QuoteForMessage(args[i]) << "\n";
            return 2;
        }
    }
    // --program and --out are required; --release and --archive are optional.
    if (program.empty() || out.empty()) {
        std::cerr << "usage: veltara-tool publish-site --program DIR --out SITE [--release N] [--archive FILE]\n";
        return 2;
    }
    // Two results are kept so the archive's paths can be listed ahead of the site's. archiveResult
    // stays empty when no --archive is given.
    veltara::content::PublishResult archiveResult, result;
    std::string error;
    // The archive first: the catalogue written next announces its release.
    if (!archive.empty() && !veltara::content::PublishReleaseArchive(archive, out, archiveResult, error)) {
        std::cerr << "publish-site: " << error << "\n";
        return 1;
    }
    // Runs only after the archive step has succeeded, or when no archive was asked for.
    if (!veltara::content::PublishSite(program, out, release, result, error)) {
        std::cerr << "publish-site: " << error << "\n";
        return 1;
    }
    // Putting the archive's paths at the front lists them first. With no archive this inserts
    // nothing.
    result.paths.insert(result.paths.begin(), archiveResult.paths.begin(), archiveResult.paths.end());
    // Only the site's files are summarised here; any files in archiveResult are not.
    for (const auto& f : result.files)
        std::cout << f.code << " version " << f.version << ": " << f.title << ", " << f.tangoTotal
                  << " words, " << f.dbTangoTotal << " entries\n";
    for (const auto& p : result.paths) std::cout << p << "\n";
    return 0;
}

const veltara::tool::ToolCommandRegistrar registrar(
    "publish-site",
    "publish-site --program DIR --out SITE [--release N] [--archive FILE]  lay out the static distribution "
    "site (Programs/FileInfo_SITE.dat, learning files, quotation list, Images/Veltara/GG, the release archive "
    "as Programs/Veltara_i.tar.gz)",
    run);

}  // namespace
