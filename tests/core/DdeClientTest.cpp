/*
 * Tests a DDE client interface whose calls are answered by providers registered under a service
 * name in the same process. ddeConnect opens a conversation, ddeClientTransaction asks it for an
 * item, and the reply is a data handle that the caller accesses and frees. A call ends at its
 * time-out while the provider may work on, so tests hold providers at a Gate and later wait for
 * pending calls to end. Providers and handle counts are shared by the whole process; the fixture
 * therefore clears the providers and measures the counts around each test.
 */
#include "platform/DdeClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// ddeInitialize refuses a null callback, so one must be given. It does nothing: the tests take
// their results from return values and ddeGetLastError.
HDDEDATA Callback(unsigned, unsigned, HCONV, HSZ, HSZ, HDDEDATA, std::uintptr_t, std::uintptr_t) {
    return nullptr;
}

// A door that provider calls wait behind until the test opens it; after ten
// seconds it opens by itself, so that a time-out that is not kept fails the
// test instead of hanging it.
class Gate {
public:
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The flag is checked before waiting and after each wake-up, so a gate opened early lets
        // later callers straight through and a spurious wake-up does not open it.
        m_open.wait_for(lock, 10s, [this] { return m_isOpen; });
    }
    void Open() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_isOpen = true;
        }
        // Notified after the lock is released, so that a woken thread can take the mutex at once.
        m_open.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_open;
    bool m_isOpen = false;
};

// Makes a conversation out of a function, so that each test can write its replies as a lambda. An
// exception from the function passes on to whoever called request.
class FunctionConversation : public DdeServerConversation {
public:
    explicit FunctionConversation(std::function<std::optional<std::string>(const std::string&)> f)
        : m_request(std::move(f)) {}
    std::optional<std::string> request(const std::string& item) override { return m_request(item); }

private:
    std::function<std::optional<std::string>(const std::string&)> m_request;
};

// Accepts the topics `connect` accepts; records what it was asked.
class FunctionProvider : public DdeProvider {
public:
    using Connector = std::function<std::shared_ptr<DdeServerConversation>(const std::string&)>;
    explicit FunctionProvider(Connector connect) : m_connect(std::move(connect)) {}
    std::shared_ptr<DdeServerConversation> Connect(const std::string& topic,
                                                   std::stop_token) override {
        {
            // Connect runs on a worker while a test may read topics, so both take the mutex. It is
            // released before m_connect, which may block at a Gate; held longer, it would block
            // the test's reading too.
            std::lock_guard<std::mutex> lock(mutex);
            topics.push_back(topic);
        }
        return m_connect(topic);
    }

    std::mutex mutex;
    std::vector<std::string> topics;

private:
    Connector m_connect;
};

// A provider whose one topic answers items with `reply(item)`.
std::shared_ptr<FunctionProvider>
Answering(std::function<std::optional<std::string>(const std::string&)> reply) {
    // The reply function is captured by value and copied into each conversation, so a conversation
    // does not depend on the provider for it.
    return std::make_shared<FunctionProvider>(
        [reply](const std::string& topic) -> std::shared_ptr<DdeServerConversation> {
            if (topic != "TOPIC") {
                return nullptr;
            }
            return std::make_shared<FunctionConversation>(reply);
        });
}

// Gives the counts expected after adding handles to a base, which is taken by value and so left
// unchanged. Plus(m_base, 1, 2, 0, 0) means one instance and two strings more than before the
// test.
DdeHandleCounts Plus(DdeHandleCounts base, std::size_t instances, std::size_t strings,
                     std::size_t conversations, std::size_t data) {
    base.instances += instances;
    base.strings += strings;
    base.conversations += conversations;
    base.data += data;
    return base;
}

