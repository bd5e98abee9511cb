#pragma once

#include <string>
#include <string_view>

namespace pinbox::test {

// What an XML document says, apart from how it is laid out: one line per
// element, text and comment, indented by depth; elements and attributes by
// namespace and local name, attributes sorted; blank text left out, and
// where namespaces are declared too. Empty when the text does not parse.
std::string xmlShape(std::string_view xml);

} // namespace pinbox::test
