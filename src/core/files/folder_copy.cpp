/*
 * Copies, removes and stages folder trees. CopyFolderTree walks the source recursively, recreates
 * each directory, copies regular files through the hook or copy_file, and stops with false at the
 * first error. StagingBeside picks an unused hidden sibling name for such work.
 */
#include "core/files/folder_copy.h"

#include <system_error>

namespace veltara {

namespace fs = std::filesystem;

bool CopyFolderTree(const fs::path& from, const fs::path& to, const CopyFileHook& copyFile,
                    const std::function<bool(const std::string& name)>& skipTop) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) return false;
    for (fs::recursive_directory_iterator it(from, fs::directory_options::none, ec), end; it != end;
         it.increment(ec)) {
        if (ec) return false;
        const fs::path rel = it->path().lexically_relative(from);
        // Only depth-0 entries reach skipTop; a skipped directory also has its recursion switched
        // off.
        if (skipTop && it.depth() == 0 && skipTop(rel.string())) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        const fs::path dest = to / rel;
        // symlink_status does not follow links, so a link matches neither branch and is not
        // copied.
        const auto status = it->symlink_status(ec);
        if (ec) return false;
        if (fs::is_directory(status)) {
            fs::create_directories(dest, ec);
            if (ec) return false;
        } else if (fs::is_regular_file(status)) {
            const bool ok = copyFile ? copyFile(it->path(), dest)
                                     : fs::copy_file(it->path(), dest, fs::copy_options::overwrite_existing, ec);
            if (!ok || ec) return false;
        }
    }
    return !ec;
}

void RemoveTreeQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);
}

fs::path StagingBeside(const fs::path& target, const char* what) {
    const fs::path parent = target.parent_path();
    // Counts up from 0 until a name is free; for /d/user with "export" it tries /d/.user.export0
    // first.
    for (int i = 0;; ++i) {
        const fs::path p = parent / ("." + target.filename().string() + "." + what + std::to_string(i));
        std::error_code ec;
        if (!fs::exists(p, ec)) return p;
    }
}

}  // namespace veltara
