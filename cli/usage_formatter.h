// The help both commands print through CLI11: their own usage lines first, then each option
// with the name of its value and nothing more; which options exclude each other is said once,
// in the usage lines. Header only: it needs nothing but CLI11.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <utility>

class UsageFormatter : public CLI::Formatter {
public:
    explicit UsageFormatter(std::string usageLines) : usage(std::move(usageLines)) {}

    std::string make_usage(const CLI::App*, std::string) const override { return usage; }
    std::string make_option_opts(const CLI::Option* option) const override
    {
        return option->get_option_text().empty() ? std::string() : " " + option->get_option_text();
    }

private:
    std::string usage;
};
