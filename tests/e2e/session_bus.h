// A private D-Bus session bus for one test: its own dbus-daemon with no services to start on
// demand, so that only the names the test itself puts on it answer. Ended, by pid, with it.
#pragma once

#include "command_run.h"

#include <filesystem>
#include <memory>
#include <string>

class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    bool started() const { return !address_.empty(); }
    // "DBUS_SESSION_BUS_ADDRESS=..." for a program's environment.
    std::string addressEntry() const { return "DBUS_SESSION_BUS_ADDRESS=" + address_; }

private:
    std::filesystem::path directory_;
    std::unique_ptr<RunningCommand> daemon_;
    std::string address_;
};
