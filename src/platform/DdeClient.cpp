/*
 * Keeps instances, strings, conversations and answers in one process-wide table behind a mutex,
 * and runs provider calls on worker threads with a time limit. A client goes from ddeInitialize
 * through string handles and ddeConnect to ddeClientTransaction, whose answer is read with
 * ddeAccessData and then freed. The two calls that reach a provider check and copy what they need
 * under the lock, let the provider work unlocked in runBounded, then lock again and make sure the
 * instance still exists before they store anything.
 */
#include "platform/DdeClient.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// lastError holds the latest failure until ddeGetLastError reads it; a call that succeeds leaves
// it as it was.
struct Instance {
    PFNCALLBACK callback = nullptr;
    unsigned lastError = DMLERR_NO_ERROR;
    std::uint32_t connectTimeout = kDdeDefaultConnectTimeout;
};

struct StringHandle {
    std::uint32_t instance = 0;
    std::string text;
};

// Set while a call of one provider runs on a worker, so that two never overlap.
using BusyFlag = std::shared_ptr<std::atomic<bool>>;

// The flag is shared with the provider's conversations and with a running worker, so it outlives
// the service's entry in the table.
struct Service {
    std::shared_ptr<DdeProvider> provider;
    BusyFlag busy = std::make_shared<std::atomic<bool>>(false);
};

struct Conversation {
    std::uint32_t instance = 0;
    std::shared_ptr<DdeServerConversation> server;
    BusyFlag busy; // its provider's
};

struct DataHandle {
    std::uint32_t instance = 0;
    std::vector<unsigned char> bytes;
    // Calls of ddeAccessData not yet matched by ddeUnaccessData, which refuses to go below 0.
    int accessCount = 0;
};

// One table for the process. Handles count up and are never reused, so a
// stale handle finds nothing instead of someone else's entry.
struct Table {
    std::mutex mutex;
    std::uint32_t nextInstance = 1;
    // Starts at 1 so that no live handle is null. Strings, conversations and data draw from this
    // one counter, so a handle of one kind is not found among another.
    std::uintptr_t nextHandle = 1;
    std::map<std::uint32_t, Instance> instances;
    std::unordered_map<std::uintptr_t, StringHandle> strings;
    std::unordered_map<std::uintptr_t, Conversation> conversations;
    std::unordered_map<std::uintptr_t, DataHandle> data;
    std::map<std::string, Service> providers; // by lower-case name
    unsigned failInitialize = DMLERR_NO_ERROR;
};

Table& theTable() {
    static Table table;
    return table;
}

// Kept outside the table because workers change it without taking the table's mutex. It includes
// workers whose caller has given up.
std::atomic<std::size_t> g_pendingCalls{0};

