// The browser link's outside input: a session file (decoded, then its JSON
// read) and any bytes as JSON.
//
// The streaming session reader is checked against a parsed document of the
// same JSON.

#include "browser/FirefoxProvider.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;
namespace firefox = pinbox::firefox;

void check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json* arrayMember(const Json& object, const char* key) {
    const Json* value = member(object, key);
    return value != nullptr && value->is_array() ? value : nullptr;
}

const Json* selected(const Json& object, const char* key, const Json& array) {
    const Json* index = member(object, key);
    if (index == nullptr || !index->is_number_unsigned()) {
        return nullptr;
    }
    std::uint64_t n = index->get<std::uint64_t>();
    return n >= 1 && n <= array.size() ? &array[static_cast<std::size_t>(n - 1)] : nullptr;
}

// Nesting depth and number of values and keys of a document, without recursion.
std::pair<std::size_t, std::size_t> Shape(const Json& document) {
    std::size_t deepest = 0;
    std::size_t elements = 0;
    std::vector<std::pair<const Json*, std::size_t>> pending{{&document, 1}};
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        ++elements;
        if (value->is_object() || value->is_array()) {
            deepest = std::max(deepest, depth);
            if (value->is_object()) {
                elements += value->size(); // the keys
            }
            for (const Json& child : *value) {
                pending.emplace_back(&child, depth + 1);
            }
        }
    }
    return {deepest, elements};
}

// The page as a parsed document gives it; nothing also when the document is
// beyond the reader's bounds.
std::optional<firefox::Page> documentPage(std::string_view json, bool* bounded) {
    *bounded = false;
    Json session = Json::parse(json.begin(), json.end(), nullptr, false);
    if (session.is_discarded()) {
        return std::nullopt;
    }
    auto [depth, elements] = Shape(session);
    if (depth > firefox::kMaxSessionDepth || elements > firefox::kMaxSessionElements) {
        *bounded = true;
        return std::nullopt;
    }
    const Json* windows = arrayMember(session, "windows");
    const Json* window = windows ? selected(session, "selectedWindow", *windows) : nullptr;
    const Json* tabs = window ? arrayMember(*window, "tabs") : nullptr;
    const Json* tab = tabs ? selected(*window, "selected", *tabs) : nullptr;
    const Json* entries = tab ? arrayMember(*tab, "entries") : nullptr;
    const Json* entry = entries ? selected(*tab, "index", *entries) : nullptr;
    const Json* url = entry ? member(*entry, "url") : nullptr;
    if (url == nullptr || !url->is_string()) {
        return std::nullopt;
    }
    firefox::Page page{url->get<std::string>(), {}};
    const Json* title = member(*entry, "title");
    if (title != nullptr && title->is_string()) {
        page.title = title->get<std::string>();
    }
    return page;
}

bool samePage(const std::optional<firefox::Page>& a, const std::optional<firefox::Page>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->address == b->address && a->title == b->title);
}

void checkSession(std::string_view json) {
    std::optional<firefox::Page> streamed = firefox::selectedPage(json);
    bool bounded = false;
    std::optional<firefox::Page> parsed = documentPage(json, &bounded);
    if (bounded) {
        check(!streamed.has_value());
    } else {
        check(samePage(streamed, parsed));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (std::optional<std::string> json = firefox::decodeMozLz4(input)) {
        check(json->size() <= firefox::kMaxSessionSize);
        checkSession(*json);
    }
    checkSession(input);
    return 0;
}
