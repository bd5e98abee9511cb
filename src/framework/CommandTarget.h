#pragma once

#include "framework/CommandId.h"

#include <functional>
#include <unordered_map>

// What an update handler says of a command before its menu item is shown.
class CommandState {
public:
    explicit CommandState(CommandId id) : m_id(id) {}
    void setEnabled(bool on = true) { m_enabled = on; }
    void setChecked(int check = 1) { m_check = check; }

    CommandId m_id;
    bool m_enabled = true;
    int m_check = 0;
};

// Something that handles commands by id: the views, the document, the frame
// and the application each keep a map of their handlers.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Runs the handler of `id`; false when this target has none.
    bool runCommand(CommandId id);
    // Lets the update handler of `id` set `ui`; false when this target has no
    // handler for `id`. A handler without an update handler leaves it enabled.
    bool updateCommandState(CommandState& ui);

protected:
    void handleCommand(CommandId id, std::function<void()> handler,
                       std::function<void(CommandState&)> update = {});
    void handleCommandRange(CommandId first, CommandId last, std::function<void(CommandId)> handler,
                            std::function<void(CommandState&)> update = {});

private:
    struct Handler {
        std::function<void(CommandId)> run;
        std::function<void(CommandState&)> update;
    };
    std::unordered_map<CommandId, Handler> m_map;
};
