// The Debian package as a user gets it: its control fields and dependencies, the files it
// unpacks, the desktop entry, metainfo and man page under their validators, and the unpacked
// program started on a private X server until its window shows the icon, then closed.
// The package is built and unpacked once, before these tests, by build_package.sh.

// GoogleTest first: Xlib defines None and Bool as macros, which its own names would hit.
#include <gtest/gtest.h>

#include "build_settings.h"
#include "window_lookup.h"
#include "x_input.h"
#include "x_properties.h"
#include "x_session.h"

#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path PackageDirectory = QUORVEL_PACKAGE_DIRECTORY;
const fs::path Root = PackageDirectory / "root";
// The paths inside the package have no leading slash. That lets them be joined to Root, which an
// absolute path would replace, and compared with the relative paths from filesUnder.
const std::string DesktopEntry = "usr/share/applications/org.example.quorvel.desktop";
const std::string Metainfo = "usr/share/metainfo/org.example.quorvel.metainfo.xml";
const std::string ManPage = "usr/share/man/man1/quorvel.1.gz";
const std::string ConvertManPage = "usr/share/man/man1/quorvel-convert.1.gz";
const std::string ImageManPage = "usr/share/man/man1/quorvel-image.1.gz";
const std::string FontManPage = "usr/share/man/man1/quorvel-font.1.gz";
const std::string Copyright = "usr/share/doc/quorvel/copyright";
// The version is joined on as a string literal, so the window title and the man page that quotes
// it must both follow a version change.
const std::string MainWindowTitle = "QUORVEL " QUORVEL_VERSION;
constexpr std::array<int, 4> IconSizes = {16, 32, 48, 256};

// An exitCode of -1 means that the command could not be started or did not end by a normal exit.
struct CommandResult {
    int exitCode = -1;
    std::string output;   // standard output and standard error together
};

// Runs the command through the shell. In a pipeline the added redirection applies to the last
// command only, and the exit code is that command's too, so a failure further left does not show
// in exitCode.
CommandResult run(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    // The output is read to its end before pclose waits for the command, which could otherwise
    // block on a full pipe and never finish.
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, got);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Single quotes keep the shell from interpreting spaces and other characters in a path. The path
// itself must not contain a single quote, which would end the quoting early.
std::string quoted(const fs::path& path) { return std::string("'").append(path.string()).append("'"); }

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\n");
    // Once a first character is known to exist, the search for the last one must succeed too. For
    // " ab\n" they are at 1 and 2, giving substr(1, 2), which is "ab".
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// A file that cannot be opened reads as an empty string, so callers notice a missing file by its
// missing content.
std::string readFile(const fs::path& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The newline dpkg prints has to go, because the result becomes part of a file name.
std::string architecture() { return trimmed(run("dpkg --print-architecture").output); }

fs::path packageFile()
{
    return PackageDirectory / "cpack" / ("quorvel_" QUORVEL_VERSION "_" + architecture() + ".deb");
}

// Since run merges standard error into the output, a failing dpkg-deb gives its error message as
// the field's value. Tests therefore compare the value or check for the file first.
std::string controlField(const std::string& field)
{
    return trimmed(run("dpkg-deb --field " + quoted(packageFile()) + " " + field).output);
}

// "libc6 (>= 2.34), libx11-6 | libx11-6-alt" gives {libc6, libx11-6, libx11-6-alt}.
std::set<std::string> packageNames(const std::string& dependencies)
{
    std::set<std::string> names;
    std::istringstream entries(dependencies);
    for (std::string entry; std::getline(entries, entry, ',');) {
        // Splitting at white space breaks "(>= 2.34)" into "(>=" and "2.34)", which is why a word
        // is dropped for either an opening bracket at its front or a closing one at its end.
        std::istringstream words(entry);
        for (std::string word; words >> word;)
            if (word != "|" && word.front() != '(' && word.back() != ')')
                names.insert(word);
    }
    return names;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        found.push_back(line);
    return found;
}

// The text between `open` and the next `close` after it; empty when either is missing.
std::string between(const std::string& text, const std::string& open, const std::string& close)
{
    const std::size_t start = text.find(open);
    if (start == std::string::npos)
        return {};
    // The search starts behind `open`, so the two marks may be the same text. In "[libc.so.6]" the
    // marks are at 0 and 10, and the length is 10 - 0 - 1 = 9.
    const std::size_t end = text.find(close, start + open.size());
    return end == std::string::npos ? std::string() : text.substr(start + open.size(), end - start - open.size());
}

// The package that ships each shared library the program names itself (its NEEDED entries,
// not what those pull in), found where the loader finds it.
std::set<std::string> packagesOfLinkedLibraries(const fs::path& program)
{
    // readelf tells which libraries the program names itself, but not where they are. ldd gives
    // the locations, but also lists indirect libraries, so its lines are filtered by this set.
    std::set<std::string> needed;
    for (const std::string& line : lines(run("readelf --dynamic " + quoted(program)).output))
        if (line.find("(NEEDED)") != std::string::npos)
            needed.insert(between(line, "[", "]"));
    std::string patterns;
    for (const std::string& line : lines(run("ldd " + quoted(program)).output)) {
        // A line such as "libpng16.so.16 => /lib/x86_64-linux-gnu/libpng16.so.16 (0x...)" is cut
        // at the arrow, and trimming removes the tab in front. A line without an arrow stays whole
        // and matches no needed name.
        const std::string soname = trimmed(line.substr(0, line.find(" =>")));
        // A library that ldd reports as not found has no address in brackets, so this path is
        // empty and fails the is_absolute check below.
        const fs::path library = between(line, "=> ", " (");
        // Merged /usr: ask for the file in its multiarch directory wherever that lies.
        if (needed.contains(soname) && library.is_absolute())
            patterns += " '*/" + library.parent_path().filename().string() + "/" + soname + "'";
    }
    std::set<std::string> packages;
    // dpkg answers with lines like "libpng16-16:amd64: /usr/lib/...", so the name ends at the
    // first colon. If several packages own the file, they are separated by commas and the first is
    // taken.
    for (const std::string& owner : lines(run("dpkg --search" + patterns).output))
        packages.insert(owner.substr(0, owner.find_first_of(":,")));
    EXPECT_FALSE(needed.empty()) << "readelf found no NEEDED entry";
    return packages;
}

// Directories are left out, so an empty one in the package goes unnoticed, and the paths come back
// relative to `root`.
std::set<std::string> filesUnder(const fs::path& root)
{
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory())
            files.insert(fs::relative(entry.path(), root).string());
    return files;
}

