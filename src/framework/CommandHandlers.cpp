/*
 * Keeps a map from command id to handler and rule. The two registering methods fill it; running a
 * command and asking its status look it up there, and an id without an entry gives false or no
 * status, so a caller can ask another part.
 */
#include "framework/CommandHandlers.h"

bool CommandHandlers::runCommand(CommandId id) {
    auto found = m_map.find(id);
    if (found == m_map.end()) {
        return false;
    }
    // Copied: the handler may change this part's map.
    auto run = found->second.run;
    run(id);
    return true;
}

std::optional<CommandStatus> CommandHandlers::commandStatus(CommandId id) const {
    auto found = m_map.find(id);
    if (found == m_map.end()) {
        return std::nullopt;
    }
    const CommandRule& rule = found->second.rule;
    return CommandStatus{!rule.enabled || rule.enabled(id), rule.checked && rule.checked(id)};
}

void CommandHandlers::handleCommand(CommandId id, std::function<void()> handler, CommandRule rule) {
    m_map[id] = {[handler = std::move(handler)](CommandId) { handler(); }, std::move(rule)};
}

void CommandHandlers::handleCommandRange(CommandId first, CommandId last,
                                         std::function<void(CommandId)> handler, CommandRule rule) {
    // Both ends count: first 100 and last 102 give offsets 0, 1 and 2.
    for (int offset = 0; offset <= offsetOf(last, first); ++offset) {
        m_map[commandAt(first, offset)] = {handler, rule};
    }
}
