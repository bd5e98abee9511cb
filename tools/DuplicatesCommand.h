#pragma once

#include "duplicates/AddressNormaliser.h"
#include "duplicates/DuplicateGroups.h"

#include <optional>
#include <string>
#include <vector>

// pinbox-tool duplicates [OPTION]... FILE

// Exit statuses, as grep and diff give them: none found, some found, and
// trouble (a command line not understood, a file that cannot be read, output
// that cannot be written).
inline constexpr int kNoDuplicates = 0;
inline constexpr int kSomeDuplicates = 1;
inline constexpr int kDuplicatesTrouble = 2;

struct DuplicatesArguments {
    AddressOptions options;
    std::string file;
};

// The options and the file of the command; none, with an unknown option
// named on standard error, when they cannot be understood.
std::optional<DuplicatesArguments> parseDuplicatesArguments(const std::vector<std::string>& args);

// The groups as the command prints them: the address key, then a line of
// folder path, tab and title for each bookmark, with character references
// decoded and line breaks and tabs made spaces; an empty line between groups.
std::string formatDuplicateGroups(const std::vector<DuplicateGroup>& groups);

// Reads the file and prints its groups; the exit status.
int runDuplicates(const DuplicatesArguments& arguments);
