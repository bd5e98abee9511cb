/*
 * Builds a libxml2 document in memory from the folder tree and dumps it to text once it is
 * complete. `write` makes the document and its top element, then `content` walks the folders
 * recursively and gives each folder, bookmark or separator its element, attributes and text.
 * Fragments kept in an entry's attributes are parsed at the place they belong to and moved in
 * around what the model supplies. Order matters throughout: kept attributes go onto an element
 * before its id is checked and its dates are set, and repeated namespace declarations are dropped
 * only when the whole tree stands.
 */
#include "formats/XbelWriter.h"

#include "formats/ExportFields.h"
#include "formats/XbelNames.h"
#include "formats/XmlHelpers.h"
#include "model/Entities.h"
#include "model/FolderContents.h"
#include "model/TagAttributes.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <set>

namespace {

// Appends the code point as UTF-8.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte holds the top bits, each later byte six more: U+00E9 gives 0xC0 | 3 = 0xC3
        // and 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC gives 0xE2, 0x82, 0xAC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Text that XML can hold: bytes that are not UTF-8 and characters XML 1.0
// forbids (control characters but tab and line ends) become U+FFFD, so that
// the document stays well-formed whatever the model holds.
std::string xmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell the length of the sequence. 0 stands for a byte that
        // cannot start one: a continuation byte (0x80 to 0xBF) or 0xF8 and above.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        char32_t c = 0xFFFD;
        if (length == 1) {
            c = lead;
        } else if (length > 1 && i + length <= text.size()) {
            // Masks off the length bits of the lead byte: 0x1F is left for two bytes, 0x0F for
            // three, 0x07 for four.
            c = lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) {
                unsigned char next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) {
                    c = 0xFFFD;
                    // Reading resumes at the byte that broke the sequence, so that a good
                    // character after it is not lost: 0xE2 0x82 0x41 becomes U+FFFD and then `A`.
                    length = k;
                    break;
                }
                c = (c << 6) | (next & 0x3F);
            }
            // Overlong forms, surrogates and numbers past Unicode.
            static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
            // `length` still has its full value when `c` is not U+FFFD, so it picks the right
            // minimum: 0xC0 0x80 decodes to 0, which is below 0x80 and is replaced.
            if (c != 0xFFFD && (c < kLeast[length] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF ||
                                c == 0xFFFE || c == 0xFFFF)) {
                c = 0xFFFD;
            }
        } else {
            // A byte that starts nothing, or a sequence cut off by the end of the text, is passed
            // one byte at a time, each giving its own U+FFFD.
            length = 1;
        }
        // Zero is replaced here as well, so the C strings later handed to libxml2 do not end
        // early.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
        i += length;
    }
    return out;
}

// Serves a single `write`: the ids seen and the document belong to that run. The tree and `saved`
// are only referred to and must outlive it, while the colours are copied. Nodes linked into the
// document are owned by `m_doc` and freed with it.
class Writer {
public:
    Writer(const FolderTree& tree, const ThemeColors& colors, const BookmarkFileFormat* saved)
        : m_tree(tree), m_colors(colors), m_saved(saved) {}

