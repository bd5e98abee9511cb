// Detects and decodes any bytes, encodes the text back and decodes it again,
// and checks what the window relies on: the text is UTF-8, and a second round
// through the same encoding changes nothing.

#include "model/Entities.h"
#include "platform/Charset.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

void checkRoundTrip(std::string_view bytes, std::string_view encoding) {
    std::string text;
    if (!pinbox::decodeToUtf8(bytes, encoding, text)) {
        check(text.empty());
        return;
    }
    check(pinbox::isValidUtf8(text));
    std::string again;
    check(pinbox::decodeToUtf8(pinbox::encodeFromUtf8(text, encoding), encoding, again));
    // What the encoding cannot hold comes back as a reference to it.
    check(decodeEntities(again) == decodeEntities(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // What the validator takes, iconv reads as UTF-8 too; iconv itself also
    // takes sequences past U+10FFFF, which the validator does not.
    std::string same;
    check(!pinbox::isValidUtf8(bytes) || pinbox::decodeToUtf8(bytes, pinbox::kUtf8, same));
    const std::string detected = pinbox::detectEncoding(bytes);
    check(!detected.empty());
    if (pinbox::isUtf8(detected)) {
        check(pinbox::encodingOfBom(bytes) == pinbox::kUtf8 ||
              !pinbox::declaredCharset(bytes).empty() || pinbox::isValidUtf8(bytes));
    } else {
        checkRoundTrip(bytes, detected);
    }
    for (std::string_view encoding : {pinbox::kShiftJis, pinbox::kEucJp, pinbox::kWindows1252}) {
        checkRoundTrip(bytes, encoding);
    }

    // Typed text, encoded as it is stored, shows as it was typed.
    if (pinbox::isValidUtf8(bytes)) {
        check(decodeEntities(encodeEntities(bytes)) == bytes);
        check(pinbox::isValidUtf8(decodeEntities(bytes)));
    }
    return 0;
}
