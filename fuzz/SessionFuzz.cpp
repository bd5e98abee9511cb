// The browser link's outside input: a session file (decoded, then its JSON
// read), any bytes as JSON, and any bytes as a browser's reply.
//
// The streaming session reader is checked against a parsed document of the
// same JSON; the reply parser must cut any reply into fields that add up to
// it, and read back exactly what the provider's reply carries.

#include "browser/FirefoxProvider.h"
#include "browser/ReplyFields.h"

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

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

const Json* Member(const Json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const Json* ArrayMember(const Json& object, const char* key) {
    const Json* value = Member(object, key);
    return value != nullptr && value->is_array() ? value : nullptr;
}

const Json* Selected(const Json& object, const char* key, const Json& array) {
    const Json* index = Member(object, key);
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
std::optional<firefox::Page> DocumentPage(std::string_view json, bool* bounded) {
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
    const Json* windows = ArrayMember(session, "windows");
    const Json* window = windows ? Selected(session, "selectedWindow", *windows) : nullptr;
    const Json* tabs = window ? ArrayMember(*window, "tabs") : nullptr;
    const Json* tab = tabs ? Selected(*window, "selected", *tabs) : nullptr;
    const Json* entries = tab ? ArrayMember(*tab, "entries") : nullptr;
    const Json* entry = entries ? Selected(*tab, "index", *entries) : nullptr;
    const Json* url = entry ? Member(*entry, "url") : nullptr;
    if (url == nullptr || !url->is_string()) {
        return std::nullopt;
    }
    firefox::Page page{url->get<std::string>(), {}};
    const Json* title = Member(*entry, "title");
    if (title != nullptr && title->is_string()) {
        page.title = title->get<std::string>();
    }
    return page;
}

bool SamePage(const std::optional<firefox::Page>& a, const std::optional<firefox::Page>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    return !a || (a->address == b->address && a->title == b->title);
}

void CheckSession(std::string_view json) {
    std::optional<firefox::Page> streamed = firefox::selectedPage(json);
    bool bounded = false;
    std::optional<firefox::Page> parsed = DocumentPage(json, &bounded);
    if (bounded) {
        Check(!streamed.has_value());
    } else {
        Check(SamePage(streamed, parsed));
    }
}

std::string WithoutNul(std::string_view text) {
    std::string kept;
    for (char c : text) {
        if (c != '\0') {
            kept += c;
        }
    }
    return kept;
}

void CheckReply(std::string_view reply) {
    // The fields are pieces of the reply, in order, with commas between.
    std::string_view rest = reply;
    std::size_t at = 0;
    while (std::optional<std::string_view> field = pinbox::nextReplyField(rest)) {
        Check(!field->empty());
        std::size_t start = reply.find_first_not_of(',', at);
        Check(start != std::string_view::npos && reply.substr(start, field->size()) == *field);
        at = start + field->size();
        Check(rest == reply.substr(at));
    }
    Check(reply.find_first_not_of(',', at) == std::string_view::npos);
    pinbox::readReplyFields(reply);

    // What the provider sends reads back whole: the input cut in two at its
    // first byte's choosing is an address and a title.
    if (!reply.empty()) {
        std::size_t cut = static_cast<unsigned char>(reply[0]) % reply.size();
        firefox::Page page{std::string(reply.substr(1, cut)), std::string(reply.substr(1 + cut))};
        pinbox::ReplyFields fields = pinbox::readReplyFields(firefox::windowInfoReply(page));
        Check(fields.address == WithoutNul(page.address));
        Check(fields.title == WithoutNul(page.title));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (std::optional<std::string> json = firefox::decodeMozLz4(input)) {
        Check(json->size() <= firefox::kMaxSessionSize);
        CheckSession(*json);
    }
    CheckSession(input);
    CheckReply(input);
    return 0;
}
