/*
 * Formats the version window's labels and works out where its links lead. Contact.dat lines may
 * replace the default web site and add an e-mail address, but only values that pass the address
 * checks are taken.
 */
#include "core/info/version_labels.h"

#include "core/store/folders.h"
#include "core/util/text_file.h"

namespace veltara {

// The sign is handled apart and the value widened to long long, so negating the smallest int
// cannot overflow. For example, -205 gives "2" and then ".0" and "5", so "-2.05".
std::string VersionNumberText(int hundredths) {
    const bool negative = hundredths < 0;
    const long long v = negative ? -static_cast<long long>(hundredths) : hundredths;
    std::string text = std::to_string(v / 100);
    // For 150, cents is 50, which gives ".5" with the zero dropped. For 801, cents is 1, which
    // gives ".0" and then "1".
    const int cents = static_cast<int>(v % 100);
    if (cents != 0) {
        text += "." + std::to_string(cents / 10);
        if (cents % 10 != 0) text += std::to_string(cents % 10);
    }
    return negative ? "-" + text : text;
}

std::string ProgramVersionLabel(int releaseNumber) { return "program version " + VersionNumberText(releaseNumber); }

std::string FileVersionLabel(int fileVersion, bool userFile) {
    // User files have no release, so no label is shown for them.
    if (userFile) return {};
    return "file version " + VersionNumberText(fileVersion);
}

// Names are compared exactly, with case. Only the five listed skins get the lighter value, and
// every other skin, including an empty name, gets the darker one.
int ProductNameColour(const std::string& skin) {
    if (skin == "Tritogeneia" || skin == "Hephaestus" || skin == "Aegean" || skin == "Olive" || skin == "Eos")
        return 0xC6C6C6;
    return 0xA0A0A0;
}

namespace {

// Only addresses a browser or mail program may open: no shell, no local program.
bool IsWebAddress(const std::string& a) {
    // The prefixes are compared with case, so an upper-case scheme is refused.
    return a.rfind("https://", 0) == 0 || a.rfind("http://", 0) == 0 || a.rfind("file://", 0) == 0;
}

bool IsMailAddress(const std::string& a) {
    const size_t at = a.find('@');
    // There must be something on both sides of the first '@'. The ':' check also refuses a
    // "mailto:" prefix.
    if (at == std::string::npos || at == 0 || at + 1 >= a.size()) return false;
    for (char c : a)
        if (c == ' ' || c == '\t' || c == '<' || c == '>' || c == '"' || c == '?' || c == '&' || c == ':')
            return false;
    return true;
}

}  // namespace

// Starts from the server's index page, or from no web site when serverAddress is empty. A missing
// Contact.dat keeps these defaults.
ContactLinks ReadContactLinks(const StorePaths& paths, const std::string& serverAddress) {
    ContactLinks links;
    if (!serverAddress.empty()) links.website = serverAddress + "/index.html";
    const auto bytes = ReadFileBytes(paths.Program.ReadPath("Contact.dat"));
    if (!bytes) return links;
    for (const std::string& raw : SplitLines(BytesToText(*bytes))) {
        std::string line = raw;
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The line is split at the first '=', so a value may itself contain '='. A later valid
        // line replaces an earlier one.
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "Website" && IsWebAddress(value)) links.website = value;
        if (key == "E-mail" && IsMailAddress(value)) links.email = value;
    }
    return links;
}

}  // namespace veltara
