/*
 * Runs the check from Qt's event loop: start() merges equal addresses into targets, fill() takes
 * those the scheduler allows and send() makes one request. onFinished() hands the reply's code or
 * error to the target's LinkJudge, which either wants another request, sent through advance(), or
 * is done; targetDone() then reports the result or keeps the target for the second pass. Targets
 * are known by their index in m_targets, which start() and stop() clear. Both also change m_run,
 * so that code emitting a signal can tell whether a slot ended its check.
 */
#include "linkcheck/LinkChecker.h"

#include "links/LinkAddress.h"
#include "links/LinkJudge.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <unordered_map>

namespace {

// What a GET may buffer before it is cancelled: the answer's head is all
// the check reads.
constexpr qint64 kReadBuffer = 16 * 1024;

// The proxy the desktop is set to use, for this manager only.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

// Used only when no status code came, so HTTP error answers do not pass through here. Reset and
// Network matter beyond their names: after a HEAD, the judge answers them with a GET instead of
// giving up.
LinkError errorOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return LinkError::Refused;
    case QNetworkReply::RemoteHostClosedError:
        return LinkError::Reset;
    case QNetworkReply::HostNotFoundError:
        return LinkError::UnknownHost;
    case QNetworkReply::TimeoutError:
        return LinkError::Timeout;
    case QNetworkReply::SslHandshakeFailedError:
        return LinkError::Tls;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return LinkError::Proxy;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return LinkError::BadAddress;
    default:
        return LinkError::Network;
    }
}

} // namespace

// One distinct address and the jobs that asked for it. The judge lives from fill() to targetDone()
// and is made anew for the second pass.
struct LinkChecker::Target {
    std::string address;
    std::vector<int> jobs;
    std::unique_ptr<LinkJudge> judge;
};

// One request under way, owned by m_requests. The slots of its reply and timer hold a bare pointer
// to it, so it may go only once the reply is disconnected and the timer stopped.
struct LinkChecker::Request {
    std::size_t target = 0;
    QNetworkReply* reply = nullptr;
    QTimer timer;
    int code = 0; // 0 until the answer's head came
    QByteArray location;
    bool timedOut = false;
    bool cancelled = false;
};

QByteArray LinkCheckSettings::defaultUserAgent() {
    return QByteArray("Pinbox/" PINBOX_VERSION " (bookmark link check)");
}

LinkChecker::LinkChecker(LinkCheckSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)),
      m_network(std::make_unique<QNetworkAccessManager>()) {
    qRegisterMetaType<LinkResult>();
    if (m_settings.systemProxy) {
        // The manager takes ownership of the factory.
        m_network->setProxyFactory(new SystemProxyFactory);
    }
    m_restTimer.setSingleShot(true);
    connect(&m_restTimer, &QTimer::timeout, this, &LinkChecker::fill);
    // Never restarted, so the times given to the scheduler can be compared with each other.
    m_clock.start();
}

LinkChecker::~LinkChecker() {
    cancelAll();
}

void LinkChecker::start(const std::vector<std::string>& addresses) {
    if (m_running) {
        stop();
    }
    ++m_run;
    m_targets.clear();
    m_failed.clear();
    m_held.clear();
    m_rechecking = false;
    m_paused = false;
    m_scheduler = LinkScheduler(m_settings.firstPass);
    std::unordered_map<std::string, std::size_t> byAddress;
    for (std::size_t job = 0; job < addresses.size(); ++job) {
        // The index offered is the one a new target would get. For the addresses a, b, a, target 0
        // gets jobs 0 and 2, and target 1 gets job 1.
        auto [found, added] = byAddress.try_emplace(addresses[job], m_targets.size());
        if (added) {
            m_targets.push_back(Target{addresses[job], {}, nullptr});
        }
        m_targets[found->second].jobs.push_back(static_cast<int>(job));
    }
    for (std::size_t target = 0; target < m_targets.size(); ++target) {
        m_scheduler.add(target, hostKey(m_targets[target].address));
    }
    m_total = static_cast<int>(addresses.size());
    m_done = 0;
    m_running = true;
    unsigned run = m_run;
    emit progress(0, m_total);
    // A slot of progress() may have stopped this check or started another, whose state must not be
    // touched.
    if (run != m_run) {
        return;
    }
    if (m_targets.empty()) {
        m_running = false;
        emit finished(false);
        return;
    }
    fill();
}

void LinkChecker::pause() {
    if (m_running) {
        m_paused = true;
        m_restTimer.stop();
    }
}

