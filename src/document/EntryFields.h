#pragma once

#include "model/Entry.h"

#include <string>

// The fields of an entry or folder record the user edits: title, address,
// comment and colours. The document writes them (BookmarkDocument::
// setEntryFields); the panes read them to build an edit.
struct EntryFields {
    std::string url;
    std::string title;
    std::string comment;
    std::string attributes;
    PackedColor text = 0;
    PackedColor back = 0;

    static EntryFields of(const Entry& entry) {
        return {entry.url(),        entry.title(),     entry.comment(),
                entry.attributes(), entry.textColor(), entry.backColor()};
    }
};
