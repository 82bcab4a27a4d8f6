// What each output form is, in one table: its --format name, the extension of its file in
// a folder, whether it holds an animation's frames, how large a side its header takes, the
// byte order its readers take, and the writer that makes it. The help text, the checks on
// the command line and the refusals of a picture read from it.
#pragma once

#include "picture/forms/form_writer.h"
#include "picture/pixels/pixel_format.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A header field that bounds the picture: its sides, or for LVGL 9 the row's bytes as well.
struct SideLimit {
    std::uint32_t largestSide = 0;   // 0: no bound of the form's own
    bool strideToo = false;          // the header's stride field has the same bound
    std::string_view library;        // who sets the bound, for the refusal: "LVGL 9"
};

struct FormTraits {
    OutputForm form;
    std::string_view name;        // as --format takes it
    std::string_view extension;   // ".h"
    bool holdsFrames;
    SideLimit limit;
    ByteOrder nativeOrder;        // the order its readers take; --swap gives the other one
    bool holdsBothOrders;         // the file has both, for its reader's build to choose
    std::unique_ptr<FormWriter> (*make)(const OutputDescription& description);
    // For the forms whose file holds several pictures, one after another: the table after
    // them, to look each up by its name (`tableName` a C name, `names` in the file's order).
    std::string (*table)(const std::string& tableName, const std::vector<std::string>& names);
    std::string_view onePictureAFile;   // for the others: why
    // Why the form cannot carry pixels in this format (its reader has no name for it), or "".
    std::string (*carries)(const PixelFormat& format);
};

std::span<const FormTraits> formTraits();
const FormTraits& traitsOf(OutputForm form);
const FormTraits* findForm(std::string_view name);   // case as given, or null

// The forms' names in the table's order, as help text lists them: "c, bytes, ... or lvgl8";
// only those that hold frames when `framesOnly`.
std::string formNamesText(bool framesOnly);

// The forms whose file holds several pictures, as help text lists them: "c, bytes, ... or lvgl8".
std::string severalInOneFileText();

// Why several pictures cannot go into one file of this form, or "" when they can.
std::string severalPicturesProblem(OutputForm form);

// The table after the pictures of one file; only for the forms that hold several.
std::string pictureTable(OutputForm form, const std::string& tableName, const std::vector<std::string>& names);

// The pixel format a form's words are written in: RGB565 in the form's own byte order, or
// the other one with --swap.
const PixelFormat& pixelFormatFor(OutputForm form, bool otherByteOrder);

// Why this form cannot hold the picture in `format` (its header's fields are too narrow), or "".
std::string formProblem(OutputForm form, const PixelFormat& format, PictureShape shape);

// Why this form cannot carry pixels in `format`, or "": the form's "carries" rule.
std::string carriesProblem(OutputForm form, const PixelFormat& format);

std::unique_ptr<FormWriter> makeFormWriter(OutputForm form, const OutputDescription& description);
