// Small pictures written by the tests with libpng and libjpeg, in the kinds a user's files
// come in, and a scratch folder removed after the test. Expected values come from the
// pixels handed in, never from the program under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class PngKind { Rgba8, Rgb8, Grey8, Grey2, PaletteWithTransparency, Rgb16, GreyAlpha16, InterlacedRgba8 };

// `rgba` holds width * height pixels of four bytes; each kind keeps what it can hold of them
// (greys and a palette need pixels that are grey or few: the caller picks them so).
void writePng(const std::string& path, std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba,
              PngKind kind);

// Four inks as print files hold them, coded as they are or as YCCK.
enum class JpegInks { None, Cmyk, Ycck };

struct JpegChoices {
    bool progressive = false;
    bool grey = false;
    int orientation = 0;   // an EXIF APP1 segment with this orientation when 1-8
    JpegInks inks = JpegInks::None;
    bool adobeMarker = true;   // with inks: the APP14 marker libjpeg writes for them
};
// `samples` holds width * height pixels of three bytes (grey takes the first), of four with inks.
void writeJpeg(const std::string& path, std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& samples,
               const JpegChoices& choices);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
std::vector<std::string> filesIn(const std::string& folder);

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string path(const std::string& name) const { return folder + "/" + name; }
    const std::string& root() const { return folder; }

private:
    std::string folder;
};
