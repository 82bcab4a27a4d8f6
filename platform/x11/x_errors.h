// The program's one X error handler, for every connection it opens. Code that sends requests
// which may fail for a reason outside the program (a requestor or window that has gone)
// names the errors it expects while it sends them; any other error is reported once on
// standard error and the run goes on. Only a lost connection ends the process (exit code 1).
#pragma once

#include <X11/Xlib.h>

#include <functional>

namespace platform {

// `programName` opens the lines it writes ("quorvel: X error ...").
void installXErrorHandlers(const char* programName = "quorvel");

// While an object lives, errors that `expected` accepts and that come from requests sent on
// `display` meanwhile are expected: `expected` sees them (and may note them), nobody else.
// Errors arrive after their requests, so they are still recognised once the object is gone.
class ExpectedXErrors {
public:
    using Filter = std::function<bool(const XErrorEvent& error)>;
    ExpectedXErrors(Display* display, Filter expected);
    ~ExpectedXErrors();
    ExpectedXErrors(const ExpectedXErrors&) = delete;
    ExpectedXErrors& operator=(const ExpectedXErrors&) = delete;

private:
    Display* display_;
    unsigned long id_;
};

// The usual filter: errors with one of these codes, whatever the request.
ExpectedXErrors::Filter errorCodeIn(std::initializer_list<unsigned char> codes);

}  // namespace platform