std::string iconFile(int size)
{
    return "usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/quorvel.png";
}

// The value of `key=` in a desktop entry; empty when missing.
std::string desktopValue(const std::string& entry, const std::string& key)
{
    // The equals sign is part of the match, so asking for "Exec" does not find "TryExec=" or a
    // longer key that starts the same way. Group headers are ignored and the first match in the
    // file wins.
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(key + "="))
            return line.substr(key.size() + 1);
    return {};
}

TEST(PackageTest, IsNamedForTheProgramItsVersionAndArchitecture)
{
    // Stops here when the package is missing, because the field checks below would then only
    // compare error messages.
    ASSERT_TRUE(fs::exists(packageFile())) << packageFile();
    EXPECT_EQ(controlField("Package"), "quorvel");
    EXPECT_EQ(controlField("Version"), QUORVEL_VERSION);
    EXPECT_EQ(controlField("Architecture"), architecture());
    EXPECT_EQ(controlField("Section"), "graphics");
    EXPECT_EQ(controlField("Maintainer"), "QUORVEL developers <feedback@quorvel.example.org>");
    EXPECT_FALSE(controlField("Description").empty());
}

TEST(PackageTest, DependsOnThePackageOfEveryLinkedLibraryAndNoBuildTool)
{
    const std::set<std::string> depends = packageNames(controlField("Depends"));
    // Each program with a library ldd must find, so an empty answer cannot pass.
    const std::pair<const char*, const char*> programs[] = {
        {"usr/bin/quorvel", "libx11-6"}, {"usr/bin/quorvel-convert", "libx11-6"}, {"usr/bin/quorvel-image", "libpng16-16"},
        {"usr/bin/quorvel-font", "libfreetype6"}};
    for (const auto& [program, surelyLinked] : programs) {
        SCOPED_TRACE(program);
        const std::set<std::string> linked = packagesOfLinkedLibraries(Root / program);
        // Ends the test when the known library is absent, since the loop after it would pass
        // without checking anything if the set were empty.
        ASSERT_TRUE(linked.contains(surelyLinked)) << "ldd found no " << surelyLinked;
        for (const std::string& package : linked)
            EXPECT_TRUE(depends.contains(package)) << package << " is linked but not in Depends: "
                                                   << controlField("Depends");
    }
    // A -dev package holds headers and link files for building, which a user who only runs the
    // programs does not need.
    for (const std::string& package : depends)
        EXPECT_FALSE(package.ends_with("-dev")) << package;
}