template <class Handle> std::uintptr_t Key(Handle handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

// The caller must hold the table's mutex, as the counter is not atomic.
template <class Handle> Handle makeHandle(Table& table) {
    return reinterpret_cast<Handle>(table.nextHandle++);
}

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The caller must already hold the table's mutex; it is not recursive, so locking here would
// deadlock. An unknown instance is passed over.
void setError(Table& table, std::uint32_t instance, unsigned error) {
    auto it = table.instances.find(instance);
    if (it != table.instances.end()) {
        it->second.lastError = error;
    }
}

// Runs `work` on a worker thread and waits at most `limit` for it. Nothing
// when the time ran out (the work is then asked to stop), the work threw, or
// no thread could be started. `busy`, set by the caller, is cleared when the
// work has ended, or at once when it never started.
template <class Result>
std::optional<Result> runBounded(std::function<Result(std::stop_token)> work,
                                 std::chrono::milliseconds limit, const BusyFlag& busy,
                                 bool* timedOut) {
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::optional<Result> value;
    };
    // Owned by both sides: a worker that overruns its time still writes its result here after the
    // caller has returned and its stack is gone.
    auto state = std::make_shared<State>();
    *timedOut = false;
    std::stop_source stop;
    std::thread worker;
    // Counted before the thread exists, since a quick worker could otherwise subtract first and
    // wrap the unsigned count.
    g_pendingCalls++;
    try {
        worker = std::thread([state, busy, token = stop.get_token(), work = std::move(work)] {
            std::optional<Result> value;
            // An exception that left the thread's function would end the program. Here it becomes
            // an empty value, which the caller can tell from a time-out by timedOut staying false.
            try {
                value.emplace(work(token));
            } catch (...) {
                value.reset();
            }
            {
                // Set under the mutex, so that the waiting side cannot check the flag, miss the
                // change and then sleep through the notification.
                std::lock_guard<std::mutex> lock(state->mutex);
                state->value = std::move(value);
                state->finished = true;
            }
            // The provider is free again only once its work is over.
            *busy = false;
            state->done.notify_all();
            g_pendingCalls--;
        });
    } catch (...) {
        *busy = false;
        g_pendingCalls--;
        return std::nullopt;
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    // The condition is tested before any sleep, so a worker that is already done is noticed at
    // once, and a spurious wake-up goes on waiting for the rest of the limit.
    bool finished = state->done.wait_for(lock, limit, [&] { return state->finished; });
    if (!finished) {
        // The worker needs this mutex to store its result, and request_stop runs stop callbacks
        // right here, so neither should meet it locked. Detaching is required: destroying a thread
        // that is still joinable ends the program.
        lock.unlock();
        stop.request_stop();
        worker.detach();
        *timedOut = true;
        return std::nullopt;
    }
    std::optional<Result> value = std::move(state->value);
    lock.unlock();
    // Waits also for what the worker does after setting finished. On return the busy flag is
    // therefore clear, and a caller that asks again at once is not refused because of its own last
    // call.
    worker.join();
    return value;
}

} // namespace

// A refused call leaves *instance as it was, because the id is written only after all the checks.
unsigned ddeInitialize(std::uint32_t* instance, PFNCALLBACK callback, std::uint32_t command,
                       std::uint32_t /*reserved*/) {
    if (instance == nullptr || callback == nullptr || *instance != 0) {
        return DMLERR_INVALIDPARAMETER;
    }
    if ((command & APPCMD_CLIENTONLY) == 0) {
        return DMLERR_DLL_USAGE; // this layer has no server side
    }
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (table.failInitialize != DMLERR_NO_ERROR) {
        return table.failInitialize;
    }
    std::uint32_t id = table.nextInstance++;
    // 0 means "no instance yet" to callers, so when the 32-bit counter wraps around, it is passed
    // over and 1 is taken.
    if (id == 0) {
        id = table.nextInstance++;
    }
    table.instances[id].callback = callback;
    *instance = id;
    return DMLERR_NO_ERROR;
}

// Does not wait for a provider call in progress. The worker holds its own references, and the
// caller waiting for it finds the instance gone and returns null.
bool ddeUninitialize(std::uint32_t instance) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (table.instances.erase(instance) == 0) {
        return false;
    }
    std::erase_if(table.strings,
                  [&](const auto& entry) { return entry.second.instance == instance; });
    std::erase_if(table.conversations,
                  [&](const auto& entry) { return entry.second.instance == instance; });
    std::erase_if(table.data, [&](const auto& entry) { return entry.second.instance == instance; });
    return true;
}

unsigned ddeGetLastError(std::uint32_t instance) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.instances.find(instance);
    if (it == table.instances.end()) {
        return DMLERR_DLL_NOT_INITIALIZED;
    }
    unsigned error = it->second.lastError;
    it->second.lastError = DMLERR_NO_ERROR;
    return error;
}

HSZ ddeCreateStringHandle(std::uint32_t instance, const char* text, int codePage) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (table.instances.count(instance) == 0) {
        return nullptr;
    }
    // The null test must come before strnlen. That reads at most 256 bytes: a text of 255 is
    // accepted, and one of 256 or more is refused without looking for its end.
    if (text == nullptr || (codePage != 0 && codePage != CP_WINANSI) ||
        ::strnlen(text, kDdeMaxStringLength + 1) > kDdeMaxStringLength) {
        setError(table, instance, DMLERR_INVALIDPARAMETER);
        return nullptr;
    }
    // Equal texts still get separate handles, so each one has to be freed by itself.
    HSZ hsz = makeHandle<HSZ>(table);
    table.strings[Key(hsz)] = StringHandle{instance, text};
    return hsz;
}