    // `root` and each folder below it must carry contents with a record, as both are dereferenced
    // directly.
    std::optional<std::string> write(Folder* root) {
        m_doc.reset(xmlNewDoc(X("1.0")));
        if (!m_doc) {
            return std::nullopt;
        }
        xmlDocPtr doc = m_doc.get();
        if (m_saved == nullptr) {
            xmlCreateIntSubset(doc, X("xbel"), X(kXbelPublicId), X(kXbelSystemId));
        } else if (m_saved->hasDoctype) {
            // An empty identifier is passed as null, which leaves that part out of the document
            // type instead of writing it as an empty literal. A saved document without a document
            // type gets none.
            const std::string& publicId = m_saved->doctypePublicId;
            const std::string& systemId = m_saved->doctypeSystemId;
            xmlCreateIntSubset(doc, X("xbel"), publicId.empty() ? nullptr : X(publicId.c_str()),
                               systemId.empty() ? nullptr : X(systemId.c_str()));
        }
        xmlNodePtr xbel = xmlNewDocNode(doc, nullptr, X("xbel"), nullptr);
        if (xbel == nullptr) {
            return std::nullopt;
        }
        // From here on the document owns the element, so an early return frees both.
        xmlDocSetRootElement(doc, xbel);
        m_root = xbel;
        // A document saved back has the version it had.
        if (m_saved == nullptr) {
            xmlSetProp(xbel, X("version"), X("1.0"));
        }
        const Entry& record = *m_tree.contentsOf(root)->m_record;
        // The top element gets no title from the model, hence the empty text and `false`.
        head(xbel, {}, record, false);
        content(xbel, record, root);
        // Kept elements bring the declarations of the namespaces they use;
        // where the same is in scope already they go.
        dropRedundantNamespaces(xbel);

        // Stays null when the dump fails, which is the only sign of failure, since the call
        // returns nothing.
        xmlChar* bytes = nullptr;
        int size = 0;
        xmlDocDumpFormatMemoryEnc(doc, &bytes, &size, "UTF-8", 1);
        if (bytes == nullptr) {
            return std::nullopt;
        }
        // The buffer is libxml2's and must go back through its own free function; the string
        // returned is a copy made before that happens.
        std::unique_ptr<xmlChar, XmlFree> owned(bytes);
        return std::string(C(bytes), static_cast<std::size_t>(size));
    }

private:
    // The children of a kept fragment, parsed where they go so that their
    // namespace prefixes resolve there; the fragment's own attributes and
    // namespace declarations go onto `element` when it is given. Nothing for
    // a fragment that does not parse.
    xmlNodePtr Kept(xmlNodePtr context, std::string_view attributes, const char* name,
                    xmlNodePtr element) {
        // The result is a single wrapper element that is not linked into the tree. The caller owns
        // it and passes it to `moveChildren`, which takes its children and frees it.
        std::optional<std::string_view> value = findAttribute(attributes, name);
        if (!value || value->empty()) {
            return nullptr;
        }
        // The markup is stored as an attribute value, so its character references have to be
        // decoded once before it can be parsed.
        std::string fragment = decodeEntities(*value);
        xmlNodePtr list = nullptr;
        xmlParserErrors parsed = xmlParseInNodeContext(
            context, fragment.data(), static_cast<int>(fragment.size()),
            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE, &list);
        // Just one element with no sibling is accepted as the wrapper; anything else that was
        // parsed is freed here.
        if (parsed != XML_ERR_OK || list == nullptr || list->type != XML_ELEMENT_NODE ||
            list->next != nullptr) {
            xmlFreeNodeList(list);
            return nullptr;
        }
        if (element != nullptr) {
            // Declarations are copied before the attributes, because the lookup by namespace
            // address below has to find them in scope. One that is already in scope with the same
            // prefix and address is not repeated.
            for (xmlNsPtr ns = list->nsDef; ns != nullptr; ns = ns->next) {
                xmlNsPtr inScope = xmlSearchNs(m_doc.get(), element, ns->prefix);
                if (inScope == nullptr || !xmlStrEqual(inScope->href, ns->href)) {
                    xmlNewNs(element, ns->href, ns->prefix);
                }
            }
            for (xmlAttrPtr attribute = list->properties; attribute != nullptr;
                 attribute = attribute->next) {
                std::unique_ptr<xmlChar, XmlFree> text(
                    xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute)));
                // The namespace is looked up anew on `element`: the fragment's own declaration is
                // freed along with the fragment, so its pointer must not be carried over.
                xmlNsPtr ns = attribute->ns == nullptr
                                  ? nullptr
                                  : xmlSearchNsByHref(m_doc.get(), element, attribute->ns->href);
                xmlSetNsProp(element, ns, attribute->name, text ? text.get() : X(""));
            }
        }
        return list;
    }

    // Nodes refer to a namespace by pointer, not by prefix. Each element and attribute in the
    // subtree that uses `from` has to be moved to `to` before `from` can be freed.
    static void repoint(xmlNodePtr node, xmlNsPtr from, xmlNsPtr to) {
        if (node->type != XML_ELEMENT_NODE) {
            return;
        }
        if (node->ns == from) {
            node->ns = to;
        }
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr;
             attribute = attribute->next) {
            if (attribute->ns == from) {
                attribute->ns = to;
            }
        }
        for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
            repoint(child, from, to);
        }
    }

    // Works from the top down, so a child is compared with declarations that are already settled.
    // If `xbel` and a bookmark both bind the same prefix to the same address, the bookmark's
    // declaration goes.
    void dropRedundantNamespaces(xmlNodePtr node) {
        if (node->type != XML_ELEMENT_NODE) {
            return;
        }
        xmlNodePtr parent = node->parent;
        // `link` is the place that holds the current pointer, so the first declaration is removed
        // like any later one. After a removal it stays put, as it already leads to the next.
        for (xmlNsPtr* link = &node->nsDef; *link != nullptr;) {
            xmlNsPtr ns = *link;
            // The search starts at the parent; started at the node, it would find the very
            // declaration being tested.
            xmlNsPtr outer = parent != nullptr && parent->type == XML_ELEMENT_NODE
                                 ? xmlSearchNs(m_doc.get(), parent, ns->prefix)
                                 : nullptr;
            if (outer != nullptr && xmlStrEqual(outer->href, ns->href)) {
                repoint(node, ns, outer);
                *link = ns->next;
                xmlFreeNs(ns);
            } else {
                link = &ns->next;
            }
        }
        for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
            dropRedundantNamespaces(child);
        }
    }

    // Moves the children of a parsed fragment to the end of `parent`.
    void moveChildren(xmlNodePtr fragment, xmlNodePtr parent) {
        // Null comes from `Kept` when there was nothing to keep or it did not parse, so callers
        // can pass its result straight on.
        if (fragment == nullptr) {
            return;
        }
        // Taking the first child until none is left preserves the order. `child` must not be used
        // after xmlAddChild, which may merge a text node into the one before it and free it.
        while (xmlNodePtr child = fragment->children) {
            xmlUnlinkNode(child);
            xmlDOMWrapAdoptNode(nullptr, m_doc.get(), child, m_doc.get(), parent, 0);
            xmlAddChild(parent, child);
        }
        xmlFreeNode(fragment);
    }

    // A second element with the same id would make the document invalid:
    // copies of an entry carry the id of the original.
    void keepIdUnique(xmlNodePtr element) {
        // The first element written with an id keeps it, and later ones lose theirs. This has to
        // follow `Kept`, which is what puts the id on the element.
        std::unique_ptr<xmlChar, XmlFree> id(xmlGetNoNsProp(element, X("id")));
        if (id && !m_ids.insert(C(id.get())).second) {
            xmlUnsetProp(element, X("id"));
        }
    }

    // A kept date is written as it was while it names the model's second.
    void setDate(xmlNodePtr element, const char* name, std::string_view attributes,
                 std::string_view attribute) {
        // Without a date in the model, an attribute that came from the kept fragment stays as it
        // is.
        std::optional<std::int64_t> seconds = dateAttribute(attributes, attribute);
        if (!seconds) {
            return;
        }
        std::unique_ptr<xmlChar, XmlFree> kept(xmlGetNoNsProp(element, X(name)));
        // Another spelling of the same second survives; a kept text that gives a different second,
        // or none, is overwritten below.
        if (kept && parseIsoDate(C(kept.get())) == seconds) {
            return;
        }
        xmlSetProp(element, X(name), X(isoDate(*seconds).c_str()));
    }

    void setColours(xmlNodePtr element, const Entry& entry) {
        // An export carries no colours. In a saved document both are written as soon as one of
        // them differs from the theme.
        if (m_saved == nullptr ||
            (entry.textColor() == m_colors.windowText && entry.backColor() == m_colors.window)) {
            return;
        }
        // The namespace is declared once, on the top element, and found there by its address for
        // later bookmarks.
        xmlNsPtr ns = xmlSearchNsByHref(m_doc.get(), m_root, X(kColourNamespace));
        if (ns == nullptr) {
            std::string prefix = kColourPrefix;
            // The prefix may already be bound to something else in the document, so underscores
            // are added until it is free.
            while (xmlSearchNs(m_doc.get(), m_root, X(prefix.c_str())) != nullptr) {
                prefix += '_';
            }
            ns = xmlNewNs(m_root, X(kColourNamespace), X(prefix.c_str()));
        }
        xmlSetNsProp(element, ns, X("text"), X(colourName(entry.textColor()).c_str()));
        xmlSetNsProp(element, ns, X("background"), X(colourName(entry.backColor()).c_str()));
    }

    void text(xmlNodePtr parent, const char* name, std::string_view stored) {
        // xmlNewTextChild escapes the text itself, so an ampersand can be passed plain;
        // xmlNewChild would read it as the start of an entity reference.
        xmlNewTextChild(parent, nullptr, X(name), X(xmlText(shownField(stored)).c_str()));
    }

    // Title, kept children, description: the order XBEL gives them.
    void head(xmlNodePtr element, std::string_view title, const Entry& record, bool withTitle) {
        // This puts the kept attributes on the element at once, while the kept children wait in
        // `kept` until the title has been added before them.
        xmlNodePtr kept = Kept(element, record.attributes(), kXbelKept, element);
        keepIdUnique(element);
        if (withTitle) {
            text(element, "title", title);
        }
        moveChildren(kept, element);
        if (!record.comment().empty()) {
            text(element, "desc", record.comment());
        }
    }

    xmlNodePtr newChild(xmlNodePtr parent, const char* name, std::string_view attributes) {
        // Both calls append to `parent`, so what stood in front of the element has to be moved in
        // before the element is made.
        moveChildren(Kept(parent, attributes, kXbelBefore, nullptr), parent);
        return xmlNewChild(parent, nullptr, X(name), nullptr);
    }

    void writeEntry(xmlNodePtr parent, const Entry& entry) {
        // A separator has no title, description, dates or colours of its own, just what was kept.
        if (entry.isSeparator()) {
            xmlNodePtr separator = newChild(parent, "separator", entry.attributes());
            moveChildren(Kept(separator, entry.attributes(), kXbelKept, separator), separator);
            keepIdUnique(separator);
            return;
        }
        xmlNodePtr bookmark = newChild(parent, "bookmark", entry.attributes());
        xmlSetProp(bookmark, X("href"), X(xmlText(shownField(entry.url())).c_str()));
        // Must come before the dates: `setDate` compares with the kept attributes that `head` puts
        // on the element.
        head(bookmark, entry.title(), entry, true);
        setDate(bookmark, "added", entry.attributes(), "ADD_DATE");
        setDate(bookmark, "modified", entry.attributes(), "LAST_MODIFIED");
        setDate(bookmark, "visited", entry.attributes(), "LAST_VISIT");
        setColours(bookmark, entry);
    }

    void content(xmlNodePtr element, const Entry& record, Folder* folder) {
        visitInFileOrder(
            m_tree, folder,
            [&](Folder* child) {
                const Entry& childRecord = *m_tree.contentsOf(child)->m_record;
                xmlNodePtr node = newChild(element, "folder", childRecord.attributes());
                head(node, m_tree.nameOf(child), childRecord, true);
                // `added` is the one date set from the model for a folder.
                setDate(node, "added", childRecord.attributes(), "ADD_DATE");
                content(node, childRecord, child);
            },
            [&](const Entry* entry) { writeEntry(element, *entry); });
        // What stood after the last child goes in once all children are written.
        moveChildren(Kept(element, record.attributes(), kXbelEnd, nullptr), element);
    }

    const FolderTree& m_tree;
    ThemeColors m_colors;
    // Null means an export.
    const BookmarkFileFormat* m_saved;
    std::unique_ptr<xmlDoc, XmlFree> m_doc;
    xmlNodePtr m_root = nullptr;
    // Ids already used in this document, shared by folders, bookmarks and separators.
    std::set<std::string> m_ids;
};

} // namespace

std::optional<std::string> xbelText(const FolderTree& tree, Folder* root, const ThemeColors& colors,
                                    const BookmarkFileFormat* saved) {
    return Writer(tree, colors, saved).write(root);
}