void LinkChecker::resume() {
    if (!m_running || !m_paused) {
        return;
    }
    m_paused = false;
    std::vector<std::size_t> held;
    held.swap(m_held);
    for (std::size_t target : held) {
        send(target);
    }
    fill();
}

void LinkChecker::stop() {
    if (!m_running) {
        return;
    }
    // Requests go before the targets, as their handlers index m_targets.
    cancelAll();
    ++m_run;
    m_running = false;
    m_paused = false;
    m_held.clear();
    m_failed.clear();
    m_targets.clear();
    m_scheduler = LinkScheduler(m_settings.firstPass);
    emit finished(true);
}

void LinkChecker::cancelAll() {
    m_restTimer.stop();
    // The replies' finished() comes while they are taken: they must be
    // marked first.
    std::vector<std::unique_ptr<Request>> requests;
    requests.swap(m_requests);
    for (auto& request : requests) {
        request->cancelled = true;
        request->timer.stop();
        // Disconnected before abort(), which emits finished() at once and would otherwise lead
        // back into onFinished().
        request->reply->disconnect(this);
        request->reply->abort();
        request->reply->deleteLater();
    }
}

void LinkChecker::fill() {
    // A request that fails at once ends its target, which fills again: the
    // loop below goes on instead.
    if (m_filling) {
        return;
    }
    m_filling = true;
    while (m_running && !m_paused) {
        std::optional<std::size_t> next = m_scheduler.next(m_clock.elapsed());
        if (!next) {
            // Nothing may start now. If a server's rest is the reason, the timer calls fill()
            // again when it ends; otherwise the next targetDone() does.
            if (std::optional<qint64> restEnds = m_scheduler.restEnds()) {
                qint64 wait = std::max<qint64>(0, *restEnds - m_clock.elapsed());
                m_restTimer.start(static_cast<int>(wait));
            }
            break;
        }
        Target& target = m_targets[*next];
        target.judge = std::make_unique<LinkJudge>(target.address);
        // An address that cannot be fetched runs through targetDone() and its signals inside this
        // call, so `target` must not be used after it. The loop condition then sees a stop or
        // pause made by a slot.
        send(*next);
    }
    m_filling = false;
}

// Sends the next request of a target already begun, after a redirect or a change from HEAD to GET.
// The scheduler has not been told that it finished, so it keeps its place and is not queued again.
void LinkChecker::advance(std::size_t target) {
    if (m_paused) {
        m_held.push_back(target);
    } else {
        send(target);
    }
}

void LinkChecker::send(std::size_t index) {
    LinkJudge& judge = *m_targets[index].judge;
    QUrl url(QString::fromStdString(judge.address()), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) {
        // The judge does not retry a bad address by GET, so it is done here and targetDone() can
        // read its result. This also catches a redirect to something without a host.
        judge.fail(LinkError::BadAddress);
        targetDone(index);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_settings.userAgent);
    request.setRawHeader("Accept", "*/*");
    // Qt must not follow redirects itself: the judge needs each code and Location to count hops,
    // find loops and tell a permanent move from a temporary one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    bool get = judge.method() == LinkMethod::Get;

    auto owned = std::make_unique<Request>();
    Request* state = owned.get();
    state->target = index;
    state->reply = get ? m_network->get(request) : m_network->head(request);
    if (get) {
        state->reply->setReadBufferSize(kReadBuffer);
    }
    m_requests.push_back(std::move(owned));
    connect(state->reply, &QNetworkReply::metaDataChanged, this,
            [this, state] { onMetaData(state); });
    connect(state->reply, &QNetworkReply::finished, this, [this, state] { onFinished(state); });
    state->timer.setSingleShot(true);
    connect(&state->timer, &QTimer::timeout, this, [this, state] { onTimeout(state); });
    state->timer.start(m_settings.timeoutMs);
}

namespace {

// Cancels the reply once the signal being handled is over: its finished()
// then comes from the event loop, not from inside the handler.
void abortLater(QNetworkReply* reply) {
    // The reply is the context object, so the queued call is dropped if the reply is deleted
    // first. It may also have finished meanwhile, hence the check inside.
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            if (reply->isRunning()) {
                reply->abort();
            }
        },
        Qt::QueuedConnection);
}

} // namespace

void LinkChecker::readHead(Request* request) {
    QVariant code = request->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Called when the head arrives and again at the end, for a reply whose head was not seen
    // before; the first code stays.
    if (code.isValid() && request->code == 0) {
        request->code = code.toInt();
        request->location = request->reply->rawHeader("Location");
    }
}

