#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace pinbox {

// The page a running browser shows; a field the browser did not give is empty.
struct BrowserPage {
    std::string address;
    std::string title;
};

// One browser this system can ask for the page it shows.
class PageProvider {
public:
    virtual ~PageProvider() = default;
    // Nothing when the browser does not run, cannot be read or `stop` was
    // requested; a page, perhaps with empty fields, when it runs.
    virtual std::optional<BrowserPage> currentPage(std::stop_token stop) = 0;
};

// The browsers the browser link asks, in order: the first that runs gives
// the page. Safe to ask from any thread while providers are added.
class CurrentPageSource {
public:
    void add(std::shared_ptr<PageProvider> provider);
    void clear();

    // Each step is logged when `log` is set.
    std::optional<BrowserPage> currentPage(std::stop_token stop, bool log) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<PageProvider>> m_providers;
};

} // namespace pinbox
