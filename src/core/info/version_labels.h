#pragma once
// The texts of the version window and the addresses its links open.
#include <string>

namespace veltara {

struct StorePaths;

// A version kept in hundredths as the window shows it: 801 gives "8.01",
// 150 gives "1.5", 200 gives "2" (two decimals at most, no trailing zeros).
std::string VersionNumberText(int hundredths);
// "program version 8.01".
std::string ProgramVersionLabel(int releaseNumber);
// "file version 1.5"; empty for a user word file, which has no release.
std::string FileVersionLabel(int fileVersion, bool userFile);

// The product name's colour (0xRRGGBB): lighter on the darker skins.
int ProductNameColour(const std::string& skin);

// Where "Website" and "E-mail" lead. The program folder's Contact.dat may set
// them ("Website=<address>", "E-mail=<address>" lines); without it the web
// site is the distribution site's index page and there is no e-mail address.
struct ContactLinks {
    std::string website;
    std::string email;
};
ContactLinks ReadContactLinks(const StorePaths& paths, const std::string& serverAddress);

}  // namespace veltara