void LinkChecker::onMetaData(Request* request) {
    readHead(request);
    QNetworkReply* reply = request->reply;
    if (request->code == 0 || reply->operation() != QNetworkAccessManager::GetOperation) {
        return;
    }
    // The head is all a GET needs: a body that would not fit the buffer is
    // cancelled. A small one is let in, as cancelling a reply that is just
    // ending races with its end.
    QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Without a stated length the body could be of any size, so it is cancelled too. 16384 bytes
    // are let in, 16385 are not.
    if (!length.isValid() || length.toLongLong() > kReadBuffer) {
        abortLater(reply);
    }
}

// An aborted reply reports a cancelled operation, which errorOf() would turn into Network; the
// flag lets onFinished() say Timeout instead. Aborting later also keeps the request's timer from
// being destroyed inside its own signal.
void LinkChecker::onTimeout(Request* request) {
    request->timedOut = true;
    abortLater(request->reply);
}

void LinkChecker::onFinished(Request* request) {
    if (request->cancelled) {
        return;
    }
    request->timer.stop();
    readHead(request);
    QNetworkReply* reply = request->reply;
    // Copied out, because erasing the request below destroys it.
    std::size_t index = request->target;
    int code = request->code;
    QByteArray location = request->location;
    bool timedOut = request->timedOut;
    QNetworkReply::NetworkError error = reply->error();
    QUrl asked = reply->url();
    reply->disconnect(this);
    reply->deleteLater();
    auto owned = std::find_if(m_requests.begin(), m_requests.end(),
                              [request](const auto& held) { return held.get() == request; });
    if (owned != m_requests.end()) {
        m_requests.erase(owned);
    }

    LinkJudge& judge = *m_targets[index].judge;
    // A code outweighs any error: a GET cancelled for its long body, or timed out after its head,
    // still counts by its code.
    if (code != 0) {
        std::string resolved;
        if (!location.isEmpty()) {
            // Location may be relative, so it is resolved against the address just asked. When it
            // is missing, the judge gets an empty string and fails a redirect as a bad one.
            QUrl target = asked.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
            resolved = target.toString(QUrl::FullyEncoded).toStdString();
        }
        judge.answer(code, resolved);
    } else {
        judge.fail(timedOut ? LinkError::Timeout : errorOf(error));
    }
    if (judge.done()) {
        targetDone(index);
    } else {
        advance(index);
    }
}

// Frees the target's place in the scheduler, then reports its result or, for a failure in the
// first pass, puts it aside unreported. Ends by starting the second pass, ending the check or
// filling the free place.
void LinkChecker::targetDone(std::size_t index) {
    Target& target = m_targets[index];
    m_scheduler.finish(index, m_clock.elapsed());
    LinkResult result = target.judge->result();
    target.judge.reset();
    if (!m_rechecking && isFailure(result.state)) {
        m_failed.push_back(index);
    } else {
        // The jobs are copied because a slot of checked() may call stop() or start(), which clears
        // m_targets. A changed m_run then ends the work here.
        unsigned run = m_run;
        std::vector<int> jobs = target.jobs;
        m_done += static_cast<int>(jobs.size());
        for (int job : jobs) {
            emit checked(job, result);
            if (run != m_run) {
                return;
            }
        }
        emit progress(m_done, m_total - m_done);
        if (run != m_run) {
            return;
        }
    }
    // Failures put aside are not in m_done yet: with 10 jobs of which 2 failed, it stands at 8,
    // and finished() has to wait for the second pass.
    if (m_scheduler.waiting() == 0 && m_scheduler.running() == 0 && m_held.empty()) {
        if (!m_rechecking && !m_failed.empty()) {
            startRecheck();
            return;
        }
        if (m_done == m_total) {
            m_running = false;
            m_paused = false;
            emit finished(false);
            return;
        }
    }
    fill();
}

// Queues the failed targets in a new scheduler with the recheck limits. m_rechecking makes
// targetDone() report whatever comes this time, so no target gets a third pass.
void LinkChecker::startRecheck() {
    m_rechecking = true;
    m_scheduler = LinkScheduler(m_settings.recheck);
    for (std::size_t target : m_failed) {
        m_scheduler.add(target, hostKey(m_targets[target].address));
    }
    m_failed.clear();
    // The servers rest from the first pass too.
    m_restTimer.start(m_settings.recheck.restMs);
}
