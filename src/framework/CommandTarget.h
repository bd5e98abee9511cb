#pragma once

#include <functional>
#include <unordered_map>

// What an update handler says of a command before its menu item is shown.
class CommandState {
public:
    explicit CommandState(int id) : m_id(id) {}
    void setEnabled(bool on = true) { m_enabled = on; }
    void setChecked(int check = 1) { m_check = check; }

    int m_id;
    bool m_enabled = true;
    int m_check = 0;
};

// Something that handles commands by id: the views, the document, the frame
// and the application each keep a map of their handlers.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Runs the handler of `id`; false when this target has none.
    bool runCommand(int id);
    // Lets the update handler of `id` set `ui`; false when this target has no
    // handler for `id`. A handler without an update handler leaves it enabled.
    bool updateCommandState(CommandState& ui);

protected:
    void handleCommand(int id, std::function<void()> handler,
                       std::function<void(CommandState&)> update = {});
    void handleCommandRange(int first, int last, std::function<void(int)> handler,
                            std::function<void(CommandState&)> update = {});

private:
    struct Handler {
        std::function<void(int)> run;
        std::function<void(CommandState&)> update;
    };
    std::unordered_map<int, Handler> m_map;
};
