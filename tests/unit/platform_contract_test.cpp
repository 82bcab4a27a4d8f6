// The platform contract on the headless double.
#include "platform/headless/headless.h"
#include "platform_contract.h"

#include <gtest/gtest.h>

namespace {

class ScriptedDesktop : public ContractDesktop {
public:
    void clickAt(int window, platform::Point client) override
    {
        // The click is only queued here and takes effect when the case fetches it.
        headless::queue({platform::LeftClickEvent, window, 0, std::nullopt, client});
    }
};

TEST(PlatformContract, HeldByTheHeadlessDouble)
{
    for (const ContractCase& contractCase : platformContract()) {
        SCOPED_TRACE(contractCase.name);
        // Reset and reopened for each case, so that none sees windows or events of the one before.
        headless::reset();
        ASSERT_TRUE(platform::openDisplay());
        ScriptedDesktop desktop;
        contractCase.check(desktop);
        platform::closeServices();
    }
}

}  // namespace