TEST(PackageTest, DependsOnThePackageOfTheCondensedFaceTheLayoutIsMadeFor)
{
    const CommandResult owner = run("dpkg --search '*/DejaVuSansCondensed.ttf'");
    // When nothing owns the font, the output is an error message rather than a package name, so
    // the lines below must not go on to parse it.
    ASSERT_EQ(owner.exitCode, 0) << "no installed package has the condensed DejaVu face: " << owner.output;
    const std::string package = owner.output.substr(0, owner.output.find_first_of(":,"));
    EXPECT_TRUE(packageNames(controlField("Depends")).contains(package))
        << package << " is not in Depends: " << controlField("Depends");
}

TEST(PackageTest, UnpacksExactlyTheProgramAndItsDesktopFiles)
{
    std::set<std::string> expected = {"usr/bin/quorvel", "usr/bin/quorvel-convert", "usr/bin/quorvel-image", "usr/bin/quorvel-font",
                                      DesktopEntry, Metainfo, ManPage, ConvertManPage, ImageManPage, FontManPage, Copyright,
                                      "usr/share/quorvel/cmake/quorvelConfig.cmake",
                                      "usr/share/quorvel/cmake/quorvelConfigVersion.cmake",
                                      "usr/share/quorvel/cmake/quorvelImages.cmake"};
    for (const int size : IconSizes)
        expected.insert(iconFile(size));
    // Comparing whole sets reports an extra file as well as a missing one, so each newly installed
    // file has to be added to `expected`.
    EXPECT_EQ(filesUnder(Root), expected);
    for (const char* program : {"usr/bin/quorvel", "usr/bin/quorvel-convert", "usr/bin/quorvel-image", "usr/bin/quorvel-font"}) {
        // The bit for others is the one that counts for ordinary users, who are neither the files'
        // owner nor in their group.
        const fs::perms permissions = fs::status(Root / program).permissions();
        EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none) << program << " is not executable for all";
    }
}

TEST(PackageTest, IconsAreRgbaPngsOfTheirSize)
{
    for (const int size : IconSizes) {
        SCOPED_TRACE(iconFile(size));
        // --brief leaves out the file name, so the output is just the description, which must
        // match to the letter once its newline is trimmed.
        const std::string description = run("file --brief " + quoted(Root / iconFile(size))).output;
        const std::string dimensions = std::to_string(size) + " x " + std::to_string(size);
        EXPECT_EQ(trimmed(description), "PNG image data, " + dimensions + ", 8-bit/color RGBA, non-interlaced");
    }
}

TEST(PackageTest, DesktopEntryValidatesAndStartsTheUnpackedProgramWithItsIcon)
{
    const CommandResult validation = run("desktop-file-validate " + quoted(Root / DesktopEntry));
    EXPECT_EQ(validation.exitCode, 0) << validation.output;
    // Its hints too: an entry with two main categories shows twice in some menus.
    EXPECT_EQ(validation.output.find("hint:"), std::string::npos) << validation.output;
    const std::string entry = readFile(Root / DesktopEntry);
    // The whole Exec value is used as a file name, so it has to be the bare program name. An
    // argument such as %F after it would make this check fail.
    EXPECT_TRUE(fs::exists(Root / "usr/bin" / desktopValue(entry, "Exec"))) << desktopValue(entry, "Exec");
    // Icon holds a theme name without size or extension, so both are supplied here. The 48 pixel
    // file stands in for the other sizes, whose presence the test of the unpacked files covers.
    EXPECT_TRUE(fs::exists(Root / "usr/share/icons/hicolor/48x48/apps" / (desktopValue(entry, "Icon") + ".png")))
        << desktopValue(entry, "Icon");
    EXPECT_EQ(desktopValue(entry, "Terminal"), "false");
}

