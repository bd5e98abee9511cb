#pragma once

#include <functional>
#include <unordered_map>

// What an update handler says of a command before its menu item is shown.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}
    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(int check = 1) { m_nCheck = check; }

    int m_nID;
    bool m_bEnabled = true;
    int m_nCheck = 0;
};

// Something that handles commands by id: the views, the document, the frame
// and the application each keep a map of their handlers.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    bool HandlesCommand(int id) const { return m_map.count(id) != 0; }
    // Runs the handler of `id`; false when this target has none.
    bool OnCmdMsg(int id);
    // Lets the update handler of `id` set `ui`; false when this target has no
    // handler for `id`. A handler without an update handler leaves it enabled.
    bool OnUpdateCmdUI(CCmdUI& ui);

protected:
    void OnCommand(int id, std::function<void()> handler, std::function<void(CCmdUI&)> update = {});
    void OnCommandRange(int first, int last, std::function<void(int)> handler,
                        std::function<void(CCmdUI&)> update = {});

private:
    struct Entry {
        std::function<void(int)> run;
        std::function<void(CCmdUI&)> update;
    };
    std::unordered_map<int, Entry> m_map;
};
