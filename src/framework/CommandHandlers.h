#pragma once

#include "framework/CommandId.h"

#include <functional>
#include <optional>
#include <unordered_map>

// Where a command stands now: whether it can run, and for an option whether
// it is on.
struct CommandStatus {
    bool enabled = false;
    bool checked = false;
};

// When a command can run, and when its option is on, asked of the command
// (one of a run of like commands shares its rule). No `enabled`: always; no
// `checked`: never.
struct CommandRule {
    std::function<bool(CommandId)> enabled;
    std::function<bool(CommandId)> checked;
};

// A rule that asks `test` alone whether the command can run, or whether its
// option is on.
template <class Test> CommandRule enabledWhen(Test test) {
    return {[test = std::move(test)](CommandId) { return test(); }, {}};
}
template <class Test> CommandRule checkedWhen(Test test) {
    return {{}, [test = std::move(test)](CommandId) { return test(); }};
}

// The commands one part of the program handles, and their rules: each pane,
// the document, the window and the application has its own, and the window
// asks the active pane first.
class CommandHandlers {
public:
    virtual ~CommandHandlers() = default;

    // Runs the handler of `id`; false when this part has none.
    bool runCommand(CommandId id);
    // Where `id` stands by its rule; none when this part has no handler.
    std::optional<CommandStatus> commandStatus(CommandId id) const;

protected:
    void handleCommand(CommandId id, std::function<void()> handler, CommandRule rule = {});
    void handleCommandRange(CommandId first, CommandId last, std::function<void(CommandId)> handler,
                            CommandRule rule = {});

private:
    struct Handler {
        std::function<void(CommandId)> run;
        CommandRule rule;
    };
    std::unordered_map<CommandId, Handler> m_map;
};
