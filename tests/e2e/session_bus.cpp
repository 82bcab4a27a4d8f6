/*
 * Writes a configuration into a fresh temporary directory, starts the daemon on it and keeps its
 * first output line as the address, which stays empty if a step fails.
 */
#include "session_bus.h"

#include "x_session.h"

#include <fstream>

namespace {

// A session bus that listens in its own directory and activates nothing.
constexpr const char* Configuration = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@DIRECTORY@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

SessionBus::SessionBus()
{
    // mkdtemp overwrites the six X's in place, so this must be a writable array.
    char pattern[] = "/tmp/quorvel-bus-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return;
    directory_ = pattern;
    std::string configuration = Configuration;
    configuration.replace(configuration.find("@DIRECTORY@"), 11, directory_.string());
    const std::filesystem::path configurationFile = directory_ / "session.conf";
    // The temporary stream closes with this statement, so the file is complete before the daemon
    // starts.
    std::ofstream(configurationFile) << configuration;

    daemon_ = std::make_unique<RunningCommand>(
        std::vector<std::string>{"dbus-daemon", "--nofork", "--print-address", "--config-file=" + configurationFile.string()},
        environmentWith({}));
    // Waiting for the newline keeps a half-printed address from being taken.
    if (daemon_->started() && daemon_->pumpUntil([&] { return daemon_->out().find('\n') != std::string::npos; }, 10s))
        address_ = daemon_->out().substr(0, daemon_->out().find('\n'));
}

SessionBus::~SessionBus()
{
    // The daemon goes first, since its socket lies in the directory removed below.
    daemon_.reset();
    // With an error code, remove_all reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}
