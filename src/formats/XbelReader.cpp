/*
 * Turns XBEL text into folders, bookmarks and separators under a given root, and carries along
 * whatever the model has no field for. readXbelText parses with libxml2 and makes its refusals
 * before a Reader touches the tree; readXbelFile feeds it a file's bytes. Reader walks the XML
 * tree recursively: titles, descriptions, addresses, dates and colours go into the model, and the
 * rest goes through a Keeper, which serializes it into attributes of the entry or folder record it
 * belongs to. Keepers and Reader only borrow the parsed document, so it has to outlive them.
 */
#include "formats/XbelReader.h"

#include "formats/ExportFields.h"
#include "formats/FileText.h"
#include "formats/XbelNames.h"
#include "formats/XmlHelpers.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "platform/TextFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>

namespace {

// The text of a node and its descendants, or of an attribute cast to a node, as libxml2 allows.
// xmlNodeGetContent allocates its result, so the unique_ptr frees it after the copy; a null result
// becomes an empty string.
std::string content(xmlNodePtr node) {
    std::unique_ptr<xmlChar, XmlFree> text(xmlNodeGetContent(node));
    return text ? C(text.get()) : std::string();
}

// Only plain text nodes count: blanks in a CDATA section are a node of another type and are kept.
bool isBlankText(xmlNodePtr node) {
    return node->type == XML_TEXT_NODE && xmlIsBlankNode(node) != 0;
}

bool isColour(xmlAttrPtr attribute) {
    return attribute->ns != nullptr && xmlStrEqual(attribute->ns->href, X(kColourNamespace));
}

// The layout between elements goes, so that a save lays them out anew.
void dropBlanks(xmlNodePtr node) {
    // `next` is read first because the child may be freed in this pass.
    for (xmlNodePtr child = node->children; child != nullptr;) {
        xmlNodePtr next = child->next;
        // Blanks that are the only child stay, since they may be the element's value: `<a> </a>`
        // keeps its space, while the blanks around `<b/>` in `<a> <b/> </a>` go.
        if (isBlankText(child) && (child->prev != nullptr || next != nullptr)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            dropBlanks(child);
        }
        child = next;
    }
}

// Collects what the model has no field for into a `<kept>` element, made
// only when there is something to keep.
class Keeper {
public:
    // The document is borrowed; the `<kept>` element is never linked into it, so the Keeper frees
    // that itself.
    explicit Keeper(xmlDocPtr doc) : m_doc(doc) {}

    xmlNodePtr element() {
        if (!m_kept) {
            m_kept.reset(xmlNewDocNode(m_doc, nullptr, X(kKeptElement), nullptr));
        }
        return m_kept.get();
    }
    // xmlCopyProp gives the copy its parent but does not link it into the element's list, so that
    // is done by hand here. Appending at the tail keeps the attributes in file order; both `next`
    // and `prev` must be set.
    void attribute(xmlAttrPtr attribute) {
        if (xmlAttrPtr copy = xmlCopyProp(element(), attribute)) {
            xmlNodePtr kept = element();
            if (kept->properties == nullptr) {
                kept->properties = copy;
            } else {
                xmlAttrPtr last = kept->properties;
                while (last->next != nullptr) {
                    last = last->next;
                }
                last->next = copy;
                copy->prev = last;
            }
        }
    }
    // Declares the namespace on `<kept>` so that the prefixes used inside it still resolve when it
    // is parsed alone. The colour namespace is left out, and being tested first it does not even
    // create the element: an entry with nothing but colours gets no kept attribute. A prefix
    // already in scope is not declared twice.
    void namespaceOf(xmlNsPtr ns) {
        if (!xmlStrEqual(ns->href, X(kColourNamespace)) &&
            xmlSearchNs(m_doc, element(), ns->prefix) == nullptr) {
            xmlNewNs(element(), ns->href, ns->prefix);
        }
    }
    // Keeps a deep copy, as the callers are still walking the original's siblings through `next`.
    // Blanks are dropped from the copy only.
    void child(xmlNodePtr child) {
        if (xmlNodePtr copy = xmlDocCopyNode(child, m_doc, 1)) {
            dropBlanks(copy);
            xmlAddChild(element(), copy);
        }
    }
    // ` NAME="..."` with the serialized element, or nothing.
    std::string take(const char* name) {
        if (!m_kept) {
            return {};
        }
        // Dumped with no indentation, so no layout is added, then entity-encoded so that the
        // quotes and angle brackets in the XML cannot end the attribute that holds it. A failed
        // dump yields an empty string and so no attribute.
        std::unique_ptr<xmlBuffer, XmlFree> buffer(xmlBufferCreate());
        std::string text;
        if (buffer && xmlNodeDump(buffer.get(), m_doc, m_kept.get(), 0, 0) >= 0) {
            text = C(xmlBufferContent(buffer.get()));
        }
        // Emptied after each take, so one Keeper can gather again: readFolder reuses `before` for
        // node after node.
        m_kept.reset();
        return text.empty() ? std::string()
                            : " " + std::string(name) + "=\"" + encodeEntities(text) + "\"";
    }

private:
    xmlDocPtr m_doc;
    std::unique_ptr<xmlNode, XmlFree> m_kept;
};

class Reader {
public:
    Reader(FolderTree& tree, const ThemeColors& colors, xmlDocPtr doc)
        : m_tree(tree), m_colors(colors), m_doc(doc) {}

