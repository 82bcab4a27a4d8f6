// quorvel-convert run as a process, as a shell or a build step runs it: a table of argument
// lists and standard input texts against the standard output, standard error and exit status
// they must give; a conversation line by line; the palette and designers' palette files as
// headers, read back by gcc and g++. No display here.
// Expected texts are worked out by hand, not by the program's code.

#include <gtest/gtest.h>

#include "build_settings.h"
#include "command_run.h"
#include "x_session.h"

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Runs the converter as a separate process and compares what it writes and how it ends with exact
// texts, or with chosen parts where the output is long. Most tests go through convert(), which
// puts the program's path before the arguments and hands runCommand the input with an environment
// stripped of display variables. Header tests pass the captured output on to compilerComplaints(),
// so real compilers judge it as well. The last test talks to a running command instead, because
// order in time matters there. Forms and SeeHelp are the shared tails of expected messages: Forms
// follows a text that could not be read as a colour, SeeHelp a misuse of the options.
const std::string Forms = "; colours are #RRGGBB, #RGB, RRGGBB, 0xRRGGBB, R,G,B, rgb(), hsl(), a CSS colour name, or "
                          "an RGB565 word as 0xWWWW or 0-65535\n";
// Goes with exit status 2 in the table, and comes as a second line after the message that names
// the misuse.
const std::string SeeHelp = "quorvel-convert: see 'quorvel-convert --help'\n";

