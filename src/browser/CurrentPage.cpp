// The browser link: asking the running browsers, in order, for the page they
// show.

#include "browser/CurrentPage.h"

#include "diag/DebugLog.h"

namespace pinbox {

namespace {

// The page as the log has always shown it: `"address","title",""`.
std::string logText(const BrowserPage& page) {
    return "\"" + page.address + "\",\"" + page.title + "\",\"\"";
}

} // namespace

void CurrentPageSource::add(std::shared_ptr<PageProvider> provider) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_providers.push_back(std::move(provider));
}

void CurrentPageSource::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_providers.clear();
}

std::optional<BrowserPage> CurrentPageSource::currentPage(std::stop_token stop, bool log) const {
    std::vector<std::shared_ptr<PageProvider>> providers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        providers = m_providers;
    }
    for (const std::shared_ptr<PageProvider>& provider : providers) {
        if (stop.stop_requested()) {
            break;
        }
        if (log) {
            debugPrintf(1, "=>%s()\n", "GetURL");
            debugPrintf(1, "GetDDEConv(WWW_GetWindowInfo)\n");
        }
        std::optional<BrowserPage> page;
        try {
            page = provider->currentPage(stop);
        } catch (...) {
            // Out of memory on a huge session: as if that browser did not run.
        }
        if (page) {
            if (log) {
                debugPrintf(1, "szURL_Titles=/%s/\n", logText(*page).c_str());
                debugPrintf(1, "<=%s()\n", "GetURL");
            }
            return page;
        }
    }
    return std::nullopt;
}

} // namespace pinbox
