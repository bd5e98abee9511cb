#pragma once

#include <string>
#include <string_view>

// Pieces of an absolute address, as the link check needs them. Plain byte
// work: the network layer parses addresses properly before it fetches them.

// Whether the address is one the check fetches: http or https, any case.
bool isWebAddress(std::string_view address);

// The address without its "#fragment".
std::string_view withoutFragment(std::string_view address);

// `target` with the fragment of `original` when it has none of its own, as a
// browser keeps it across a redirect.
std::string keepFragment(std::string_view target, std::string_view original);

// The server an address is fetched from, "host:port" in lower case with the
// scheme's port when none is given: requests to one server are limited
// together.
std::string hostKey(std::string_view address);