bool ddeFreeStringHandle(std::uint32_t instance, HSZ hsz) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.strings.find(Key(hsz));
    // A handle of another instance is refused like an unknown one, and the error goes to the
    // instance that asked.
    if (it == table.strings.end() || it->second.instance != instance) {
        setError(table, instance, DMLERR_INVALIDPARAMETER);
        return false;
    }
    table.strings.erase(it);
    return true;
}

HCONV ddeConnect(std::uint32_t instance, HSZ service, HSZ topic, const CONVCONTEXT* context) {
    Table& table = theTable();
    std::shared_ptr<DdeProvider> provider;
    BusyFlag busy;
    std::string topicText;
    std::uint32_t limit = 0;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        auto inst = table.instances.find(instance);
        if (inst == table.instances.end()) {
            return nullptr;
        }
        auto serviceName = table.strings.find(Key(service));
        auto topicName = table.strings.find(Key(topic));
        if (context != nullptr || serviceName == table.strings.end() ||
            serviceName->second.instance != instance || topicName == table.strings.end() ||
            topicName->second.instance != instance) {
            inst->second.lastError = DMLERR_INVALIDPARAMETER;
            return nullptr;
        }
        auto found = table.providers.find(lowerAscii(serviceName->second.text));
        if (found == table.providers.end()) {
            inst->second.lastError = DMLERR_NO_CONV_ESTABLISHED;
            return nullptr;
        }
        // Tests and sets in one step, so only one of two racing threads gets the provider. It
        // comes after the other checks because a refusal past this point would leave the flag set;
        // from here runBounded clears it.
        if (found->second.busy->exchange(true)) {
            inst->second.lastError = DMLERR_BUSY;
            return nullptr;
        }
        // Copies, so the service may be replaced and the string handles freed while the provider
        // works.
        provider = found->second.provider;
        busy = found->second.busy;
        topicText = topicName->second.text;
        limit = inst->second.connectTimeout;
    }

    // The table is not locked while the provider works.
    bool timedOut = false;
    std::optional<std::shared_ptr<DdeServerConversation>> server =
        runBounded<std::shared_ptr<DdeServerConversation>>(
            [provider, topicText](std::stop_token stop) {
                return provider->Connect(topicText, stop);
            },
            std::chrono::milliseconds(limit), busy, &timedOut);

    std::lock_guard<std::mutex> lock(table.mutex);
    // Another thread may have ended the instance during the wait. An entry stored now would belong
    // to no instance, and ddeUninitialize would not clean it up.
    if (table.instances.count(instance) == 0) {
        return nullptr; // ended meanwhile
    }
    // A time-out, an exception and a refused topic all end here with the same error, so timedOut
    // is not looked at.
    if (!server || *server == nullptr) {
        setError(table, instance, DMLERR_NO_CONV_ESTABLISHED);
        return nullptr;
    }
    HCONV conv = makeHandle<HCONV>(table);
    Conversation entry;
    entry.instance = instance;
    entry.server = std::move(*server);
    // Shares the provider's flag, so that requests on this conversation and new connections to the
    // provider exclude each other.
    entry.busy = std::move(busy);
    table.conversations[Key(conv)] = std::move(entry);
    return conv;
}

// The server's destructor may run here with the table locked, so it must not call back into these
// functions. A request still running keeps its server alive.
bool ddeDisconnect(HCONV conv) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.conversations.erase(Key(conv)) != 0;
}

