// veltara-tool decode FILE / encode PLAIN OUT: the disguise of learning files,
// the quotation list and the etymology data, byte for byte.
#include <iostream>

#include "core/store/text_codec.h"
#include "tool_command.h"
#include "core/util/text_file.h"

namespace {

// Prints the message with the tool's prefix and returns 1, so each check can end the command with
// a single return fail(...).
int fail(const std::string& message) {
    std::cerr << "veltara-tool: " << message << "\n";
    return 1;
}

int runDecode(const std::vector<std::string>& args) {
    // Any argument count other than one is refused with exit code 1, not the 2 that other commands
    // use.
    if (args.size() != 1) return fail("usage: decode FILE");
    auto bytes = veltara::ReadFileBytes(args[0]);
    if (!bytes) return fail("cannot read " + args[0]);
    // An empty result from DecodeText is reported as invalid UTF-8.
    auto plain = veltara::DecodeText(std::string_view(*bytes));
    if (!plain) return fail(args[0] + " is not valid UTF-8");
    // The length is passed explicitly, so bytes after any embedded NUL are printed too.
    std::cout.write(plain->data(), static_cast<std::streamsize>(plain->size()));
    std::cout.flush();
    // The stream state is checked after the flush, so a failed write to a closed pipe or a full
    // disk gives exit code 1.
    return std::cout ? 0 : fail("cannot write to standard output");
}

int runEncode(const std::vector<std::string>& args) {
    if (args.size() != 2) return fail("usage: encode PLAIN OUT");
    auto bytes = veltara::ReadFileBytes(args[0]);
    if (!bytes) return fail("cannot read " + args[0]);
    // The input is checked as UTF-8 first, so a failed EncodeText below can only mean characters
    // the codec cannot disguise.
    if (!veltara::IsValidUtf8(*bytes)) return fail(args[0] + " is not valid UTF-8");
    auto disguised = veltara::EncodeText(std::string_view(*bytes));
    if (!disguised) return fail(args[0] + " holds characters that cannot be disguised");
    try {
        // A failed write arrives as a DataFileError and becomes exit code 1 with its message.
        veltara::WriteFileAtomic(args[1], *disguised);
    } catch (const veltara::DataFileError& e) {
        return fail(e.what());
    }
    return 0;
}

const veltara::tool::ToolCommandRegistrar decodeCommand(
    "decode", "decode FILE        print the plain text of a disguised learning file", runDecode);
const veltara::tool::ToolCommandRegistrar encodeCommand(
    "encode", "encode PLAIN OUT   write PLAIN as a disguised learning file", runEncode);

}  // namespace