    // The root keeps its name: no title is read, so a `<title>` of the top element goes into the
    // kept children. With null `dates`, its date attributes are likewise kept as they stand rather
    // than turned into the model's.
    void readRoot(xmlNodePtr xbel, Folder* root) {
        Entry& record = *m_tree.contentsOf(root)->m_record;
        Keeper kept(m_doc);
        keepAttributes(kept, xbel, nullptr);
        readFolder(xbel, root, record, kept, false);
    }

private:
    // The attributes of `element` but its address and colours, with the
    // dates also as the model's attributes in `dates`.
    void keepAttributes(Keeper& kept, xmlNodePtr element, std::string* dates) {
        // Namespaces go first, so that a prefixed attribute copied below finds its declaration on
        // `<kept>`.
        for (xmlNsPtr ns = element->nsDef; ns != nullptr; ns = ns->next) {
            kept.namespaceOf(ns);
        }
        bool bookmark = xmlStrEqual(element->name, X("bookmark"));
        for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
             attribute = attribute->next) {
            if (isColour(attribute) ||
                (bookmark && attribute->ns == nullptr && xmlStrEqual(attribute->name, X("href")))) {
                continue;
            }
            // Only an attribute without a namespace can be a date, and it is left out of `kept`
            // only when date() returns true.
            if (dates == nullptr || attribute->ns != nullptr ||
                !date(attribute, bookmark, *dates)) {
                kept.attribute(attribute);
            }
        }
    }

    // A date the model has a field for goes there; it is kept as well
    // unless the writer gives it back as it stands.
    static bool date(xmlAttrPtr attribute, bool bookmark, std::string& dates) {
        static constexpr std::pair<const char*, const char*> kDates[] = {
            {"added", "ADD_DATE"}, {"modified", "LAST_MODIFIED"}, {"visited", "LAST_VISIT"}};
        for (auto [name, modelName] : kDates) {
            // A folder has only "added" mapped; its "modified" and "visited" fall through to false
            // and are kept as XBEL attributes.
            if ((bookmark || std::string_view(name) == "added") &&
                xmlStrEqual(attribute->name, X(name))) {
                std::string text = content(reinterpret_cast<xmlNodePtr>(attribute));
                std::optional<std::int64_t> seconds = parseIsoDate(text);
                if (!seconds) {
                    return false;
                }
                dates += " " + std::string(modelName) + "=\"" + std::to_string(*seconds) + "\"";
                // The date has been added to `dates` by now in either case. False here means
                // another spelling of the same moment, which formatting the seconds would not give
                // back, so the caller keeps the original text too.
                return text == isoDate(*seconds);
            }
        }
        return false;
    }

    // An element in a namespace is never taken for XBEL's own: `<x:folder>` is kept as foreign
    // content, not read as a folder.
    static bool is(xmlNodePtr node, const char* name) {
        return node->type == XML_ELEMENT_NODE && node->ns == nullptr &&
               xmlStrEqual(node->name, X(name));
    }

