/*
 * Checks how CurrentPageSource chooses among browsers: it asks them in the order they were added
 * and stops at the first that returns a value. Providers with a fixed answer play the browsers and
 * count their calls, so a test sees both which page came back and who was asked for it. Further
 * tests cover a request stopped beforehand, an emptied source and a provider that throws.
 */
#include "browser/CurrentPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace {

using pinbox::BrowserPage;

// A browser that runs and shows `page` (or does not run when unset), and
// counts how often it was asked.
class Browser : public pinbox::PageProvider {
public:
    explicit Browser(std::optional<BrowserPage> page) : m_page(std::move(page)) {}
    std::optional<BrowserPage> currentPage(std::stop_token) override {
        ++m_asked;
        return m_page;
    }
    // Public, so that a test can read it through the pointer it keeps after adding the browser to
    // the source.
    int m_asked = 0;

private:
    std::optional<BrowserPage> m_page;
};

TEST(CurrentPageSource, TheFirstBrowserThatRunsGivesThePage) {
    struct Case {
        const char* name;
        std::optional<BrowserPage> first; // unset: not running
        std::optional<BrowserPage> second;
        std::optional<BrowserPage> page;
        int secondAsked;
    };
    // Only an unset optional passes the question on. An empty BrowserPage is still a value, so in
    // the third case it is the answer and the second browser is asked 0 times.
    const Case cases[] = {
        {"the first answers", BrowserPage{"http://n/", "N"}, BrowserPage{"http://i/", "I"},
         BrowserPage{"http://n/", "N"}, 0},
        {"only the second runs", std::nullopt, BrowserPage{"http://i/", "I"},
         BrowserPage{"http://i/", "I"}, 1},
        {"the first runs but shows nothing", BrowserPage{}, BrowserPage{"http://i/", "I"},
         BrowserPage{}, 0},
        {"neither runs", std::nullopt, std::nullopt, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pinbox::CurrentPageSource source;
        auto first = std::make_shared<Browser>(c.first);
        auto second = std::make_shared<Browser>(c.second);
        source.add(first);
        source.add(second);
        std::optional<BrowserPage> page = source.currentPage({}, false);
        // Has to end the test on a mismatch, since c.page is dereferenced below whenever page is
        // set.
        ASSERT_EQ(page.has_value(), c.page.has_value());
        if (page) {
            EXPECT_EQ(page->address, c.page->address);
            EXPECT_EQ(page->title, c.page->title);
        }
        EXPECT_EQ(first->m_asked, 1);
        EXPECT_EQ(second->m_asked, c.secondAsked);
    }
}

TEST(CurrentPageSource, AStoppedRequestAsksNoBrowser) {
    pinbox::CurrentPageSource source;
    auto browser = std::make_shared<Browser>(BrowserPage{"http://n/", "N"});
    source.add(browser);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(source.currentPage(stop.get_token(), false).has_value());
    EXPECT_EQ(browser->m_asked, 0);
    // The next request is not stopped, so getting nothing from it shows that clear removed the
    // browser; the count stays 0.
    source.clear();
    EXPECT_FALSE(source.currentPage({}, false).has_value());
    EXPECT_EQ(browser->m_asked, 0);
}

// A browser whose reading fails (a session too large for memory) counts as
// one that does not run.
TEST(CurrentPageSource, ABrowserThatThrowsIsPassedOver) {
    struct Throwing : pinbox::PageProvider {
        std::optional<BrowserPage> currentPage(std::stop_token) override { throw std::bad_alloc(); }
    };
    pinbox::CurrentPageSource source;
    // Added first, so the second browser is reached only if the exception is caught inside the
    // source and the search goes on.
    source.add(std::make_shared<Throwing>());
    source.add(std::make_shared<Browser>(BrowserPage{"http://i/", "I"}));
    std::optional<BrowserPage> page = source.currentPage({}, false);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->address, "http://i/");
}

} // namespace
