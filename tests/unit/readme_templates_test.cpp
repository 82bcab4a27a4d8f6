// The README's guide to display values: every template in its tables, with the text it
// says a click copies for the swatch 255,31,0, expanded here by the program's own code.
#include "colour/formats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::string_view GuideHeading = "## Which value does my display want?";
const Color24 GuideSwatch = makeColor24(255, 31, 0);
// The RGB565 word's forms, rounded and truncated.
constexpr const char* WordWildcards[] = {"[16bW]",   "[RG16]",   "[GB16]",    "[H-16bW]",  "[H-RG16]",  "[H-GB16]",
                                         "[H-16bS]", "[H-BGR16]", "[H-T16bW]", "[T16bW]",  "[TRG16]",   "[TGB16]",
                                         "[H-TRG16]", "[H-TGB16]", "[H-T16bS]", "[H-TBGR16]"};

std::string guideText()
{
    std::ifstream file(QUORVEL_README);
    const std::string readme{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::size_t start = readme.find(GuideHeading);
    if (start == std::string::npos)
        return {};
    return readme.substr(start, readme.find("\n## ", start + GuideHeading.size()) - start);
}

// The cells of a Markdown table row, trimmed; no cell of the guide holds a "|".
std::vector<std::string> cellsOf(const std::string& row)
{
    std::vector<std::string> cells;
    std::istringstream stream(row.substr(1));
    for (std::string cell; std::getline(stream, cell, '|');) {
        const std::size_t first = cell.find_first_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
    }
    return cells;
}

// "`text`" gives "text"; anything else is no single code span.
std::optional<std::string> codeSpan(const std::string& cell)
{
    if (cell.size() < 2 || cell.front() != '`' || cell.back() != '`' ||
        cell.find('`', 1) != cell.size() - 1)
        return std::nullopt;
    return cell.substr(1, cell.size() - 2);
}

TEST(ReadmeTemplatesTest, EveryTemplateInTheGuideCopiesWhatItSays)
{
    const std::string guide = guideText();
    ASSERT_FALSE(guide.empty()) << "no section \"" << GuideHeading << "\" in " << QUORVEL_README;
    const ColorReadout readout = computeReadout(GuideSwatch);
    std::set<std::string> wildcardsShown;
    std::istringstream lines(guide);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("|"))
            continue;
        const std::vector<std::string> cells = cellsOf(line);
        if (cells.size() < 2)
            continue;
        const std::optional<std::string> templateText = codeSpan(cells[cells.size() - 2]);
        const std::optional<std::string> copied = codeSpan(cells.back());
        if (!templateText || !copied || templateText->find('[') == std::string::npos)
            continue;
        SCOPED_TRACE(line);
        EXPECT_EQ(expandTemplate(*templateText, readout), *copied);
        for (const char* wildcard : WordWildcards)
            if (templateText->find(wildcard) != std::string::npos)
                wildcardsShown.insert(wildcard);
    }
    EXPECT_EQ(wildcardsShown.size(), std::size(WordWildcards)) << "the guide's tables should show each word wildcard";
}

}  // namespace