    // The title and description of `element` into `title` and `record`'s
    // comment, the rest of its children but nodes into `kept`; gives the
    // first node, where a folder's content starts.
    xmlNodePtr head(xmlNodePtr element, std::string* title, Entry& record, Keeper& kept,
                    bool nodes) {
        // With no `title` to fill, it counts as already found, so a title element is kept like
        // other children. Only the first title and the first desc are read; later ones are kept.
        bool haveTitle = title == nullptr;
        bool haveDesc = false;
        for (xmlNodePtr child = element->children; child != nullptr; child = child->next) {
            // With `nodes` set the scan stops at the first node and readFolder goes on from there.
            // Without it, as for a bookmark, every child is consumed and the result is null.
            if (nodes && (is(child, "folder") || is(child, "bookmark") || is(child, "separator"))) {
                return child;
            }
            if (!haveTitle && is(child, "title")) {
                *title = encodeEntities(content(child));
                haveTitle = true;
            } else if (!haveDesc && is(child, "desc")) {
                record.setComment(encodeEntities(content(child)));
                haveDesc = true;
            } else if (!isBlankText(child)) {
                kept.child(child);
            }
        }
        return nullptr;
    }

    void colours(xmlNodePtr element, Entry& entry) {
        for (xmlAttrPtr attribute = element->properties; attribute != nullptr;
             attribute = attribute->next) {
            if (!isColour(attribute)) {
                continue;
            }
            // A value that does not parse leaves the entry's colour as it was.
            std::optional<PackedColor> colour =
                parseColourName(content(reinterpret_cast<xmlNodePtr>(attribute)));
            if (colour && xmlStrEqual(attribute->name, X("text"))) {
                entry.setTextColor(*colour);
            } else if (colour && xmlStrEqual(attribute->name, X("background"))) {
                entry.setBackColor(*colour);
            }
        }
    }

    // The head of `element`, then its nodes, each with what stood before it.
    void readFolder(xmlNodePtr element, Folder* folder, Entry& record, Keeper& kept,
                    bool withTitle) {
        // Where foreign children end up depends on their place. In
        // `<title/><alias/><bookmark/><alias/><separator/><alias/>` the first alias is taken by
        // head() into the folder's XBEL, the second goes into the separator's XBEL_BEFORE and the
        // third into the folder's XBEL_END.
        std::string name;
        std::string dates;
        xmlNodePtr child = head(element, withTitle ? &name : nullptr, record, kept, true);
        if (withTitle) {
            m_tree.setName(folder, name);
        }
        // Must follow head(), which fills `kept`, and starts from what the record already holds:
        // for a subfolder, the dates and XBEL_BEFORE its parent's loop has just set.
        std::string attributes = record.attributes().str() + kept.take(kXbelKept);
        Keeper before(m_doc);
        FolderContents* node = m_tree.contentsOf(folder);
        for (; child != nullptr; child = child->next) {
            if (is(child, "folder")) {
                std::string childDates;
                Keeper childKept(m_doc);
                keepAttributes(childKept, child, &childDates);
                // Created without a name; the recursive call sets it once head() has read the
                // title.
                Folder* sub = insertFolder(m_tree, "", FolderKind::Ordinary, folder, m_colors);
                FolderContents* subNode = m_tree.contentsOf(sub);
                // The folder's place among its parent's entries: if two were added before it, this
                // is 2. Entries must therefore be appended in file order, as this loop does.
                subNode->m_entriesBefore = node->m_itemList.size();
                subNode->m_record->setAttributes(childDates + before.take(kXbelBefore));
                readFolder(child, sub, *subNode->m_record, childKept, true);
            } else if (is(child, "bookmark") || is(child, "separator")) {
                auto* entry = new Entry(m_colors);
                std::string entryDates;
                Keeper entryKept(m_doc);
                keepAttributes(entryKept, child, &entryDates);
                if (is(child, "separator")) {
                    entry->setSeparator(true);
                    entry->setTitle(kSeparatorTitle);
                    entry->setComment(kSeparatorComment);
                    // A separator has fixed texts in the model, so all its children, a title or
                    // desc included, are kept instead of read.
                    for (xmlNodePtr inner = child->children; inner != nullptr;
                         inner = inner->next) {
                        if (!isBlankText(inner)) {
                            entryKept.child(inner);
                        }
                    }
                } else {
                    std::unique_ptr<xmlChar, XmlFree> href(xmlGetNoNsProp(child, X("href")));
                    if (href) {
                        entry->setUrl(encodeEntities(C(href.get())));
                    }
                    std::string title;
                    head(child, &title, *entry, entryKept, false);
                    entry->setTitle(title);
                    colours(child, *entry);
                }
                entry->setAttributes(entryDates + entryKept.take(kXbelKept) +
                                     before.take(kXbelBefore));
                node->addTail(entry);
            } else if (!isBlankText(child)) {
                before.child(child);
            }
        }
        // Set last, since what follows the final node is known only after the loop.
        record.setAttributes(attributes + before.take(kXbelEnd));
    }

