// Build-time tool: writes the application icon in each of its sizes as
// <directory>/<size>x<size>/apps/quorvel.png, laid out as the hicolor icon theme expects.
#include "palette/app_icon.h"
#include "packaging/png_encoder.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

// Returns 2 for a wrong argument count, 1 at the first file that fails and 0 once each size is
// written. Icons written before a failure stay on disk.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output directory>\n";
        return 2;
    }
    for (const int size : AppIconSizes) {
        const IconImage icon = drawAppIcon(size);
        const std::vector<std::uint8_t> png = encodePng(icon.size, icon.size, icon.rgba);
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path directory = std::filesystem::path(argv[1]) / sizeName / "apps";
        // Also accepts directories that already exist, so the tool can run again over its earlier
        // output.
        std::filesystem::create_directories(directory);
        std::ofstream file(directory / "quorvel.png", std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // A failed open shows up here too, since the stream's fail state lasts through write().
        if (!file) {
            std::cerr << argv[0] << ": cannot write " << (directory / "quorvel.png") << "\n";
            return 1;
        }
    }
    return 0;
}