// Polls until no provider call is running, for ten seconds at most. A failed ASSERT returns only
// from this helper, so the calling test goes on after it.
void WaitForWorkers() {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (ddePendingCalls() != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(ddePendingCalls(), 0u);
}

// Gives each test one initialized instance in m_inst and checks at the end that all handles made
// since SetUp are gone.
class DdeClientTest : public testing::Test {
protected:
    void SetUp() override {
        ddeClearProviders();
        // Taken before the instance is made, so that TearDown can expect the same figures once the
        // instance has ended.
        m_base = ddeLiveHandles();
        ASSERT_EQ(ddeInitialize(&m_inst, Callback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
        ASSERT_NE(m_inst, 0u);
    }
    void TearDown() override {
        // The result is not checked, because a test may have ended the instance itself and set
        // m_inst to 0.
        ddeUninitialize(m_inst);
        // The counts are compared only after the workers are done, when no late answer can still
        // change them.
        WaitForWorkers();
        ddeClearProviders();
        EXPECT_EQ(ddeLiveHandles(), m_base);
    }

    // The caller owns the handle and frees it, or leaves it to ddeUninitialize, which frees the
    // strings of its instance.
    HSZ Str(const char* text) {
        HSZ hsz = ddeCreateStringHandle(m_inst, text, CP_WINANSI);
        EXPECT_NE(hsz, nullptr) << text;
        return hsz;
    }
    HCONV Connect(const char* service, const char* topic) {
        HSZ s = Str(service);
        HSZ t = Str(topic);
        HCONV conv = ddeConnect(m_inst, s, t, nullptr);
        // Tests read the error of ddeConnect after this helper returns, so a successful free must
        // leave the last error as it is. The conversation does not need its two strings once it is
        // open.
        EXPECT_TRUE(ddeFreeStringHandle(m_inst, s));
        EXPECT_TRUE(ddeFreeStringHandle(m_inst, t));
        return conv;
    }
    // Sends one synchronous request, with the time-out in milliseconds. The caller owns the data
    // handle returned, which is null when no data came; the reason is then in ddeGetLastError.
    HDDEDATA request(HCONV conv, const char* item, std::uint32_t timeout) {
        HSZ hsz = Str(item);
        HDDEDATA data =
            ddeClientTransaction(nullptr, 0, conv, hsz, CF_TEXT, XTYP_REQUEST, timeout, nullptr);
        EXPECT_TRUE(ddeFreeStringHandle(m_inst, hsz));
        return data;
    }

    DdeHandleCounts m_base;
    std::uint32_t m_inst = 0;
};

TEST_F(DdeClientTest, ARequestGivesTheProvidersTextAndEveryHandleIsFreed) {
    auto provider = Answering([](const std::string& item) { return "reply to " + item; });
    ddeRegisterProvider("NETSCAPE", provider);
    // A registered provider takes no handle; the one added is the fixture's instance.
    EXPECT_EQ(ddeLiveHandles(), Plus(m_base, 1, 0, 0, 0));

    HSZ service = Str("netscape"); // names are not case-sensitive
    HSZ topic = Str("TOPIC");
    EXPECT_EQ(ddeLiveHandles(), Plus(m_base, 1, 2, 0, 0));
    HCONV conv = ddeConnect(m_inst, service, topic, nullptr);
    ASSERT_NE(conv, nullptr);
    EXPECT_TRUE(ddeFreeStringHandle(m_inst, service));
    EXPECT_TRUE(ddeFreeStringHandle(m_inst, topic));
    // Both strings are gone while the conversation stays open.
    EXPECT_EQ(ddeLiveHandles(), Plus(m_base, 1, 0, 1, 0));
    EXPECT_EQ(provider->topics, std::vector<std::string>{"TOPIC"});

    HSZ item = Str("0xFFFFFFFF");
    std::uint32_t result = 7;
    HDDEDATA data =
        ddeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 20000, &result);
    ASSERT_NE(data, nullptr);
    EXPECT_NE(result, 0u);
    EXPECT_TRUE(ddeFreeStringHandle(m_inst, item));
    EXPECT_EQ(ddeLiveHandles(), Plus(m_base, 1, 0, 1, 1));

    std::uint32_t size = 0;
    unsigned char* bytes = ddeAccessData(data, &size);
    ASSERT_NE(bytes, nullptr);
    const std::string expected = "reply to 0xFFFFFFFF";
    // The reply has 19 characters, so 20 bytes are expected.
    ASSERT_EQ(size, expected.size() + 1) << "text and its NUL";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes)), expected);
    EXPECT_TRUE(ddeUnaccessData(data));
    EXPECT_FALSE(ddeUnaccessData(data)) << "not accessed any more";
    EXPECT_TRUE(ddeFreeDataHandle(data));
    EXPECT_TRUE(ddeDisconnect(conv));
    EXPECT_EQ(ddeLiveHandles(), Plus(m_base, 1, 0, 0, 0));

    // Freed handles are refused, not reused.
    EXPECT_FALSE(ddeFreeDataHandle(data));
    // size still holds 20 from the first access, so the zero checked next shows that a refused
    // access resets it.
    EXPECT_EQ(ddeAccessData(data, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(ddeDisconnect(conv));
    EXPECT_FALSE(ddeFreeStringHandle(m_inst, item));
    // Nothing keeps the handle of "x", so it lives until the instance ends; the last check of this
    // test relies on that.
    EXPECT_EQ(ddeClientTransaction(nullptr, 0, conv, Str("x"), CF_TEXT, XTYP_REQUEST, 100, nullptr),
              nullptr);
    EXPECT_TRUE(ddeUninitialize(m_inst));
    EXPECT_FALSE(ddeUninitialize(m_inst));
    // Keeps TearDown from passing on the number of an instance that has already ended.
    m_inst = 0;
    EXPECT_EQ(ddeLiveHandles(), m_base) << "the instance took its last string with it";
}

TEST_F(DdeClientTest, ARefusedConnectionGivesNoConversation) {
    struct Case {
        const char* name;
        std::shared_ptr<DdeProvider> provider; // registered as "SERVICE"
        const char* service;
        const char* topic;
    };
    auto answering = Answering([](const std::string&) { return std::string("x"); });
    auto throwing = std::make_shared<FunctionProvider>(
        [](const std::string&) -> std::shared_ptr<DdeServerConversation> {
            throw std::runtime_error("broken");
        });
    const Case cases[] = {
        {"no provider at all", nullptr, "SERVICE", "TOPIC"},
        {"another service", answering, "OTHER", "TOPIC"},
        {"a topic it refuses", answering, "SERVICE", "NOTOPIC"},
        {"a provider that throws", throwing, "SERVICE", "TOPIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the provider of the case before, which would otherwise still be there for the
        // next one.
        ddeClearProviders();
        ddeRegisterProvider("SERVICE", c.provider);
        EXPECT_EQ(Connect(c.service, c.topic), nullptr);
        EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_NO_CONV_ESTABLISHED);
        EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_NO_ERROR) << "reading the error clears it";
        // A refusal leaves only the instance: no conversation, and no strings, as Connect frees
        // its own.
        EXPECT_EQ(ddeLiveHandles(), Plus(m_base, 1, 0, 0, 0));
    }
    // Registering null removes a service.
    ddeRegisterProvider("SERVICE", answering);
    HCONV conv = Connect("SERVICE", "TOPIC");
    ASSERT_NE(conv, nullptr);
    ddeDisconnect(conv);
    // Removal ignores case as well: "service" takes away what was registered as "SERVICE".
    ddeRegisterProvider("service", nullptr);
    EXPECT_EQ(Connect("SERVICE", "TOPIC"), nullptr);
}

