#include "browser/CurrentPage.h"
#include "platform/DdeClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

HDDEDATA Callback(unsigned, unsigned, HCONV, HSZ, HSZ, HDDEDATA, std::uintptr_t, std::uintptr_t) {
    return nullptr;
}

// A browser that takes the window-information topic and answers with
// `reply` (no data when there is none).
class Browser : public DdeProvider {
public:
    explicit Browser(std::optional<std::string> reply) : m_reply(std::move(reply)) {}
    std::shared_ptr<DdeServerConversation> Connect(const std::string& topic,
                                                   std::stop_token) override {
        if (topic != "WWW_GetWindowInfo") {
            return nullptr;
        }
        return std::make_shared<Page>(m_reply);
    }

private:
    struct Page : DdeServerConversation {
        explicit Page(std::optional<std::string> reply) : m_reply(std::move(reply)) {}
        std::optional<std::string> request(const std::string& item) override {
            return item == "0xFFFFFFFF" ? m_reply : std::nullopt;
        }
        std::optional<std::string> m_reply;
    };
    std::optional<std::string> m_reply;
};

TEST(currentPage, TheFirstServiceThatTalksGivesThePage) {
    struct Case {
        const char* name;
        std::optional<std::optional<std::string>> netscape; // unset: not running
        std::optional<std::optional<std::string>> iexplore;
        std::optional<pinbox::BrowserPage> page;
    };
    const Case cases[] = {
        {"netscape answers", R"("http://n/","N","")", R"("http://i/","I","")",
         pinbox::BrowserPage{"http://n/", "N"}},
        {"only the other runs", std::nullopt, R"("http://i/","I","")",
         pinbox::BrowserPage{"http://i/", "I"}},
        {"netscape talks but sends nothing", std::optional<std::string>(), R"("http://i/","I","")",
         pinbox::BrowserPage{}},
        {"neither runs", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ddeClearProviders();
        if (c.netscape) {
            ddeRegisterProvider("NETSCAPE", std::make_shared<Browser>(*c.netscape));
        }
        if (c.iexplore) {
            ddeRegisterProvider("IEXPLORE", std::make_shared<Browser>(*c.iexplore));
        }
        unsigned instance = 0;
        ASSERT_EQ(ddeInitialize(&instance, Callback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        std::optional<pinbox::BrowserPage> page = pinbox::currentPage(instance, false);
        ASSERT_EQ(page.has_value(), c.page.has_value());
        if (page) {
            EXPECT_EQ(page->address, c.page->address);
            EXPECT_EQ(page->title, c.page->title);
        }
        ddeUninitialize(instance);
    }
    ddeClearProviders();
}

} // namespace
