#pragma once

#include "links/LinkResult.h"

#include <string>
#include <string_view>
#include <vector>

enum class LinkMethod { Head, Get };

// Decides, answer by answer, what the check of one address makes of it: which
// request comes next (HEAD first; GET where a server mishandles HEAD; the
// next address of a redirect) and, once done, the result. It sends nothing
// itself, so that tests can feed it any answer.
class LinkJudge {
public:
    static constexpr int kMaxRedirects = 10;

    explicit LinkJudge(std::string address);

    // The request to make next; meaningful while not done.
    const std::string& address() const { return m_current; }
    LinkMethod method() const { return m_method; }

    // A server answered the request with `code`; `location` is its Location
    // header made absolute against the address asked, empty when it had none.
    void answer(int code, std::string_view location = {});
    // No answer came.
    void fail(LinkError error);

    bool done() const { return m_done; }
    const LinkResult& result() const { return m_result; }
    // Requests made so far.
    int requests() const { return m_requests; }

private:
    void follow(int code, std::string_view location);
    void finish(LinkState state, std::string status);
    void finishWithCode(int code);

    std::string m_original;
    std::string m_current;
    LinkMethod m_method = LinkMethod::Head;
    std::vector<std::string> m_visited; // addresses asked, without fragments
    int m_redirects = 0;
    int m_requests = 0;
    // The redirects up to the first temporary one were all permanent: the
    // address the last of them named, and its code.
    std::string m_movedTo;
    int m_movedCode = 0;
    int m_temporaryCode = 0; // the first temporary redirect's code
    bool m_done = false;
    LinkResult m_result;
};