TEST_F(DdeClientTest, NoDataFromTheProviderGivesNoDataHandle) {
    // Three outcomes: an empty string is an answer, while an unset optional and an exception both
    // end as DMLERR_NOTPROCESSED.
    ddeRegisterProvider("S", Answering([](const std::string& item) -> std::optional<std::string> {
                            if (item == "known") {
                                return std::string(); // empty text is still data
                            }
                            if (item == "throws") {
                                throw std::runtime_error("broken");
                            }
                            return std::nullopt;
                        }));
    HCONV conv = Connect("S", "TOPIC");
    ASSERT_NE(conv, nullptr);
    EXPECT_EQ(request(conv, "unknown", 1000), nullptr);
    EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_NOTPROCESSED);
    EXPECT_EQ(request(conv, "throws", 1000), nullptr);
    EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_NOTPROCESSED);
    // The same conversation still answers after the provider has thrown.
    HDDEDATA data = request(conv, "known", 1000);
    ASSERT_NE(data, nullptr);
    std::uint32_t size = 0;
    ASSERT_NE(ddeAccessData(data, &size), nullptr);
    // An empty text is just its closing NUL.
    EXPECT_EQ(size, 1u);
    ddeUnaccessData(data);
    ddeFreeDataHandle(data);
    ddeDisconnect(conv);
}

