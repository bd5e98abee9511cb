#include "framework/CommandTarget.h"

bool CommandTarget::runCommand(int id) {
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

void CommandTarget::handleCommand(int id, std::function<void()> handler,
                                  std::function<void(CommandState&)> update) {
    m_map[id] = {[handler = std::move(handler)](int) { handler(); }, std::move(update)};
}

void CommandTarget::handleCommandRange(int first, int last, std::function<void(int)> handler,
                                       std::function<void(CommandState&)> update) {
    for (int id = first; id <= last; ++id) {
        m_map[id] = {handler, update};
    }
}
