// Puts the command's output on CLIPBOARD with the picker's own owner and hand-over code, so
// that it stays after the command ends: with a running clipboard manager, or else with a
// small detached process that serves it until another program takes the clipboard.
#pragma once

#include <string>

// Returns once the text is safe; empty when it went well, else why not, as one sentence.
// Takes the text by value: it is held once, by whoever serves it.
std::string copyToClipboard(std::string text);