TEST_F(DdeClientTest, ARequestEndsAtItsTimeOutAndTheLateAnswerIsDropped) {
    // Shared, because the reply runs on a worker that can outlast the call; the copy in the lambda
    // keeps the gate alive for it.
    auto gate = std::make_shared<Gate>();
    ddeRegisterProvider("SLOW", Answering([gate](const std::string& item) {
                            if (item == "wait") {
                                gate->Wait();
                            }
                            return std::optional<std::string>("late " + item);
                        }));
    HCONV conv = Connect("SLOW", "TOPIC");
    ASSERT_NE(conv, nullptr);

    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(request(conv, "wait", 100), nullptr);
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_DATAACKTIMEOUT);
    EXPECT_GE(waited, 100ms);
    // The gate gives way by itself after 10 s, so a limit of 5 s tells a kept time-out of 100 ms
    // from a call that simply waited for the gate.
    EXPECT_LT(waited, 5s) << "the caller is not held past the time-out";
    // The time-out ends the caller's wait, not the provider's work: the worker is still at the
    // gate.
    EXPECT_EQ(ddePendingCalls(), 1u);

    // The conversation is busy until the late answer is in.
    EXPECT_EQ(request(conv, "now", 100), nullptr);
    EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_BUSY);

    gate->Open();
    WaitForWorkers();
    EXPECT_EQ(ddeLiveHandles(), Plus(m_base, 1, 0, 1, 0)) << "the late answer made no data";
    // The conversation is usable again, and the answer must be "late now": the dropped "late wait"
    // may not turn up as the reply to a later request.
    HDDEDATA data = request(conv, "now", 1000);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(ddeAccessData(data, nullptr)), "late now");
    ddeUnaccessData(data);
    ddeFreeDataHandle(data);
    ddeDisconnect(conv);
}

TEST_F(DdeClientTest, AConnectionEndsAtTheConnectTimeOut) {
    auto gate = std::make_shared<Gate>();
    auto provider = std::make_shared<FunctionProvider>(
        [gate](const std::string&) -> std::shared_ptr<DdeServerConversation> {
            gate->Wait();
            return std::make_shared<FunctionConversation>(
                [](const std::string&) { return std::optional<std::string>("x"); });
        });
    ddeRegisterProvider("SLOW", provider);
    // The limit belongs to the instance and is set before connecting; the provider stays at the
    // gate well beyond these 100 ms.
    ASSERT_TRUE(ddeSetConnectTimeout(m_inst, 100));
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Connect("SLOW", "TOPIC"), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_NO_CONV_ESTABLISHED);
    gate->Open();
    // The provider now returns a conversation that nobody waits for, and the count below shows
    // that it got no handle.
    WaitForWorkers();
    EXPECT_EQ(ddeLiveHandles(), Plus(m_base, 1, 0, 0, 0)) << "the late acceptance opened nothing";
}

