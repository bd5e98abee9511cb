#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pinbox::test {

// What a browser importing a bookmark file would see of it, one line per
// item in file order: "folder NAME {ATTRS}", "bookmark TITLE {ATTRS}" (the
// address among the attributes as HREF), "separator", "description TEXT",
// "end". Attribute names are upper-cased and sorted, values kept as written;
// FOLDED is left out, as the writer marks every folder so. Written apart
// from the program's reader, so that the two check each other.
std::vector<std::string> browserView(std::string_view file);

} // namespace pinbox::test
