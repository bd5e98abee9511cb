#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

// A DDE-style client of our own: an instance, conversations opened by service
// and topic, requests for an item as text with a time-out, and handles that
// the caller frees. The "servers" are providers registered in this process
// (DdeRegisterProvider): a browser link, or a test's own provider.
//
// Handles are opaque values looked up in one table per process; a freed or
// unknown handle is refused, never dereferenced. A provider runs on a worker
// thread so that a slow one cannot hold the caller beyond its time-out; a
// worker that misses it is asked to stop, finishes on its own and its answer
// is dropped. A provider runs one call at a time: while one still runs, every
// other connection to it or request of it is refused (DMLERR_BUSY), so that
// callers who give up and ask again cannot pile up workers.

struct HSZ__;
struct HCONV__;
struct HDDEDATA__;
using HSZ = HSZ__*;
using HCONV = HCONV__*;
using HDDEDATA = HDDEDATA__*;

// A client-only instance is never called: this layer sends it no transactions.
// The pointer is kept only so that the calls have their usual shape.
using PFNCALLBACK = HDDEDATA (*)(unsigned type, unsigned format, HCONV conv, HSZ hsz1, HSZ hsz2,
                                 HDDEDATA data, std::uintptr_t data1, std::uintptr_t data2);

struct CONVCONTEXT; // only the default context (null) is supported

inline constexpr unsigned DMLERR_NO_ERROR = 0;
inline constexpr unsigned DMLERR_BUSY = 0x4001;
inline constexpr unsigned DMLERR_DATAACKTIMEOUT = 0x4002;
inline constexpr unsigned DMLERR_DLL_NOT_INITIALIZED = 0x4003;
inline constexpr unsigned DMLERR_DLL_USAGE = 0x4004;
inline constexpr unsigned DMLERR_INVALIDPARAMETER = 0x4006;
inline constexpr unsigned DMLERR_NOTPROCESSED = 0x4009;
inline constexpr unsigned DMLERR_NO_CONV_ESTABLISHED = 0x400a;
inline constexpr unsigned DMLERR_SYS_ERROR = 0x400f;

inline constexpr std::uint32_t APPCMD_CLIENTONLY = 0x00000010;
inline constexpr int CP_WINANSI = 1004;
inline constexpr unsigned CF_TEXT = 1;
inline constexpr unsigned XTYP_REQUEST = 0x20B0;
inline constexpr std::uint32_t TIMEOUT_ASYNC = 0xFFFFFFFF;

// Longest text a string handle takes, in bytes.
inline constexpr std::size_t kDdeMaxStringLength = 255;
// How long DdeConnect waits for a provider to accept or refuse.
inline constexpr std::uint32_t kDdeDefaultConnectTimeout = 5000;

// --- The calls ---------------------------------------------------------------

// Makes a client-only instance and stores its id (nonzero) in *instance, which
// must be 0 on entry. `command` must include APPCMD_CLIENTONLY. Gives
// DMLERR_NO_ERROR, or DMLERR_INVALIDPARAMETER / DMLERR_DLL_USAGE.
unsigned ddeInitialize(std::uint32_t* instance, PFNCALLBACK callback, std::uint32_t command,
                       std::uint32_t reserved);
// Ends the instance and frees every handle it still has. False for an unknown id.
bool ddeUninitialize(std::uint32_t instance);
// The instance's last error, which is then cleared; DMLERR_DLL_NOT_INITIALIZED
// for an unknown id.
unsigned ddeGetLastError(std::uint32_t instance);

// A handle for `text` (at most kDdeMaxStringLength bytes) in code page
// CP_WINANSI (0 means the same); null on error.
HSZ ddeCreateStringHandle(std::uint32_t instance, const char* text, int codePage);
bool ddeFreeStringHandle(std::uint32_t instance, HSZ hsz);

// Opens a conversation with the provider registered for the service, if it
// accepts the topic within the instance's connect time-out; null otherwise
// (DMLERR_NO_CONV_ESTABLISHED, or DMLERR_BUSY while the provider still runs an
// earlier call). Names are compared without regard to ASCII case.
HCONV ddeConnect(std::uint32_t instance, HSZ service, HSZ topic, const CONVCONTEXT* context);
bool ddeDisconnect(HCONV conv);

// Only synchronous XTYP_REQUEST of CF_TEXT with no data is supported. Waits at
// most `timeout` milliseconds for the provider's answer; gives its text with a
// terminating NUL as a data handle, or null: DMLERR_DATAACKTIMEOUT when the
// time ran out, DMLERR_NOTPROCESSED when the provider had nothing, DMLERR_BUSY
// while an earlier call of the provider is still running.
HDDEDATA ddeClientTransaction(unsigned char* data, std::uint32_t dataLength, HCONV conv, HSZ item,
                              unsigned format, unsigned type, std::uint32_t timeout,
                              std::uint32_t* result);

// The data's bytes (valid until the handle is freed) and their count.
unsigned char* ddeAccessData(HDDEDATA data, std::uint32_t* size);
bool ddeUnaccessData(HDDEDATA data);
bool ddeFreeDataHandle(HDDEDATA data);

// --- Providers ---------------------------------------------------------------

// One conversation of a provider. Request may run on a worker thread.
class DdeServerConversation {
public:
    virtual ~DdeServerConversation() = default;
    // The item's text, or nothing when the provider has no data for it.
    virtual std::optional<std::string> request(const std::string& item) = 0;
};

// A service. Connect runs on a worker thread; `stop` is requested once the
// caller has given up waiting, and a provider that works long should then
// return soon (its answer is dropped anyway).
class DdeProvider {
public:
    virtual ~DdeProvider() = default;
    // A conversation on `topic`, or null to refuse it.
    virtual std::shared_ptr<DdeServerConversation> Connect(const std::string& topic,
                                                           std::stop_token stop) = 0;
};

// Registers `provider` for `service`, replacing any earlier one; null removes
// the service.
void ddeRegisterProvider(const std::string& service, std::shared_ptr<DdeProvider> provider);
void ddeClearProviders();

// --- For tests and diagnostics -----------------------------------------------

struct DdeHandleCounts {
    std::size_t instances = 0;
    std::size_t strings = 0;
    std::size_t conversations = 0;
    std::size_t data = 0;
    bool operator==(const DdeHandleCounts&) const = default;
};
DdeHandleCounts ddeLiveHandles();
// Provider calls still running on a worker thread.
std::size_t ddePendingCalls();
// How long DdeConnect of this instance waits for a provider.
bool ddeSetConnectTimeout(std::uint32_t instance, std::uint32_t milliseconds);
// Makes DdeInitialize fail with `error` until called again with 0.
void ddeFailInitialize(unsigned error);