// A provider still working on a call that was given up takes no other: a
// caller who asks again cannot start a second worker beside the first.
TEST_F(DdeClientTest, AProviderRefusesEveryCallWhileOneStillRuns) {
    auto gate = std::make_shared<Gate>();
    auto provider = std::make_shared<FunctionProvider>(
        [gate](const std::string& topic) -> std::shared_ptr<DdeServerConversation> {
            if (topic == "SLOW") {
                gate->Wait();
            }
            return std::make_shared<FunctionConversation>(
                [](const std::string& item) { return std::optional<std::string>("x" + item); });
        });
    ddeRegisterProvider("P", provider);
    ddeRegisterProvider("OTHER", Answering([](const std::string&) { return std::string("o"); }));
    // Opened while the provider is still free, to show later that its being busy also holds up
    // conversations that already exist.
    HCONV open = Connect("P", "TOPIC");
    ASSERT_NE(open, nullptr);

    ASSERT_TRUE(ddeSetConnectTimeout(m_inst, 100));
    // Gives up after 100 ms and leaves the provider's one worker at the gate, which is the state
    // the following checks need.
    EXPECT_EQ(Connect("P", "SLOW"), nullptr);
    EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_NO_CONV_ESTABLISHED);
    ASSERT_EQ(ddePendingCalls(), 1u);

    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Connect("P", "TOPIC"), nullptr);
    EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_BUSY);
    EXPECT_EQ(request(open, "1", 1000), nullptr) << "a conversation opened before is busy too";
    EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_BUSY);
    // Both refusals together must take less than a single connect time-out, so neither can have
    // waited for the provider.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 100ms) << "refused at once";
    EXPECT_EQ(ddePendingCalls(), 1u) << "no second worker";
    {
        std::lock_guard<std::mutex> lock(provider->mutex);
        // The refused connection would have added a second "TOPIC", so its absence shows that the
        // provider was not called at all.
        EXPECT_EQ(provider->topics, (std::vector<std::string>{"TOPIC", "SLOW"}));
    }
    // Another provider is not held up.
    HCONV other = Connect("OTHER", "TOPIC");
    EXPECT_NE(other, nullptr);
    ddeDisconnect(other);

    gate->Open();
    WaitForWorkers();
    // Once the worker has ended, the old conversation answers again, and with the reply to "2",
    // not to the refused "1".
    HDDEDATA data = request(open, "2", 1000);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(ddeAccessData(data, nullptr)), "x2");
    ddeUnaccessData(data);
    ddeFreeDataHandle(data);
    HCONV again = Connect("P", "TOPIC");
    EXPECT_NE(again, nullptr);
    ddeDisconnect(again);
    ddeDisconnect(open);
}

TEST_F(DdeClientTest, AGivenUpConnectionIsToldToStop) {
    // Atomic and shared, since the provider writes it on a worker while the test holds it on
    // another thread.
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    struct Working : DdeProvider {
        std::shared_ptr<std::atomic<bool>> stopped;
        std::shared_ptr<DdeServerConversation> Connect(const std::string&,
                                                       std::stop_token stop) override {
            // Works until told to stop; ten seconds at most, so that a stop
            // that never comes fails the test instead of hanging it.
            auto deadline = std::chrono::steady_clock::now() + 10s;
            while (!stop.stop_requested() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(1ms);
            }
            *stopped = stop.stop_requested();
            return nullptr;
        }
    };
    auto provider = std::make_shared<Working>();
    provider->stopped = stopped;
    ddeRegisterProvider("WORK", provider);
    ASSERT_TRUE(ddeSetConnectTimeout(m_inst, 100));
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Connect("WORK", "TOPIC"), nullptr);
    // Connect returns at its time-out while the provider may still be running, so its end must be
    // awaited before the flag is read.
    WaitForWorkers();
    // A provider that is told to stop ends soon after the 100 ms; one that is not would run to its
    // own limit of 10 s and leave the flag false.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_TRUE(*stopped);
}