TEST(PackageTest, MetainfoValidatesAndNamesTheVersionAndTheDesktopEntry)
{
    // --no-net keeps the validator from checking web addresses, so the result does not depend on a
    // network connection.
    const CommandResult validation = run("appstreamcli validate --no-net " + quoted(Root / Metainfo));
    EXPECT_EQ(validation.exitCode, 0) << validation.output;
    const std::string metainfo = readFile(Root / Metainfo);
    // The search text stops after the version's closing quote, which leaves room for further
    // attributes, but version must be the first attribute of the element.
    EXPECT_NE(metainfo.find("<release version=\"" QUORVEL_VERSION "\""), std::string::npos) << metainfo;
    const std::string launchable = "<launchable type=\"desktop-id\">" + fs::path(DesktopEntry).filename().string();
    EXPECT_NE(metainfo.find(launchable), std::string::npos) << metainfo;
    EXPECT_NE(metainfo.find("<project_license>MIT</project_license>"), std::string::npos) << metainfo;
}

// The page formats through groff (with `groffOptions`) without a warning, and its text names
// each of `names`.
void expectManPageNames(const std::string& page, const std::string& groffOptions, const std::vector<std::string>& names)
{
    const std::string source = "zcat " + quoted(Root / page);
    // -ww turns on all of groff's warnings and -z suppresses the formatted page, so whatever is
    // left in the output is a complaint and an empty output means a clean run.
    const CommandResult check = run(source + " | groff " + groffOptions + " -ww -z");
    EXPECT_EQ(check.exitCode, 0);
    EXPECT_EQ(check.output, "");
    // The options passed on with -P turn off the escape sequences and overstriking used for bold
    // and underlined text, which would otherwise sit between the letters of a name. The search is
    // literal, so a phrase that the page breaks over two lines is not found.
    const std::string text = run(source + " | groff " + groffOptions + " -Tascii -P-cbou").output;
    for (const std::string& name : names)
        EXPECT_NE(text.find(name), std::string::npos) << page << ": " << name;
}

// MainWindowTitle contains the version, so the page fails this test until its own version text
// matches the build.
TEST(PackageTest, ManPageFormatsWithoutWarningsAndNamesEveryFormatWildcardAndEndingSignal)
{
    // -t: the wildcards are a table, which man runs through tbl as the page's first line asks.
    expectManPageNames(ManPage, "-t -man", {"RGB 16bit", "16bWORD", "HEX #", "TFT_ME", "Your String", "[R]", "[G]", "[B]",
                             "[RG16]", "[GB16]", "[16bW]", "[H-R]", "[H-G]", "[H-B]", "[H-16bW]", "[H-RG16]",
                             "[H-GB16]", "[H-16bS]", "[H-BGR16]", "[H-T16bW]", "[T16bW]", "[TRG16]", "[TGB16]",
                             "[H-TRG16]", "[H-TGB16]", "[H-T16bS]", "[H-TBGR16]", MainWindowTitle,
                             "based in part on the work of the FLTK project", "SIGINT", "SIGTERM", "SIGHUP",
                             "128 plus the signal's number"});
}

// These names are listed by hand rather than taken from the program, so a new option or wildcard
// is checked only after it has been added here.
TEST(PackageTest, ConvertManPageFormatsWithoutWarningsAndNamesEveryOptionAndWildcard)
{
    expectManPageNames(ConvertManPage, "-man", {"--format NAME", "--template TEXT", "--palette", "--pick", "--copy", "--version",
                             "rgb16bit", "16bword", "hex#", "tft_me", "[ROW]", "[COL]", "[R]", "[H-B]", "[H-16bW]",
                             "[H-RG16]", "[H-GB16]", "[H-16bS]", "[H-BGR16]", "[H-T16bW]", "[T16bW]", "[TRG16]",
                             "[TGB16]", "[H-TRG16]", "[H-TGB16]", "[H-T16bS]", "[H-TBGR16]", "[NAME]", "[C-NAME]", "--at X,Y",
                             "rgb()", "hsl()", "#RGB", "0xWWWW", "Truncated shows", "EXIT STATUS"});
}

TEST(PackageTest, ImageManPageFormatsWithoutWarningsAndNamesEveryOptionAndForm)
{
    expectManPageNames(ImageManPage, "-man", {"--format FORM", "--name NAME", "--truncate", "--swap", "--bgr", "--dither MODE", "--background COLOUR",
                             "--alpha", "--key COLOUR", "--frames", "--preview FILE.png", "--raw-in WxH", "--max-pixels N", "--depfile FILE", "micropython",
                             "lvgl9-bin", "lvgl8", "ordered", "diffusion", "EXIT STATUS"});
}

