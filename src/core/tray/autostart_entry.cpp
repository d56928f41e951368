#include "core/tray/autostart_entry.h"

namespace veltara {

std::string DesktopStringValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

std::string DesktopExecArgument(std::string_view argument) {
    // First the quoting of the Exec key, then the escaping every string value
    // gets: a literal backslash ends up as four, a quote as \\".
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return DesktopStringValue(quoted);
}

std::string TrayAutostartEntry(const std::filesystem::path& programFolder) {
    const std::filesystem::path folder = programFolder.lexically_normal();
    // "/opt/veltara/" and "/opt/veltara" name the same folder; Path takes it without the slash.
    std::string folderText = folder.string();
    while (folderText.size() > 1 && folderText.back() == '/') folderText.pop_back();
    const std::string program = (std::filesystem::path(folderText) / kTrayProgramName).string();
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Veltara_tray\n"
           "Comment=Veltara の出題予定を知らせます\n"
           "Exec=" + DesktopExecArgument(program) + "\n"
           "Path=" + DesktopStringValue(folderText) + "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

}  // namespace veltara
