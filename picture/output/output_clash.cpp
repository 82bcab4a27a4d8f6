#include "picture/output/output_clash.h"

#include "picture/output/output_place.h"

#include <map>
#include <optional>
#include <utility>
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

// The run's pictures by what they are on the disk, looked at once: a run of many pictures
// checks each output against all of them.
class Pictures {
public:
    explicit Pictures(const ImageOptions& options)
    {
        for (const PictureJob& job : options.jobs)
            if (const std::optional<FileIdentity> file = existingFile(job.input))
                byFile.emplace(std::pair{file->device, file->inode}, job.input);
    }

    // Why writing `what` at `output` would lose one of them, or "".
    std::string writtenOver(const std::string& what, const std::string& output) const
    {
        const std::optional<FileIdentity> written = existingFile(output);
        if (!written)
            return "";
        const auto found = byFile.find({written->device, written->inode});
        if (found == byFile.end())
            return "";
        return what + " " + output + " is the picture " + found->second + ", which would be lost: give another name";
    }

private:
    std::map<std::pair<dev_t, ino_t>, std::string> byFile;
};

// Why `what` at `path`, written besides the outputs, would take one's place, or "".
std::string sideFileClash(const std::string& what, const std::string& path, const ImageOptions& options,
                          const Pictures& pictures)
{
    if (std::string clash = pictures.writtenOver(what, path); !clash.empty())
        return clash;
    const std::optional<FileIdentity> side = outputFile(path);
    if (!side)
        return "";
    for (const PictureJob& job : options.jobs)
        if (!job.output.empty() && outputFile(job.output) == side)
            return what + " " + path + " is the output " + job.output + ": give them different names";
    return "";
}

}  // namespace

std::string outputClash(const ImageOptions& options)
{
    const Pictures pictures(options);
    for (const PictureJob& job : options.jobs)
        if (std::string clash = pictures.writtenOver("the output", job.output); !clash.empty())
            return clash;
    if (!options.preview.empty())
        if (std::string clash = sideFileClash("the preview", options.preview, options, pictures); !clash.empty())
            return clash;
    if (!options.depfile.empty()) {
        if (std::string clash = sideFileClash("the depfile", options.depfile, options, pictures); !clash.empty())
            return clash;
        if (const std::optional<FileIdentity> depfile = outputFile(options.depfile);
            !options.preview.empty() && depfile && depfile == outputFile(options.preview))
            return "the depfile " + options.depfile + " is the preview " + options.preview + ": give them different names";
    }
    return "";
}