TEST(PackageTest, FontManPageFormatsWithoutWarningsAndNamesEveryOptionAndFormat)
{
    expectManPageNames(FontManPage, "-man", {"--format FORM", "--size PX", "--em", "--no-hinting", "--range RANGES", "--chars TEXT",
                             "--text FILE", "--name NAME", "--bpp N", "adafruit", "lvgl8", "lvgl9", "micropython", "Writer(display, NAME)", "vlw", "vlw-c", "tft.loadFont(NAME)", "setFont(&NAME)", "setFreeFont(&NAME)",
                             "lv_obj_set_style_text_font", "LV_FONT_FMT_TXT_LARGE", "--compress", "LV_USE_FONT_COMPRESSED", "--preview FILE.png", "--byte-codes-from CODE", "--kerning", "u8g2", "u8g2_SetFont(&u8g2, NAME)", "--solid", "EXIT STATUS"});
}

TEST(PackageTest, UnpackedConvertCommandRunsWithoutABuildTree)
{
    const std::string convert = quoted(Root / "usr/bin/quorvel-convert");
    EXPECT_EQ(run(convert + " --version").output, "quorvel-convert " QUORVEL_VERSION "\n");
    // #3498DB becomes red 6, green 38 and blue 27 in RGB565, and 6 * 2048 + 38 * 32 + 27 = 13531.
    // 0xF800 is already a 16-bit word and comes back as its decimal value, 63488.
    const CommandResult conversion = run(convert + " --format 16bword '#3498DB' 0xF800");
    EXPECT_EQ(conversion.exitCode, 0);
    EXPECT_EQ(conversion.output, "13531\n63488\n");
    const std::string image = quoted(Root / "usr/bin/quorvel-image");
    EXPECT_EQ(run(image + " --version").output, "quorvel-image " QUORVEL_VERSION "\n");
    const std::string font = quoted(Root / "usr/bin/quorvel-font");
    EXPECT_EQ(run(font + " --version").output, "quorvel-font " QUORVEL_VERSION "\n");
}

// The unpacked package's CMake package finds the program beside it, wherever the root is.
TEST(PackageTest, UnpackedCMakePackageFindsItsOwnQuorvelImage)
{
    // The project lies beside the unpacked root, not in it, so its files cannot upset the exact
    // file list that another test compares.
    const fs::path project = fs::path(PackageDirectory) / "cmake-project";
    fs::create_directories(project);
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before cmake reads it. NONE in the project line means that no compiler has to be
    // found.
    std::ofstream(project / "CMakeLists.txt") << "cmake_minimum_required(VERSION 3.20)\nproject(uses NONE)\n"
                                                 "find_package(quorvel " QUORVEL_VERSION " REQUIRED)\n"
                                                 "get_target_property(program quorvel::image IMPORTED_LOCATION)\n"
                                                 "message(STATUS \"program: ${program}\")\n";
    // quorvel_DIR leads find_package straight to the unpacked configuration, so a copy of quorvel
    // installed on the system is not picked up instead.
    const CommandResult configured = run("cmake -S " + quoted(project) + " -B " + quoted(project / "build") +
                                         " -Dquorvel_DIR=" + quoted(Root / "usr/share/quorvel/cmake") + " 2>&1");
    EXPECT_EQ(configured.exitCode, 0) << configured.output;
    // The expected path has its symbolic links and dots resolved, so the imported location must be
    // printed in that form too.
    EXPECT_NE(configured.output.find("program: " + fs::weakly_canonical(Root / "usr/bin/quorvel-image").string()), std::string::npos)
        << configured.output;
}

// One paragraph of a machine-readable copyright file: its fields, continuation lines
// unfolded ("." lines are empty lines), without the one leading space.
using CopyrightParagraph = std::map<std::string, std::string>;

