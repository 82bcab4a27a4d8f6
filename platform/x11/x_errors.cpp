/*
 * Sorts X errors into those a caller has announced and those to print. Each ExpectedXErrors object
 * adds a range of request serials to one shared list; Xlib calls the handler when it reads an
 * error, and the handler looks there for a range and a filter that fit. Because errors come late,
 * the destructor closes the range but keeps it if requests were sent, and a later constructor on
 * the same display removes it once the server has passed its end.
 */
#include "platform/x11/x_errors.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// The requests sent while one ExpectedXErrors lived, by their serial numbers.
struct SentRequests {
    unsigned long id = 0;
    Display* display = nullptr;
    unsigned long first = 0;
    unsigned long last = 0;
    bool stillSending = true;
    ExpectedXErrors::Filter expected;
};

std::vector<SentRequests> expectations;
const char* reportingProgram = "quorvel";
unsigned long nextExpectationId = 1;

bool covers(const SentRequests& sent, const XErrorEvent& error)
{
    // With first 100 and last 104, an error of request 104 is covered and one of 105 is not.
    return sent.display == error.display && error.serial >= sent.first &&
           (sent.stillSending || error.serial <= sent.last);
}

// Once the server has answered every request of a range, no error of it can come any more.
void forgetAnsweredRanges(Display* display)
{
    const unsigned long processed = LastKnownRequestProcessed(display);
    std::erase_if(expectations, [&](const SentRequests& sent) {
        return sent.display == display && !sent.stillSending && sent.last <= processed;
    });
}

// One line per kind of error: the same fault in every pass must not flood the terminal.
void reportOnce(Display* display, const XErrorEvent& error)
{
    static std::set<std::tuple<int, int, int>> reported;
    // The resource is not part of the key: the same error on another window stays silent.
    if (!reported.insert({error.error_code, error.request_code, error.minor_code}).second)
        return;
    char description[128] = "";
    XGetErrorText(display, error.error_code, description, sizeof description);
    char request[64] = "";
    XGetErrorDatabaseText(display, "XRequest", std::to_string(error.request_code).c_str(), "", request,
                          sizeof request);
    std::fprintf(stderr, "%s: X error %s from request %s%s(%d.%d) on resource 0x%lx; going on\n",
                 reportingProgram, description, request, *request ? " " : "", error.request_code, error.minor_code,
                 error.resourceid);
}

int onXError(Display* display, XErrorEvent* error)
{
    // Newest first, so with nested objects the inner filter is asked before the outer one, which
    // sees just what the inner one turned down.
    const bool expected = std::any_of(expectations.rbegin(), expectations.rend(), [&](const SentRequests& sent) {
        return covers(sent, *error) && sent.expected(*error);
    });
    if (!expected)
        reportOnce(display, *error);
    return 0;
}

// Without this Xlib prints its own lines and exits; we say plainly what happened.
int onLostServer(Display*)
{
    const std::string message = std::string(reportingProgram) + ": lost the connection to the X server\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    _exit(1);
}

}  // namespace

void installXErrorHandlers(const char* programName)
{
    // The pointer is kept, not the text, so the string must stay alive as long as the handlers.
    reportingProgram = programName;
    XSetErrorHandler(onXError);
    XSetIOErrorHandler(onLostServer);
}

ExpectedXErrors::ExpectedXErrors(Display* display, Filter expected) : display_(display), id_(nextExpectationId++)
{
    forgetAnsweredRanges(display);
    expectations.push_back({id_, display, NextRequest(display), 0, true, std::move(expected)});
}

ExpectedXErrors::~ExpectedXErrors()
{
    const auto mine = std::find_if(expectations.begin(), expectations.end(),
                                   [&](const SentRequests& sent) { return sent.id == id_; });
    if (mine == expectations.end())
        return;
    const unsigned long lastSent = NextRequest(display_) - 1;
    // If NextRequest is still 100 as at the start, lastSent is 99, below first 100: an empty
    // range.
    if (lastSent < mine->first) {
        expectations.erase(mine);   // nothing was sent meanwhile
        return;
    }
    mine->last = lastSent;
    mine->stillSending = false;
}

ExpectedXErrors::Filter errorCodeIn(std::initializer_list<unsigned char> codes)
{
    // The codes are copied because the array behind an initializer_list ends with the call, while
    // the filter lives on.
    return [accepted = std::vector<unsigned char>(codes)](const XErrorEvent& error) {
        return std::find(accepted.begin(), accepted.end(), error.error_code) != accepted.end();
    };
}

}  // namespace platform
