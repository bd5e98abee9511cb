/*
 * Makes the path absolute, then rebuilds it from its parts kept as a stack: names are pushed, ".."
 * takes one off, and empty parts and "." are dropped.
 */
#include "platform/CleanPath.h"

#include "platform/TargetPath.h"

#include <vector>

namespace pinbox {

std::string cleanAbsolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    const std::string absolute = absolutePath(path);
    if (!absolute.starts_with('/')) {
        return path; // no current folder to go on from
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Runs also with start at the very end: "/a/../b/" splits into "", "a", "..", "b", "" and
    // gives "/b".
    while (start <= absolute.size()) {
        std::size_t end = absolute.find('/', start);
        if (end == std::string::npos) {
            end = absolute.size();
        }
        std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            // At the root there is nothing to take off, so "/../a" gives "/a".
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string clean;
    for (const std::string& part : parts) {
        clean += '/' + part;
    }
    return clean.empty() ? "/" : clean;
}

} // namespace pinbox
