// The forms without C: `raw` (the words' bytes alone, then the alpha plane if asked) and
// `micropython` (a module whose comment says which drivers take its byte order).
#pragma once

#include "picture/forms/form_writer.h"

std::unique_ptr<FormWriter> makeRawWriter(const OutputDescription& description);
std::unique_ptr<FormWriter> makeMicroPythonWriter(const OutputDescription& description);
