// veltara-tool review-wordlist: prints a reproducible random sample of a
// learning file's words with their meanings, pronunciation and links, for a
// reviewer to judge.
#include <iostream>

#include "core/content/word_list_review.h"
#include "core/store/text_codec.h"
#include "tool_command.h"

namespace {

int run(const std::vector<std::string>& args) {
    std::string code = "TT";
    std::filesystem::path folder = "data/resource";
    // Without flags the command samples 100 entries of TT in data/resource with seed 1.
    size_t sample = 100;
    std::uint32_t seed = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // A single try covers both std::stoul calls. Since i has already been advanced, args[i] in
        // the message is the bad value, not the flag.
        try {
            if (a == "--code" && hasValue) code = args[++i];
            else if (a == "--folder" && hasValue) folder = args[++i];
            else if (a == "--sample" && hasValue) sample = std::stoul(args[++i]);
            else if (a == "--seed" && hasValue) seed = static_cast<std::uint32_t>(std::stoul(args[++i]));
            else {
                std::cerr << "review-wordlist: unknown argument " << veltara::QuoteForMessage(a) << "\n";
                return 2;
            }
        } catch (const std::exception&) {
            std::cerr << "review-wordlist: not a number: " << veltara::QuoteForMessage(args[i]) << "\n";
            return 2;
        }
    }
    // The code becomes part of a file name, so anything other than exactly two capital letters,
    // such as "tt" or "../", is refused before any path is built.
    const bool codeOk = code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) &&
                        std::isupper(static_cast<unsigned char>(code[1]));
    if (!codeOk) {
        std::cerr << "review-wordlist: a file code is two capital letters, not " << veltara::QuoteForMessage(code)
                  << "\n";
        return 2;
    }
    // For example, code TT in data/resource reads data/resource/TT_enc.dat.
    const auto file = folder / (code + "_enc.dat");
    auto bytes = veltara::ReadFileBytes(file);
    if (!bytes) {
        std::cerr << "review-wordlist: cannot read " << file.string() << "\n";
        return 1;
    }
    auto plain = veltara::DecodeText(*bytes);
    if (!plain) {
        std::cerr << "review-wordlist: " << file.string() << " is not a learning file\n";
        return 1;
    }
    // Only TJ is sampled as phrases, and the last argument is true for every code except IT.
    const bool phrase = code == "TJ";
    const auto entries = veltara::content::SampleLearningFile(*plain, phrase, sample, seed, code != "IT");
    std::cout << code << ": " << entries.size() << " learning words sampled with seed " << seed << "\n"
              << veltara::content::FormatReview(entries);
    return 0;
}

const veltara::tool::ToolCommandRegistrar registrar(
    "review-wordlist",
    "review-wordlist [--code TT] [--sample 100] [--seed N] [--folder data/resource]  print a random sample of a "
    "learning file with meanings, pronunciation and links",
    run);

}  // namespace
