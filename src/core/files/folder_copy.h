#pragma once
// Folder copies for the record export and import and the daily backups:
// whole trees copied file by file, with a hook the tests use to fail a copy
// part-way.
#include <filesystem>
#include <functional>
#include <string>

namespace veltara {

// Copies one file; true when it arrived whole. Empty: std::filesystem::copy_file.
using CopyFileHook = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)>;

// Copies the tree `from` into `to` (created; existing files overwritten).
// Entries directly in `from` for which skipTop returns true are left out.
// Links and special files are not part of a data folder and are skipped.
// false at the first file or folder that cannot be copied.
bool CopyFolderTree(const std::filesystem::path& from, const std::filesystem::path& to, const CopyFileHook& copyFile,
                    const std::function<bool(const std::string& name)>& skipTop = {});

// Removes a tree, ignoring errors.
void RemoveTreeQuietly(const std::filesystem::path& p);

// A fresh hidden name beside target for work in progress (".<name>.<what><n>").
std::filesystem::path StagingBeside(const std::filesystem::path& target, const char* what);

}  // namespace veltara
