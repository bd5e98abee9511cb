#pragma once

// How what the model has no field for of an XBEL file is kept in it: in
// attributes of the entries and folder records, which the model carries
// through every edit, copy and undo, and which a save as a browser's
// bookmark file keeps too. Each holds, with its character references
// encoded, a `<kept>` element serialized by the XML library:
//   XBEL         the element's own attributes and namespace declarations,
//                and its children that are not its title or description;
//   XBEL_BEFORE  the children of the folder before this node that are no
//                folder, bookmark or separator (an alias, a foreign element);
//   XBEL_END     on a folder record: such children after its last node.
inline constexpr const char* kXbelKept = "XBEL";
inline constexpr const char* kXbelBefore = "XBEL_BEFORE";
inline constexpr const char* kXbelEnd = "XBEL_END";
inline constexpr const char* kKeptElement = "kept";

// Entry colours that are not the system's, when a document read from XBEL
// is saved back: attributes "text" and "background" ("#rrggbb") in this
// namespace.
inline constexpr const char* kColourNamespace = "https://example.org/pinbox/ns/colours";
inline constexpr const char* kColourPrefix = "pinbox";

// The XBEL 1.0 document type, which an export declares.
inline constexpr const char* kXbelPublicId =
    "+//IDN python.org//DTD XML Bookmark Exchange Language 1.0//EN//XML";
inline constexpr const char* kXbelSystemId = "http://www.python.org/topics/xml/dtds/xbel-1.0.dtd";
