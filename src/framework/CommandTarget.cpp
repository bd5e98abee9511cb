/*
 * Routes a command id to the handler registered for it, through one map that running and state
 * updates share. Derived classes fill the map with the two registering methods; an id without an
 * entry gives false, which lets a caller try another target.
 */
#include "framework/CommandTarget.h"

bool CommandTarget::runCommand(CommandId id) {
    auto found = m_map.find(id);
    if (found == m_map.end()) {
        return false;
    }
    // Copied: the handler may change this target's map.
    auto run = found->second.run;
    run(id);
    return true;
}

bool CommandTarget::updateCommandState(CommandState& ui) {
    auto found = m_map.find(ui.m_id);
    if (found == m_map.end()) {
        return false;
    }
    if (found->second.update) {
        found->second.update(ui);
    }
    return true;
}

void CommandTarget::handleCommand(CommandId id, std::function<void()> handler,
                                  std::function<void(CommandState&)> update) {
    // Registering an id again replaces its handler and its update handler together.
    m_map[id] = {[handler = std::move(handler)](CommandId) { handler(); }, std::move(update)};
}

void CommandTarget::handleCommandRange(CommandId first, CommandId last,
                                       std::function<void(CommandId)> handler,
                                       std::function<void(CommandState&)> update) {
    for (int offset = 0; offset <= offsetOf(last, first); ++offset) {
        m_map[commandAt(first, offset)] = {handler, update};
    }
}
