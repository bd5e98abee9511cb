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

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

void CheckRoundTrip(std::string_view bytes, std::string_view encoding) {
    std::string text;
    if (!pinbox::DecodeToUtf8(bytes, encoding, text)) {
        Check(text.empty());
        return;
    }
    Check(pinbox::IsValidUtf8(text));
    std::string again;
    Check(pinbox::DecodeToUtf8(pinbox::EncodeFromUtf8(text, encoding), encoding, again));
    // What the encoding cannot hold comes back as a reference to it.
    Check(DecodeEntities(again) == DecodeEntities(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // What the validator takes, iconv reads as UTF-8 too; iconv itself also
    // takes sequences past U+10FFFF, which the validator does not.
    std::string same;
    Check(!pinbox::IsValidUtf8(bytes) || pinbox::DecodeToUtf8(bytes, pinbox::kUtf8, same));
    const std::string detected = pinbox::DetectEncoding(bytes);
    Check(!detected.empty());
    if (pinbox::IsUtf8(detected)) {
        Check(pinbox::EncodingOfBom(bytes) == pinbox::kUtf8 ||
              !pinbox::DeclaredCharset(bytes).empty() || pinbox::IsValidUtf8(bytes));
    } else {
        CheckRoundTrip(bytes, detected);
    }
    for (std::string_view encoding : {pinbox::kShiftJis, pinbox::kEucJp, pinbox::kWindows1252}) {
        CheckRoundTrip(bytes, encoding);
    }

    // Typed text, encoded as it is stored, shows as it was typed.
    if (pinbox::IsValidUtf8(bytes)) {
        Check(DecodeEntities(EncodeEntities(bytes)) == bytes);
        Check(pinbox::IsValidUtf8(DecodeEntities(bytes)));
    }
    return 0;
}
