#pragma once
// The XDG autostart entry that starts the tray reminder at login
// (~/.config/autostart/Veltara_tray.desktop), written by the no-questions
// window when the learner asks for the reminder.
#include <filesystem>
#include <string>
#include <string_view>

namespace veltara {

// The reminder's file name in the program folder.
inline constexpr const char* kTrayProgramName = "Veltara_tray";

// A value of a desktop-entry string key: backslash, line breaks and tabs
// escaped, so any folder name stays one value.
std::string DesktopStringValue(std::string_view value);
// One argument of an Exec key: in double quotes, with the characters the
// quoting reserves escaped and "%" doubled, and then escaped as a string
// value. A program folder with spaces, quotes or "$" still starts the right
// program, and nothing in its name is run as a command.
std::string DesktopExecArgument(std::string_view argument);

// The whole entry: Exec starts <program folder>/Veltara_tray, Path is the
// program folder.
std::string TrayAutostartEntry(const std::filesystem::path& programFolder);

}  // namespace veltara
