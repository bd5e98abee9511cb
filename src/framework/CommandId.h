#pragma once

// A command of the program: what a menu item, a context-menu item or a
// shortcut asks for. The layers above define the commands
// (document/CommandIds.h); the framework only routes them.
enum class CommandId : int;

// The command `offset` places after `first` in a run of like commands (the
// recent files, the encodings to reopen in, the export formats ...).
constexpr CommandId commandAt(CommandId first, int offset) {
    return static_cast<CommandId>(static_cast<int>(first) + offset);
}

// Where `id` stands in the run that begins at `first`.
constexpr int offsetOf(CommandId id, CommandId first) {
    return static_cast<int>(id) - static_cast<int>(first);
}