// No display, no Wayland, no session bus: the command must say so rather than reach the caller's.
std::vector<std::string> bareEnvironment()
{
    // The first list holds variables to set, here none, and the second those to take away, so the
    // result does not depend on whether the tests themselves run inside a desktop session.
    return environmentWith({}, {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DBUS_SESSION_BUS_ADDRESS"});
}

// The arguments go to the process as a list with no shell between, so spaces, '#' and control
// bytes arrive as they stand and need no quoting.
CommandOutcome convert(const std::vector<std::string>& arguments, const std::string& input = "")
{
    std::vector<std::string> argv = {QUORVEL_CONVERT_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runCommand(argv, input, bareEnvironment());
}

// Quotes each word, so that an empty argument or one with spaces at its ends can be seen in a
// failure's trace: {"--format", "hex", ""} gives " '--format' 'hex' ''".
std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += " '" + word + "'";
    return text;
}

// Exit status 0 goes with complete output, even when a template drew a warning. Status 1 means
// that a colour was refused or that a pick or copy could not be done, and whatever could be
// converted is still printed. Status 2 means that the options do not fit together, and then
// nothing is converted.
TEST(ConvertCommand, ArgumentsAndInputsGiveTheirTextsMessagesAndStatus)
{
    struct Case {
        const char* what;
        // Without the program's path. Messages number the colours alone, not the options: after
        // --format 16bword, "#FFFFFF" is argument 1 and "#12345" argument 2.
        std::vector<std::string> arguments;
        // A std::string, so it can hold a NUL. The row with "bad\0" needs its s suffix: built from
        // a plain literal, the string would end at the NUL and the last line, 1,2,3, would never
        // be sent.
        std::string input;
        // Holds the accepted colours in input order. It is captured apart from the errors, so the
        // table does not check how the two streams interleave.
        std::string out;
        std::string err;
        int status;
    };
    // (255, 31, 0): r5 31, g6 round(31 * 63 / 255) = 8, b5 0: word 0xF900, bytes 249 and 0;
    // truncated 0xF8E0; BGR 8 * 32 + 31 = 0x011F; the panel shows g6 8 as 8 << 2 = 32, and
    // the truncated word's g6 7 as 28.
    const std::string readout = "Input           255,31,0\n"
                                "RGB             255,31,0\n"
                                "HEX             FF1F00\n"
                                "RGB 16bit       249,0\n"
                                "16bWORD         63744\n"
                                "16bWORD hex     0xF900\n"
                                "RGB 16bit hex   0xF9,0x00\n"
                                "Swapped hex     0x00F9\n"
                                "BGR hex         0x011F\n"
                                "Truncated hex   0xF8E0\n"
                                "Panel shows     255,32,0 #FF2000\n"
                                "Truncated shows 255,28,0 #FF1C00\n";
    // Words are checked in both directions. 0x8410 holds r5 16, g6 32 and b5 16, which widen to
    // 132,130,132. The [H-T16bW] wildcard drops low bits instead of rounding: #3498DB gives 52 >>
    // 3 = 6, 152 >> 2 = 38 and 219 >> 3 = 27, so 0x34DB, while 255,31,0 gives g6 7 and 0xF8E0
    // where rounding gives 0xF900.
    const Case cases[] = {
        {"a designer's hex code", {"--format", "hex", "#3498db"}, "", "3498DB\n", "", 0},
        {"every form as arguments", {"--format", "rgb", "#3498DB", "3498db", "0x3498DB", " 52,152,219 ", "0xF800",
                                     "63488", "0x8410"}, "",
         "52,152,219\n52,152,219\n52,152,219\n52,152,219\n255,0,0\n255,0,0\n132,130,132\n", "", 0},
        {"the readout of one colour", {"255,31,0"}, "", readout, "", 0},
        {"two readouts, one blank line apart", {"255,31,0", "255,31,0"}, "", readout + "\n" + readout, "", 0},
        {"refused arguments, the others in order", {"--format", "16bword", "#FFFFFF", "#12345", "0x001F", "-1", "text"},
         "", "65535\n31\n",
         "quorvel-convert: argument 2: \"#12345\": '#' takes three or six hex digits" + Forms +
             "quorvel-convert: argument 4: \"-1\": an RGB565 word goes from 0 to 65535" + Forms +
             "quorvel-convert: argument 5: \"text\": it is not a colour" + Forms,
         1},
        {"an empty argument", {"--format", "hex", ""}, "", "",
         "quorvel-convert: argument 1: \"\": it is empty" + Forms, 1},
        {"lines: CRLF, empty and blank lines, NUL, no final newline", {"--format", "rgb"},
         "#FF0000\r\n\n  \n0x001f\n  52, 152 ,219  \n256,0,0\nbad\0\n1,2,3"s,
         "255,0,0\n0,0,255\n52,152,219\n1,2,3\n",
         "quorvel-convert: line 6: \"256,0,0\": R, G and B go from 0 to 255" + Forms +
             "quorvel-convert: line 7: \"bad\\x00\": it is not a colour" + Forms,
         1},
        {"a line of a megabyte", {"--format", "hex"}, std::string(1 << 20, 'a') + "\n#000000\n", "000000\n",
         "quorvel-convert: line 1: \"" + std::string(40, 'a') + "...\": it is not a colour" + Forms, 1},
        {"a template from standard input", {"--template", "tft.fillScreen(0x[H-16bW]); // [H-R][H-G][H-B]"},
         "255,31,0\n", "tft.fillScreen(0xF900); // FF1F00\n", "", 0},
        {"no input at all", {"--format", "rgb"}, "", "", "", 0},
        {"only refused lines", {}, "0xFFFFF\n1,2\n", "",
         "quorvel-convert: line 1: \"0xFFFFF\": '0x' takes one to four hex digits (an RGB565 word) or six (RRGGBB)" +
             Forms + "quorvel-convert: line 2: \"1,2\": R,G,B takes three numbers" + Forms,
         1},
        // What users paste: CSS, short words, the command's own [H-16bW] output, code.
        {"pasted forms", {"--format", "rgb"},
         "rgb(255,0,0)\nhsl(0,100%,50%)\n#FFF\nRed\n0x1F\n0x7E0\nFC00\n0xF800,\n#3498DB ; primary\n"
         "rgba(0 0 0 / 50%)\n",
         "255,0,0\n255,0,0\n255,255,255\n255,0,0\n0,0,255\n0,255,0\n",
         "quorvel-convert: line 7: \"FC00\": a hex RGB565 word needs 0x: 0xFC00" + Forms +
             "quorvel-convert: line 8: \"0xF800,\": read \"0xF800\" as a colour, but \",\" was left over" + Forms +
             "quorvel-convert: line 9: \"#3498DB ; primary\": read \"#3498DB\" as a colour, but \"; primary\" was "
             "left over" + Forms +
             "quorvel-convert: line 10: \"rgba(0 0 0 / 50%)\": an alpha other than 1 is a transparency an RGB565 "
             "panel cannot show" + Forms,
         1},
        // A designer's named list becomes a header; a line without a name leaves [NAME] empty.
        {"named lines through [NAME]", {"--template", "#define [NAME] 0x[H-T16bW]"},
         "primary #3498DB\naccent\trgb(255 31 0)\nTFT_BG 0\n#FFFFFF\n",
         "#define primary 0x34DB\n#define accent 0xF8E0\n#define TFT_BG 0x0000\n#define  0xFFFF\n", "", 0},
        {"a near-miss wildcard warns once and stays", {"--template", "[h-16bw] [H-16BW] [R]"}, "255,0,0\n0,0,0\n",
         "[h-16bw] [H-16BW] 255\n[h-16bw] [H-16BW] 0\n",
         "quorvel-convert: warning: the template's [h-16bw] is no wildcard and stays as it is written; wildcards "
         "are matched exactly, as [H-16bW]\n",
         0},
        {"--at without --pick", {"--at", "1,2"}, "", "", "quorvel-convert: --at requires --pick\n" + SeeHelp, 2},
        {"[C-NAME] for swatches", {"--palette", "--template", "[C-NAME]"}, "", "",
         "quorvel-convert: --template: [C-NAME] needs a name for each colour, and --palette has none; [ROW] and [COL] "
         "name its swatches\n" + SeeHelp, 2},
        {"an unknown format", {"--format", "rgb16", "1"}, "", "",
         "quorvel-convert: --format: rgb16 not in {16bword,hex,hex#,rgb,rgb16bit,tft_me}\n" + SeeHelp, 2},
        {"an unknown format that would clear the screen and turn the line around",
         {"--format", "\x1B[2J\u202Ergb\u009B[0m", "1"}, "", "",
         "quorvel-convert: --format: \\x1B[2J\\u202Ergb\\u009B[0m not in {16bword,hex,hex#,rgb,rgb16bit,tft_me}\n" +
             SeeHelp,
         2},
        {"the palette with colours", {"--palette", "#FFFFFF"}, "", "",
         "quorvel-convert: --palette excludes COLOUR\n" + SeeHelp, 2},
        {"a format and a template", {"--format", "hex", "--template", "[R]"}, "", "",
         "quorvel-convert: --format excludes --template\n" + SeeHelp, 2},
        {"the version", {"--version"}, "", "quorvel-convert " QUORVEL_VERSION "\n", "", 0},
        {"a pick without a display", {"--pick"}, "", "",
         "quorvel-convert: cannot pick: there is no X display to pick from (DISPLAY is not set)\n", 1},
        {"a copy without a display", {"--copy", "--format", "hex", "#FFFFFF"}, "", "FFFFFF\n",
         "quorvel-convert: cannot copy: there is no display for the clipboard (neither DISPLAY nor WAYLAND_DISPLAY "
         "is set)\n", 1},
    };
    for (const Case& c : cases) {
        // All rows share the same three checks below, so without this trace a failure would not
        // tell which row it came from.
        SCOPED_TRACE(std::string(c.what) + ":" + joined(c.arguments));
        const CommandOutcome outcome = convert(c.arguments, c.input);
        // EXPECT and not ASSERT: a wrong output still lets the messages, the status and the
        // remaining rows be checked.
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(outcome.status, c.status);
    }
}

TEST(ConvertCommand, HelpNamesTheOptionsAndGoesToStandardOutput)
{
    const CommandOutcome outcome = convert({"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // Looks for parts only, so the help can be reworded freely as long as these options and the
    // 0xWWWW form stay in it.
    for (const char* part : {"--format NAME", "--template TEXT", "--palette", "--pick", "--copy", "0xWWWW"})
        EXPECT_NE(outcome.out.find(part), std::string::npos) << part;
}

TEST(ConvertCommand, PickAtAPositionOnWaylandSaysItCannot)
{
    // Does not use convert(), whose environment has no session type; this case depends on one.
    const std::vector<std::string> argv = {QUORVEL_CONVERT_BINARY, "--pick", "--at", "1,2"};
    // DISPLAY is taken away as well, so the message must come from the session type: a command
    // that looked at DISPLAY first would say that it is not set, as the table expects for a bare
    // --pick.
    const CommandOutcome outcome = runCommand(argv, "", environmentWith({"XDG_SESSION_TYPE=wayland"}, {"DISPLAY"}));
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "quorvel-convert: cannot pick: --at reads the screen through X11, which a Wayland session "
                           "does not show; pick with a click instead\n");
    // Status 1 and not 2, since --pick with --at is a valid request that this session cannot meet.
    EXPECT_EQ(outcome.status, 1);
}

TEST(ConvertCommand, PaletteTemplateWritesAHeaderOfNamedConstants)
{
    // [ROW] and [COL] build the constant's name, because swatches have no names of their own.
    const CommandOutcome outcome = convert({"--palette", "--template", "#define SWATCH_[ROW]_[COL] 0x[H-16bW]"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    // Row 1 column 1 is (26, 0, 0): r5 3, so 0x1800; row 1 column 10 is pure red; row 50 column 19 white.
    EXPECT_TRUE(outcome.out.starts_with("#define SWATCH_1_1 0x1800\n")) << outcome.out.substr(0, 100);
    // The newlines at both ends make this match a whole line. Pure red is r5 31, so 31 * 2048 =
    // 0xF800.
    EXPECT_NE(outcome.out.find("\n#define SWATCH_1_10 0xF800\n"), std::string::npos);
    EXPECT_TRUE(outcome.out.ends_with("\n#define SWATCH_50_19 0xFFFF\n"));
    // 50 rows of 19 columns give 950 lines, one for each swatch; a lost or doubled swatch, or a
    // blank line between them, would change the count.
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 950);
}

// What gcc (as C) and g++ say of `header` followed by `use`: empty when both compile it.
std::string compilerComplaints(const std::string& header, const std::string& use)
{
    // Gathers the complaints of both languages, so an error in C does not hide one in C++.
    std::string complaints;
    for (const char* language : {"c", "c++"}) {
        // The source comes through standard input, where no file ending tells the language, hence
        // -x and the final "-". -Werror turns a mere warning into a failing status, which is the
        // only thing looked at below, and -fsyntax-only leaves no object file behind. The
        // comparison goes through std::string because two char pointers would compare addresses,
        // not text.
        const CommandOutcome compiled = runCommand({language == std::string("c") ? "gcc" : "g++", "-x", language,
                                                    "-fsyntax-only", "-Wall", "-Wextra", "-Werror", "-pedantic", "-"},
                                                   header + use, bareEnvironment());
        if (compiled.status != 0)
            complaints += std::string(language) + ": " + compiled.err;
    }
    return complaints;
}

// A designer's palette file as it is, on standard input, into a header that gcc and g++ read.
TEST(ConvertCommand, PaletteFilesBecomeHeadersOfCIdentifiers)
{
    // The file's title, comments, braces and blank lines must give neither a constant nor a
    // message, as the expected errors are empty for every row.
    struct Case {
        const char* what;
        std::string file;
        std::string header;
        std::string use;   // uses every constant, so that the compilers check each name
    };
    // #3498DB: r5 round(52 * 31 / 255) = 6, g6 round(152 * 63 / 255) = 38, b5 round(219 * 31 / 255) = 27:
    // 6 * 2048 + 38 * 32 + 27 = 0x34DB. #1E88E5: 4, 34, 28 = 0x245C. 255,31,0: 31, 8, 0 = 0xF900.
    const Case cases[] = {
        {"a GIMP palette",
         "GIMP Palette\nName: ACME\nColumns: 3\n#\n  0   0   0\tBlack\n 52 152 219\tDark Sky Blue\n"
         "255 255 255\tUntitled\n",
         "const unsigned short Black = 0x0000; /* Black */\n"
         "const unsigned short Dark_Sky_Blue = 0x34DB; /* Dark Sky Blue */\n"
         "const unsigned short Untitled = 0xFFFF; /* Untitled */\n",
         "int sum(void) { return Black + Dark_Sky_Blue + Untitled; }\n"},
        {"CSS custom properties",
         "/* ACME brand */\r\n:root {\r\n  --primary: #3498db;\r\n  --brand-blue: #1E88E5; /* links */\r\n\r\n"
         "  --500: rgb(255 31 0);\r\n  --default: #000;\r\n}\r\n",
         "const unsigned short primary = 0x34DB; /* --primary */\n"
         "const unsigned short brand_blue = 0x245C; /* --brand-blue */\n"
         "const unsigned short c_500 = 0xF900; /* --500 */\n"
         "const unsigned short default_ = 0x0000; /* --default */\n",
         "int sum(void) { return primary + brand_blue + c_500 + default_; }\n"},
        {"SCSS and LESS variables and a plain list with comments",
         "// SCSS\n$primary: #3498DB;\n@accent: #1E88E5;\n# ACME\nbrand-blue #1E88E5\nwarm: 255,31,0 // alerts\n",
         "const unsigned short primary = 0x34DB; /* $primary */\n"
         "const unsigned short accent = 0x245C; /* @accent */\n"
         "const unsigned short brand_blue = 0x245C; /* brand-blue */\n"
         "const unsigned short warm = 0xF900; /* warm */\n",
         "int sum(void) { return primary + accent + brand_blue + warm; }\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // [C-NAME] turns a name into an identifier and [NAME] keeps it as written in the comment
        // beside it. Leading "--", "$" or "@" go, spaces and inner hyphens become "_", a leading
        // digit gets "c_" before it (--500 gives c_500), and a keyword gets "_" after it
        // (--default gives default_).
        const CommandOutcome outcome = convert({"--template", "const unsigned short [C-NAME] = 0x[H-16bW]; /* [NAME] */"}, c.file);
        EXPECT_EQ(outcome.out, c.header);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.status, 0);
        // Compiles what the command wrote, not the expected header, so an identifier that the
        // compilers refuse shows up here even if the expected text has the same mistake.
        EXPECT_EQ(compilerComplaints(outcome.out, c.use), "");
    }
}

TEST(ConvertCommand, NamesThatGiveNoCIdentifierAreSaidAndTheOthersGoThrough)
{
    const CommandOutcome outcome =
        convert({"--template", "#define [C-NAME] 0x[H-16bW]"},
                "GIMP Palette\n0 255 0 Grün\n0 0 255 Blue\n255 0 0\n300 0 0 Too red\n");
    // 0,0,255: b5 31, 0x001F.
    EXPECT_EQ(outcome.out, "#define Blue 0x001F\n");
    // Forms ends only the last message: 300 0 0 is no colour, while the other two were read as
    // colours and lack just a usable name.
    EXPECT_EQ(outcome.err,
              "quorvel-convert: line 2: \"0 255 0 Grün\": [C-NAME] needs a C identifier, and the name \"Grün\" has "
              "\"ü\", which none can hold\n"
              "quorvel-convert: line 4: \"255 0 0\": [C-NAME] needs a name, and this colour has none\n"
              "quorvel-convert: line 5: \"300 0 0 Too red\": R, G and B go from 0 to 255" + Forms);
    // One constant was written, yet the status is 1, so a build step can tell that the header is
    // incomplete.
    EXPECT_EQ(outcome.status, 1);
}

// GIMP takes any text as a colour's name, brackets too: the name comes out as it is written.
TEST(ConvertCommand, NamesThatLookLikeWildcardsComeOutAsWritten)
{
    // Each name holds text that is a wildcard when it stands in a template, and the last one holds
    // [NAME] itself.
    const CommandOutcome outcome = convert({"--template", "[NAME] = [R],[G],[B]"},
                                           "GIMP Palette\n255 0 0\t[R]\n0 0 255\tbrand [H-R]\n0 255 0\t[C-NAME] [NAME]\n");
    // Values put into the template must not be searched for wildcards again: otherwise the name
    // [R] on 255,0,0 would come out as "255".
    EXPECT_EQ(outcome.out, "[R] = 255,0,0\nbrand [H-R] = 0,0,255\n[C-NAME] [NAME] = 0,255,0\n");
    // Brackets in a name must not draw the warning that near-miss wildcards in a template do.
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
}

// A program that writes one colour and waits for its answer before the next must get it:
// the output is buffered, but never held back while the command waits for input.
TEST(ConvertCommand, AnswersEachLineBeforeWaitingForTheNext)
{
    // runCommand takes the whole input at the start, which cannot show when an answer came;
    // RunningCommand lets the test send one line and look before sending the next.
    RunningCommand command({QUORVEL_CONVERT_BINARY, "--format", "rgb"}, bareEnvironment());
    ASSERT_TRUE(command.started());
    command.send("#FF0000\n");
    // The input is still open here, so a command that kept its output back until the end of input
    // would run into the 5 s limit.
    EXPECT_TRUE(command.pumpUntil([&] { return command.out() == "255,0,0\n"; }, 5s)) << command.out();
    command.send("0x001F\n");
    // out() holds everything written so far, so the first answer is part of the expected text.
    EXPECT_TRUE(command.pumpUntil([&] { return command.out() == "255,0,0\n0,0,255\n"; }, 5s)) << command.out();
    // The true ends the input; until then the command has to expect more lines and would not
    // finish.
    command.send("", true);
    const CommandOutcome outcome = command.finish();
    EXPECT_EQ(outcome.status, 0);
    // Checked again after the end, so that closing the input neither repeats an answer nor adds
    // anything.
    EXPECT_EQ(outcome.out, "255,0,0\n0,0,255\n");
}

}  // namespace
