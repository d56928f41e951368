// veltara-tool make-gallery: paints the 52 pictures of the weekly gallery and
// their credits page into a folder (the site's Images/Veltara/GG).
#include <iostream>

#include "core/info/gallery_art.h"
#include "core/content/site_publisher.h"
#include "tool_command.h"

namespace {

int run(const std::vector<std::string>& args) {
    std::filesystem::path out;
    // With no --quality, kGalleryJpegQuality is used. The value is not range-checked here, and
    // std::stoi reads only the leading number, so "85x" gives 85.
    int quality = veltara::content::kGalleryJpegQuality;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--out" && hasValue) {
            out = args[++i];
        } else if (args[i] == "--quality" && hasValue) {
            try {
                quality = std::stoi(args[++i]);
            } catch (const std::exception&) {
                std::cerr << "make-gallery: --quality needs a number\n";
                return 2;
            }
        } else {
            // Anything other than the two flags, including a flag without its value, gives exit
            // code 2.
            std::cerr << "make-gallery: unknown argument " << args[i] << "\n";
            return 2;
        }
    }
    // --out has no default, so leaving it out is a usage error.
    if (out.empty()) {
        std::cerr << "usage: veltara-tool make-gallery --out DIR [--quality N]\n";
        return 2;
    }
    std::string error;
    if (!veltara::content::WriteGallery(out, quality, error)) {
        std::cerr << "make-gallery: " << error << "\n";
        return 1;
    }
    // The 52 in this message is fixed text, not a count of the files WriteGallery wrote.
    std::cout << "52 pictures and credits.html written to " << out.string() << "\n";
    return 0;
}

const veltara::tool::ToolCommandRegistrar registrar(
    "make-gallery",
    "make-gallery --out DIR [--quality N]  paint the weekly gallery's pictures 01.jpg..52.jpg and credits.html",
    run);

}  // namespace