std::vector<CopyrightParagraph> copyrightParagraphs(const std::string& text)
{
    // Starts with one empty paragraph to fill. A blank line opens another only when the current
    // one has fields, so several blank lines in a row, or some at the start, add nothing.
    std::vector<CopyrightParagraph> paragraphs(1);
    std::string field;
    for (const std::string& line : lines(text)) {
        if (trimmed(line).empty()) {
            if (!paragraphs.back().empty())
                paragraphs.emplace_back();
        } else if (line.front() == ' ' || line.front() == '\t') {
            // Each continuation is added behind a newline, so "License: Expat" followed by "
            // Permission is" is stored as "Expat\nPermission is". The first line of a value can
            // therefore always be split off at the first newline.
            const std::string continued = trimmed(line) == "." ? "" : line.substr(1);
            paragraphs.back()[field] += "\n" + continued;
        } else {
            // The field name is remembered for the continuation lines that follow. A line that
            // starts a field needs its colon, because without one the substr below would begin
            // past the end and throw.
            field = line.substr(0, line.find(':'));
            paragraphs.back()[field] = trimmed(line.substr(field.size() + 1));
        }
    }
    // Blank lines at the end of the text leave an empty paragraph behind, which is removed here.
    if (paragraphs.back().empty())
        paragraphs.pop_back();
    return paragraphs;
}

// "A and B with C exception or D" gives {A, B with C exception, D}.
std::vector<std::string> licenceNames(const std::string& expression)
{
    std::vector<std::string> names;
    // Only the first line holds the names; the lines after it are licence text, where an "and" or
    // "or" must not be taken as a separator.
    std::string rest = expression.substr(0, expression.find('\n'));
    // npos is the largest value of its type, so min picks the separator that was found, or the
    // earlier of two, and gives npos only when neither is left.
    for (std::size_t cut; (cut = std::min(rest.find(" and "), rest.find(" or "))) != std::string::npos;) {
        names.push_back(rest.substr(0, cut));
        // cut is the space before the separator word, and the next space after it ends that word.
        // In "A or B" they are at 1 and 4, so the rest starts at 5 with "B".
        rest = rest.substr(rest.find(' ', cut + 1) + 1);
    }
    names.push_back(rest);
    return names;
}

// Turns each run of white space, line breaks included, into one space, so texts can be compared
// however they are wrapped or indented.
std::string squeezed(const std::string& text)
{
    std::istringstream words(text);
    std::string result;
    for (std::string word; words >> word;)
        result += (result.empty() ? "" : " ") + word;
    return result;
}

