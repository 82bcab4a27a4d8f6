// What the program's logic relies on from any implementation of platform.h, as one table
// of cases. The unit tests run it on the headless double, the end-to-end tests on the
// FLTK layer against a real X server, so the double cannot be kinder than the real thing.
#pragma once

#include "platform/platform.h"

#include <span>

// The contract's windows are numbered 0 and 1 and titled "Contract 0" and "Contract 1".

// What only a test can do to a desktop: be the user.
class ContractDesktop {
public:
    virtual ~ContractDesktop() = default;
    // A left click at `client` in an open window, sent now and handled by later fetches.
    virtual void clickAt(int window, platform::Point client) = 0;
};

struct ContractCase {
    const char* name;
    void (*check)(ContractDesktop& desktop);   // starts and ends with no window open
};

std::span<const ContractCase> platformContract();
