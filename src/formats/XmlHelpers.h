#pragma once

#include <libxml/tree.h>

// libxml2's unsigned character texts as C texts and back, and its objects
// freed by unique_ptr.

inline const xmlChar* X(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

inline const char* C(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

struct XmlFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
