// SIGINT, SIGTERM and SIGHUP while a pick or a copy is under way. From start() on, the first
// of them is only recorded and wakes whoever polls descriptor(), so the command can finish
// cleanly (grab let go, clipboard handed over) and then exit with 128 + its number; a second
// one ends the process at once. Before start() and after destruction they act as by default.
#pragma once

class SignalWatch {
public:
    SignalWatch() = default;
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    void start();                   // once is enough; later calls do nothing
    int descriptor() const;         // readable once a signal has come; -1 before start()
    int received() const;           // the first signal's number, or 0
};