TEST(PackageTest, CopyrightFileNamesEveryLicenceWithItsTextAndTheUseOfFltk)
{
    const std::string text = readFile(Root / Copyright);
    ASSERT_FALSE(text.empty()) << "no " << Copyright;
    // Exactly mode 0644 is required: the owner may write, everyone may read, and no execute bit is
    // set.
    EXPECT_EQ(fs::status(Root / Copyright).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const std::vector<CopyrightParagraph> paragraphs = copyrightParagraphs(text);
    ASSERT_GE(paragraphs.size(), 2u);
    const CopyrightParagraph& header = paragraphs.front();
    EXPECT_EQ(header.at("Format"), "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/");
    EXPECT_EQ(header.at("Upstream-Name"), "QUORVEL");
    // FLTK's licence lets it be linked in statically if the program says that it uses FLTK.
    EXPECT_NE(squeezed(header.at("Comment")).find("based in part on the work of the FLTK project"), std::string::npos);

    std::map<std::string, std::string> licenceTexts;   // of the stand-alone License paragraphs
    for (const CopyrightParagraph& paragraph : paragraphs) {
        // The texts are gathered in a pass of their own, because a Files paragraph may name a
        // licence whose text comes further down.
        if (!paragraph.contains("Files") && paragraph.contains("License")) {
            const std::string& licence = paragraph.at("License");
            // The first line is the licence's name and becomes the key; the rest is its text.
            licenceTexts[licence.substr(0, licence.find('\n'))] = licence.substr(licence.find('\n') + 1);
        }
    }
    std::set<std::string> named;
    for (const CopyrightParagraph& paragraph : paragraphs) {
        if (!paragraph.contains("Files"))
            continue;
        SCOPED_TRACE("Files: " + paragraph.at("Files"));
        EXPECT_TRUE(paragraph.contains("Copyright"));
        ASSERT_TRUE(paragraph.contains("License"));
        for (const std::string& name : licenceNames(paragraph.at("License"))) {
            EXPECT_TRUE(licenceTexts.contains(name)) << "no text for the licence \"" << name << "\"";
            named.insert(name);
        }
        if (paragraph.at("Files") == "*") {
            EXPECT_EQ(paragraph.at("License"), "Expat");   // the MIT licence, by its Debian name
        }
    }
    // Both names must have been met in a Files paragraph, since a licence text that no files refer
    // to would not show what the package contains.
    ASSERT_TRUE(named.contains("Expat"));
    ASSERT_TRUE(named.contains("LGPL-2+ with FLTK exception"));
    // The same MIT licence as the project's LICENSE file.
    const std::string license = readFile(fs::path(QUORVEL_SOURCE_DIRECTORY) / "LICENSE");
    EXPECT_EQ(squeezed(licenceTexts["Expat"]), squeezed(license.substr(license.find("Permission is hereby granted"))));
    const std::string fltk = squeezed(licenceTexts["LGPL-2+ with FLTK exception"]);
    for (const char* clause : {"GNU Library General Public License", "/usr/share/common-licenses/LGPL-2",
                               "Static linking of applications and widgets to the FLTK library does not constitute a "
                               "derivative work", "programs must still identify their use of FLTK"})
        EXPECT_NE(fltk.find(clause), std::string::npos) << clause;
}

// An X server with the unpacked program on it; ends both, whatever the test got to.
struct UnpackedProgramRun {
    XServer server;
    pid_t pid = -1;
    // A failed ASSERT returns from the test at once, so the cleanup is done here. The program is
    // ended before the server, while the display it uses still exists.
    ~UnpackedProgramRun()
    {
        endProcess(pid);
        stopXServer(server);
    }
};

// The sizes in a _NET_WM_ICON value: width, height, then width x height pixels, per icon.
std::set<int> iconSizesIn(const std::vector<long>& icons)
{
    std::set<int> sizes;
    // Each step skips one icon, its two size values and its pixels: 2 + 16 * 16 = 258 entries for
    // the smallest. The loop condition makes sure that both size values are there before they are
    // read.
    for (std::size_t at = 0; at + 2 <= icons.size(); at += 2 + icons[at] * icons[at + 1]) {
        EXPECT_EQ(icons[at], icons[at + 1]) << "a non-square icon";
        sizes.insert(int(icons[at]));
    }
    return sizes;
}

TEST(PackageTest, UnpackedProgramShowsItsWindowWithIconAndClassAndEndsWhenClosed)
{
    UnpackedProgramRun session;
    ASSERT_TRUE(startXServer(session.server));
    session.pid = startProgram(session.server, {(Root / "usr/bin/quorvel").string()});
    Display* display = session.server.display;
    std::optional<Window> window;
    ASSERT_TRUE(waitUntil([&] { return (window = findWindowByTitle(display, MainWindowTitle)).has_value(); }, 15s))
        << "no window titled \"" << MainWindowTitle << "\"";

    // Despite its name this also counts the width and height of each icon: 69120 pixels and 4 * 2
    // size values make 69128 entries, the length asked for when reading the property.
    long pixels = 0;
    for (const int size : IconSizes)
        pixels += 2 + size * size;
    std::set<int> sizes;
    // The property is read again until all sizes are there, as it need not be complete when the
    // window is first found. The result of the wait is ignored because the comparison below
    // reports which sizes were seen.
    waitUntil([&] { return (sizes = iconSizesIn(cardinalProperty(display, *window, "_NET_WM_ICON", pixels))).size() ==
                           IconSizes.size(); }, 5s);
    EXPECT_EQ(sizes, std::set<int>(IconSizes.begin(), IconSizes.end()));

    // Docks and task bars find the desktop entry of a window by its class.
    XClassHint classHint{};
    ASSERT_TRUE(XGetClassHint(display, *window, &classHint));
    // Copied before the release below, because XGetClassHint allocates both strings and leaves it
    // to the caller to free each with XFree.
    const std::string instanceName = classHint.res_name;
    XFree(classHint.res_name);
    XFree(classHint.res_class);
    EXPECT_EQ(instanceName, desktopValue(readFile(Root / DesktopEntry), "StartupWMClass"));

    const std::optional<ScreenRect> closeButton = closeButtonArea(display, *window);
    ASSERT_TRUE(closeButton.has_value()) << "openbox drew no close button";
    // The click goes to the middle of the button that the window manager drew, so the program is
    // closed the way a user closes it and not by a signal.
    movePointer(display, closeButton->x + closeButton->width / 2, closeButton->y + closeButton->height / 2);
    clickButton(display);
    // An empty optional never equals one that holds 0, so a wait that yields no exit status fails
    // here just as a non-zero status does.
    EXPECT_EQ(waitForExit(session.pid, 10s), std::optional<int>(0));
}

}  // namespace
