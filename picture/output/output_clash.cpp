#include "picture/output/output_clash.h"

#include "picture/output/output_place.h"

#include <optional>
#include <sys/stat.h>

namespace {

// A file as the system knows it. A name not taken yet is its folder and that name, so two
// outputs bound for one new file are the same too.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string newName;

    bool operator==(const FileIdentity&) const = default;
};

// Only a regular file can be lost by writing over it: a terminal or a FIFO read and
// written in one run is not.
std::optional<FileIdentity> existingFile(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, ""};
}

std::optional<FileIdentity> outputFile(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) == 0)
        return existingFile(path);
    const std::string folder = folderOf(path);
    if (stat(folder.empty() ? "." : folder.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino, path.substr(folder.size())};
}

std::string inputWrittenOver(const std::string& what, const std::string& output, const ImageOptions& options)
{
    const std::optional<FileIdentity> written = existingFile(output);
    if (!written)
        return "";
    for (const PictureJob& job : options.jobs)
        if (existingFile(job.input) == written)
            return what + " " + output + " is the picture " + job.input + ", which would be lost: give another name";
    return "";
}

// Why `what` at `path`, written besides the outputs, would take one's place, or "".
std::string sideFileClash(const std::string& what, const std::string& path, const ImageOptions& options)
{
    if (std::string clash = inputWrittenOver(what, path, options); !clash.empty())
        return clash;
    for (const PictureJob& job : options.jobs)
        if (const std::optional<FileIdentity> output = outputFile(job.output);
            !job.output.empty() && output && outputFile(path) == output)
            return what + " " + path + " is the output " + job.output + ": give them different names";
    return "";
}

}  // namespace

std::string outputClash(const ImageOptions& options)
{
    for (const PictureJob& job : options.jobs)
        if (std::string clash = inputWrittenOver("the output", job.output, options); !clash.empty())
            return clash;
    if (!options.preview.empty())
        if (std::string clash = sideFileClash("the preview", options.preview, options); !clash.empty())
            return clash;
    if (!options.depfile.empty()) {
        if (std::string clash = sideFileClash("the depfile", options.depfile, options); !clash.empty())
            return clash;
        if (const std::optional<FileIdentity> depfile = outputFile(options.depfile);
            !options.preview.empty() && depfile && depfile == outputFile(options.preview))
            return "the depfile " + options.depfile + " is the preview " + options.preview + ": give them different names";
    }
    return "";
}