TEST_F(DdeClientTest, EndingAnInstanceFreesWhatItStillHolds) {
    ddeRegisterProvider("S", Answering([](const std::string&) { return std::string("x"); }));
    // A second instance, to show that ending the first frees only what belongs to the first.
    std::uint32_t other = 0;
    ASSERT_EQ(ddeInitialize(&other, Callback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    EXPECT_NE(other, m_inst);
    HSZ otherString = ddeCreateStringHandle(other, "kept", CP_WINANSI);
    ASSERT_NE(otherString, nullptr);

    HCONV conv = Connect("S", "TOPIC");
    ASSERT_NE(conv, nullptr);
    HDDEDATA data = request(conv, "item", 1000);
    ASSERT_NE(data, nullptr);
    Str("left over");
    // Two instances, the strings "kept" and "left over", one conversation and one data handle;
    // Connect and request have freed the strings they made.
    EXPECT_EQ(ddeLiveHandles(), Plus(m_base, 2, 2, 1, 1));

    EXPECT_TRUE(ddeUninitialize(m_inst));
    m_inst = 0;
    // Only the second instance and its string "kept" remain.
    EXPECT_EQ(ddeLiveHandles(), Plus(m_base, 1, 1, 0, 0));
    EXPECT_EQ(ddeAccessData(data, nullptr), nullptr);
    EXPECT_FALSE(ddeDisconnect(conv));
    EXPECT_TRUE(ddeFreeStringHandle(other, otherString));
    EXPECT_TRUE(ddeUninitialize(other));
}

TEST_F(DdeClientTest, BadArgumentsAreRefused) {
    ddeRegisterProvider("S", Answering([](const std::string&) { return std::string("x"); }));
    // The number passed in must be 0: fresh qualifies, while used, holding 5, is refused.
    std::uint32_t fresh = 0;
    std::uint32_t used = 5;
    EXPECT_EQ(ddeInitialize(nullptr, Callback, APPCMD_CLIENTONLY, 0), DMLERR_INVALIDPARAMETER);
    EXPECT_EQ(ddeInitialize(&fresh, nullptr, APPCMD_CLIENTONLY, 0), DMLERR_INVALIDPARAMETER);
    EXPECT_EQ(ddeInitialize(&used, Callback, APPCMD_CLIENTONLY, 0), DMLERR_INVALIDPARAMETER);
    EXPECT_EQ(ddeInitialize(&fresh, Callback, 0, 0), DMLERR_DLL_USAGE);
    // The refused calls have not written an instance number.
    EXPECT_EQ(fresh, 0u);
    // Takes no instance, so it acts on the whole process. It has to be set back to
    // DMLERR_NO_ERROR, or the SetUp of a later test could fail.
    ddeFailInitialize(DMLERR_SYS_ERROR);
    EXPECT_EQ(ddeInitialize(&fresh, Callback, APPCMD_CLIENTONLY, 0), DMLERR_SYS_ERROR);
    ddeFailInitialize(DMLERR_NO_ERROR);
    EXPECT_EQ(fresh, 0u);

    // The fixture's number plus 1000 is used as one that belongs to no instance.
    EXPECT_EQ(ddeCreateStringHandle(m_inst + 1000, "x", CP_WINANSI), nullptr);
    EXPECT_EQ(ddeCreateStringHandle(m_inst, nullptr, CP_WINANSI), nullptr);
    EXPECT_EQ(ddeCreateStringHandle(m_inst, "x", 1200), nullptr) << "only CP_WINANSI";
    const std::string longest(kDdeMaxStringLength, 'n');
    // The greatest length is still accepted and one character more is refused. Code page 0 is
    // accepted here as well as CP_WINANSI.
    HSZ fits = ddeCreateStringHandle(m_inst, longest.c_str(), 0);
    EXPECT_NE(fits, nullptr);
    ddeFreeStringHandle(m_inst, fits);
    EXPECT_EQ(ddeCreateStringHandle(m_inst, (longest + "n").c_str(), CP_WINANSI), nullptr);
    EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_INVALIDPARAMETER);
    EXPECT_EQ(ddeGetLastError(m_inst + 1000), DMLERR_DLL_NOT_INITIALIZED);

    // A string of another instance, or a conversation handle used as a string.
    std::uint32_t other = 0;
    ASSERT_EQ(ddeInitialize(&other, Callback, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    // Has the same text as the registered service, so only its owner can be the reason for the
    // refusals below.
    HSZ foreign = ddeCreateStringHandle(other, "S", CP_WINANSI);
    HSZ topic = Str("TOPIC");
    EXPECT_EQ(ddeConnect(m_inst, foreign, topic, nullptr), nullptr);
    EXPECT_FALSE(ddeFreeStringHandle(m_inst, foreign));
    HCONV conv = Connect("S", "TOPIC");
    ASSERT_NE(conv, nullptr);
    // The value is a live handle but of the wrong kind, so being known is not enough: the kind is
    // checked too.
    EXPECT_EQ(ddeConnect(m_inst, reinterpret_cast<HSZ>(conv), topic, nullptr), nullptr);

    HSZ item = Str("item");
    struct Transaction {
        const char* name;
        unsigned format;
        unsigned type;
        std::uint32_t timeout;
        HSZ item;
    };
    // Each row differs from a valid request in one thing only, so the refusal must be due to that
    // one.
    const Transaction refused[] = {
        {"another format", 13, XTYP_REQUEST, 1000, item},
        {"another type", CF_TEXT, 0x4050, 1000, item},
        {"asynchronous", CF_TEXT, XTYP_REQUEST, TIMEOUT_ASYNC, item},
        {"no item", CF_TEXT, XTYP_REQUEST, 1000, nullptr},
        {"another instance's item", CF_TEXT, XTYP_REQUEST, 1000, foreign},
    };
    for (const Transaction& t : refused) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(
            ddeClientTransaction(nullptr, 0, conv, t.item, t.format, t.type, t.timeout, nullptr),
            nullptr);
        EXPECT_EQ(ddeGetLastError(m_inst), DMLERR_INVALIDPARAMETER);
    }
    // A request only fetches data, so handing in a buffer to send is refused, although the rest of
    // the call is valid.
    unsigned char poke[] = "data";
    EXPECT_EQ(
        ddeClientTransaction(poke, sizeof poke, conv, item, CF_TEXT, XTYP_REQUEST, 1000, nullptr),
        nullptr);
    EXPECT_EQ(ddeClientTransaction(nullptr, 0, nullptr, item, CF_TEXT, XTYP_REQUEST, 1000, nullptr),
              nullptr);
    EXPECT_EQ(ddeAccessData(nullptr, nullptr), nullptr);
    EXPECT_FALSE(ddeFreeDataHandle(nullptr));
    EXPECT_FALSE(ddeDisconnect(nullptr));

    ddeFreeStringHandle(m_inst, item);
    ddeFreeStringHandle(m_inst, topic);
    ddeDisconnect(conv);
    // Also frees the string foreign, which is not freed on its own and would otherwise upset the
    // count in TearDown.
    EXPECT_TRUE(ddeUninitialize(other));
}

TEST_F(DdeClientTest, ConversationsRunSideBySide) {
    ddeRegisterProvider("A", Answering([](const std::string& item) { return "a:" + item; }));
    ddeRegisterProvider("B", Answering([](const std::string& item) { return "b:" + item; }));
    HCONV a = Connect("A", "TOPIC");
    HCONV b = Connect("B", "TOPIC");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Asked in the opposite order to the connecting, with both replies held at once, so that
    // mixed-up conversations or data handles would show in the texts.
    HDDEDATA fromB = request(b, "1", 1000);
    HDDEDATA fromA = request(a, "2", 1000);
    ASSERT_NE(fromA, nullptr);
    ASSERT_NE(fromB, nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(ddeAccessData(fromA, nullptr)), "a:2");
    EXPECT_STREQ(reinterpret_cast<char*>(ddeAccessData(fromB, nullptr)), "b:1");
    ddeUnaccessData(fromA);
    ddeUnaccessData(fromB);
    ddeFreeDataHandle(fromA);
    ddeFreeDataHandle(fromB);
    ddeDisconnect(a);
    ddeDisconnect(b);
}

} // namespace
