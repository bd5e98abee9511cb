#pragma once

#include "model/Entities.h"

#include <QString>

#include <string>
#include <string_view>

// A field of the model as the window shows it: references decoded.
inline QString ShownText(std::string_view stored) {
    if (stored.find('&') == std::string_view::npos) {
        return QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
    }
    return QString::fromStdString(DecodeEntities(stored));
}

// What a field becomes when the user leaves `shown` in it: its bytes when it
// still shows the same (compared as shown, so that bytes that are no UTF-8
// survive), else the text encoded.
inline std::string StoredText(const std::string& stored, const QString& shown) {
    if (ShownText(stored) == shown) {
        return stored;
    }
    return EncodeEntities(shown.toStdString());
}
