#pragma once

#include <optional>
#include <string>
#include <string_view>

// A browser's reply to WWW_GetWindowInfo: comma-separated fields, normally in
// double quotes, the page address first and its title second.
//
// The fields are read as strtok(reply, ",") would cut them, with one change: a
// quoted field keeps the commas inside it. Exactly ("blanks" are spaces and
// tabs):
// 1. Commas before a field are skipped, so an empty unquoted field between
//    commas is no field at all. Nothing but commas left: no field.
// 2. A field that does not start with a double quote ends at the next comma.
// 3. A field that starts with a double quote ends at its closing quote: the
//    first later quote followed by the end of the text, or by a comma, blanks
//    and then a quote or the end. The commas before it belong to the field.
//    It does not close if first comes a comma directly followed by a quote
//    that is not closing (that quote opens the next field), or if the text
//    ends: then the field ends at its first comma, as strtok's would.
//    Before that, a field that starts with a double quote is read as one
//    whose quotes inside are doubled ("a ""b"", c" for a "b", c) when every
//    quote after the opening one is one of such a pair, up to a closing quote
//    as above: the field ends there, commas and all.
// 4. Each field then goes through StripQuotes, and a field read with doubled
//    quotes has each pair made one quote again.
// So a reply reads as with strtok unless a quoted field closes after a comma,
// and a reply with no doubled quote reads as it did before they were known.
// Without doubling, a title holding a comma directly before a quote (a,"b")
// or a quote, a comma, blanks and a quote ("a", "b") is still cut there; our
// own provider doubles its quotes, so its titles come whole.

namespace pinbox {

// A text that starts with a double quote loses its first and its last
// character (one quote alone becomes empty); any other text stays as it is.
void stripQuotes(std::string& text);

// The next field of `rest` as rules 1 to 3 cut it (quotes still on), and
// `rest` moved past it; nothing when no field is left. `doubledQuotes`, when
// given, tells whether the field was read as one with doubled quotes.
std::optional<std::string_view> nextReplyField(std::string_view& rest,
                                               bool* doubledQuotes = nullptr);

// Each pair of double quotes becomes one.
void undoubleQuotes(std::string& text);

struct ReplyFields {
    std::optional<std::string> address; // the first field, when there is one
    std::optional<std::string> title;   // the second field, when there is one
};

// The first two fields of the reply, without their quotes.
ReplyFields readReplyFields(std::string_view reply);

} // namespace pinbox