    FolderTree& m_tree;
    ThemeColors m_colors;
    xmlDocPtr m_doc;
};

// Every refusal of the content has this one result kind and differs only in its reason; running
// out of memory is reported as a failure instead.
pinbox::IoResult refused(const std::string& why) {
    pinbox::IoResult result = pinbox::IoResult::notBookmarkFile();
    result.reason = "the file is not an XBEL bookmark file: " + why;
    return result;
}

} // namespace

// A cheap guess from the first bytes: any XML declaration passes, whatever the top element.
// readXbelText makes the real check.
bool looksLikeXml(std::string_view start) {
    if (start.starts_with("\xEF\xBB\xBF")) {
        start.remove_prefix(3);
    }
    std::size_t first = start.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return false;
    }
    start.remove_prefix(first);
    return start.starts_with("<?xml") || start.starts_with("<!DOCTYPE xbel") ||
           start.starts_with("<xbel");
}

pinbox::IoResult readXbelText(std::string_view text, FolderTree& tree, Folder* root,
                              const ThemeColors& colors, BookmarkFileFormat* format) {
    // xmlCtxtReadMemory takes the length as an int, so a larger size would not survive the cast
    // below.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        return refused("it is too large");
    }
    std::unique_ptr<xmlParserCtxt, XmlFree> context(xmlNewParserCtxt());
    if (!context) {
        return pinbox::IoResult::failure("out of memory");
    }
    // No network, no external entities, no messages on standard error; the
    // depth of what the writer makes of any model (the bounds of
    // XML_PARSE_HUGE still hold, and entities are refused below).
    std::unique_ptr<xmlDoc, XmlFree> doc(xmlCtxtReadMemory(
        context.get(), text.data(), static_cast<int>(text.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE));
    if (!doc) {
        // The error belongs to the context, so its message is copied into `why` while that lives.
        // Its trailing line break is then cut off.
        const xmlError* error = xmlCtxtGetLastError(context.get());
        std::string why = error != nullptr && error->message != nullptr
                              ? "line " + std::to_string(error->line) + ": " + error->message
                              : "it is not well-formed XML";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) {
            why.pop_back();
        }
        return refused(why);
    }
    // Entities of its own would have to be expanded to be read, and could
    // swell without bound; no bookmark editor writes them.
    xmlDtdPtr subset = doc->intSubset;
    if (subset != nullptr && (subset->entities != nullptr || subset->pentities != nullptr)) {
        return refused("it declares entities");
    }
    xmlNodePtr xbel = xmlDocGetRootElement(doc.get());
    if (xbel == nullptr || xbel->ns != nullptr || !xmlStrEqual(xbel->name, X("xbel"))) {
        return refused("its top element is not xbel");
    }
    Reader(tree, colors, doc.get()).readRoot(xbel, root);
    // The format is filled only on success, and its strings are copied because the document is
    // freed on return. A missing identifier becomes an empty string.
    if (format != nullptr) {
        format->kind = BookmarkFileKind::Xbel;
        format->encoding = "UTF-8";
        format->bom = false;
        format->hasDoctype = subset != nullptr;
        format->doctypePublicId =
            subset != nullptr && subset->ExternalID != nullptr ? C(subset->ExternalID) : "";
        format->doctypeSystemId =
            subset != nullptr && subset->SystemID != nullptr ? C(subset->SystemID) : "";
    }
    return pinbox::IoResult::success();
}

pinbox::IoResult readXbelFile(const std::string& path, FolderTree& tree, Folder* root,
                              const ThemeColors& colors, BookmarkFileFormat* format) {
    return readWholeFile(path, [&](std::string_view bytes) {
        return readXbelText(bytes, tree, root, colors, format);
    });
}
