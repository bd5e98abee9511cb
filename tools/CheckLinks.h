#pragma once

// pinbox-tool check-links FILE [--json] [--write] [--all] [--timeout SECONDS]:
// checks the http and https bookmarks of FILE over the network. `arguments`
// are those after "check-links". Returns the exit status: 0 when every
// bookmark checked is fine, 1 when some are not or FILE cannot be read or
// written, 2 for arguments it does not understand, 130 when interrupted.
int checkLinks(int argc, char** argv);