HDDEDATA ddeClientTransaction(unsigned char* data, std::uint32_t dataLength, HCONV conv, HSZ item,
                              unsigned format, unsigned type, std::uint32_t timeout,
                              std::uint32_t* result) {
    if (result != nullptr) {
        *result = 0;
    }
    Table& table = theTable();
    std::shared_ptr<DdeServerConversation> server;
    BusyFlag busy;
    std::string itemText;
    std::uint32_t instance = 0;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        auto found = table.conversations.find(Key(conv));
        // No error is recorded, as the instance is known only through the conversation.
        if (found == table.conversations.end()) {
            return nullptr;
        }
        instance = found->second.instance;
        auto itemName = table.strings.find(Key(item));
        if (data != nullptr || dataLength != 0 || type != XTYP_REQUEST || format != CF_TEXT ||
            timeout == TIMEOUT_ASYNC || itemName == table.strings.end() ||
            itemName->second.instance != instance) {
            setError(table, instance, DMLERR_INVALIDPARAMETER);
            return nullptr;
        }
        busy = found->second.busy;
        if (busy->exchange(true)) {
            setError(table, instance, DMLERR_BUSY);
            return nullptr;
        }
        server = found->second.server;
        itemText = itemName->second.text;
    }

    bool timedOut = false;
    // The outer optional is empty when the call gave no result in time, the inner one when the
    // provider has no data for the item. request takes no stop token, so one that overruns keeps
    // its provider busy until it returns.
    std::optional<std::optional<std::string>> answer = runBounded<std::optional<std::string>>(
        [server, itemText](std::stop_token) { return server->request(itemText); },
        std::chrono::milliseconds(timeout), busy, &timedOut);

    std::lock_guard<std::mutex> lock(table.mutex);
    if (table.instances.count(instance) == 0) {
        return nullptr;
    }
    // Must come before the next test, since a time-out leaves the answer empty too.
    if (timedOut) {
        setError(table, instance, DMLERR_DATAACKTIMEOUT);
        return nullptr;
    }
    if (!answer || !*answer) {
        setError(table, instance, DMLERR_NOTPROCESSED);
        return nullptr;
    }
    const std::string& text = **answer;
    DataHandle entry;
    entry.instance = instance;
    entry.bytes.assign(text.begin(), text.end());
    // The NUL counts in the size: "abc" is kept as 4 bytes and an empty answer as 1.
    entry.bytes.push_back('\0');
    HDDEDATA handle = makeHandle<HDDEDATA>(table);
    table.data[Key(handle)] = std::move(entry);
    if (result != nullptr) {
        *result = 1;
    }
    return handle;
}

unsigned char* ddeAccessData(HDDEDATA data, std::uint32_t* size) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.data.find(Key(data));
    if (found == table.data.end()) {
        if (size != nullptr) {
            *size = 0;
        }
        return nullptr;
    }
    ++found->second.accessCount;
    if (size != nullptr) {
        *size = static_cast<std::uint32_t>(found->second.bytes.size());
    }
    // Stays valid after the lock is released: the map does not move its elements when it grows,
    // and the bytes are not changed once stored. Freeing the handle or ending the instance
    // invalidates it.
    return found->second.bytes.data();
}

bool ddeUnaccessData(HDDEDATA data) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto found = table.data.find(Key(data));
    if (found == table.data.end() || found->second.accessCount == 0) {
        return false;
    }
    --found->second.accessCount;
    return true;
}

bool ddeFreeDataHandle(HDDEDATA data) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.data.erase(Key(data)) != 0;
}

void ddeRegisterProvider(const std::string& service, std::shared_ptr<DdeProvider> provider) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (provider == nullptr) {
        table.providers.erase(lowerAscii(service));
    } else {
        // The new entry gets a fresh flag, so it is free even while the old provider still runs.
        // Conversations already open stay with the old one.
        table.providers[lowerAscii(service)] = Service{std::move(provider)};
    }
}

void ddeClearProviders() {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.providers.clear();
}

DdeHandleCounts ddeLiveHandles() {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return {table.instances.size(), table.strings.size(), table.conversations.size(),
            table.data.size()};
}

std::size_t ddePendingCalls() {
    return g_pendingCalls;
}

bool ddeSetConnectTimeout(std::uint32_t instance, std::uint32_t milliseconds) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.instances.find(instance);
    if (it == table.instances.end()) {
        return false;
    }
    // Counts from the next ddeConnect on; one already waiting has copied its limit.
    it->second.connectTimeout = milliseconds;
    return true;
}

void ddeFailInitialize(unsigned error) {
    Table& table = theTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.failInitialize = error;
}
