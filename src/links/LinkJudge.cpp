#include "links/LinkJudge.h"

#include "links/LinkAddress.h"

#include <algorithm>

namespace {

bool isRedirect(int code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

bool isPermanent(int code) {
    return code == 301 || code == 308;
}

// Servers that mishandle HEAD answer it with 405, 501 or 403, but also with
// 404, 400 or 500 while GET works: every error answer is asked again by GET
// before it counts, but for logins and rate limits, which GET would only
// repeat.
bool asksForGet(int code) {
    return code >= 400 && code != 401 && code != 407 && code != 429;
}

// Visits of one address that make a loop. Twice can be a login that sets a
// cookie and sends the browser back.
constexpr long kLoopVisits = 3;

} // namespace

LinkJudge::LinkJudge(std::string address) : m_original(std::move(address)) {
    m_current = std::string(withoutFragment(m_original));
    m_visited.push_back(m_current);
}

void LinkJudge::answer(int code, std::string_view location) {
    if (m_done) {
        return;
    }
    ++m_requests;
    if (m_method == LinkMethod::Head && asksForGet(code)) {
        m_method = LinkMethod::Get;
        return;
    }
    if (isRedirect(code)) {
        follow(code, location);
        return;
    }
    finishWithCode(code);
}

void LinkJudge::fail(LinkError error) {
    if (m_done) {
        return;
    }
    ++m_requests;
    // Some servers drop the connection on a HEAD.
    if (m_method == LinkMethod::Head &&
        (error == LinkError::Reset || error == LinkError::Network)) {
        m_method = LinkMethod::Get;
        return;
    }
    finish(LinkState::Failing, std::string(linkErrorName(error)));
}

void LinkJudge::follow(int code, std::string_view location) {
    if (location.empty()) {
        finish(LinkState::Failing, std::string(linkErrorName(LinkError::BadRedirect)));
        return;
    }
    if (isPermanent(code) && m_temporaryCode == 0) {
        m_movedTo = std::string(location);
        m_movedCode = code;
    } else if (!isPermanent(code) && m_temporaryCode == 0) {
        m_temporaryCode = code;
    }
    std::string next(withoutFragment(location));
    long visits = std::count(m_visited.begin(), m_visited.end(), next) + 1;
    if (visits >= kLoopVisits) {
        finish(LinkState::Failing, std::string(linkErrorName(LinkError::RedirectLoop)));
        return;
    }
    if (++m_redirects > kMaxRedirects) {
        bool repeats = visits > 1;
        LinkError error = repeats ? LinkError::RedirectLoop : LinkError::TooManyRedirects;
        finish(LinkState::Failing, std::string(linkErrorName(error)));
        return;
    }
    m_visited.push_back(next);
    m_current = std::move(next);
    m_method = LinkMethod::Head;
}

void LinkJudge::finishWithCode(int code) {
    LinkState state = stateOfCode(code);
    bool reached = state == LinkState::Ok || state == LinkState::Blocked;
    if (reached && m_movedCode != 0) {
        m_result.movedTo = keepFragment(m_movedTo, m_original);
        finish(LinkState::Moved, std::to_string(m_movedCode));
    } else if (state == LinkState::Ok && m_temporaryCode != 0) {
        finish(LinkState::Elsewhere, std::to_string(m_temporaryCode));
    } else {
        finish(state, std::to_string(code));
    }
}

void LinkJudge::finish(LinkState state, std::string status) {
    m_result.state = state;
    m_result.status = std::move(status);
    if (state != LinkState::Moved) {
        m_result.movedTo.clear();
    }
    m_done = true;
}
