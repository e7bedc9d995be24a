// The string-list source generator: literals moved into a string list, the
// header and resource description it writes, and its files.
#include "core/CPFilePanels.h"
#include "records/tools/QLMStringListSourceGenerator.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/records/QLMTestFilePanels.h"

#include <gtest/gtest.h>

#include <fstream>

namespace QLMStringListSourceGeneratorTest {

namespace {

// Feeds source text with CR line ends to the converter and compares the three texts it returns:
// the source with its literals replaced, the header and the resource description. The last test
// runs the whole tool on files in a temporary folder, with scripted panels choosing them. This
// helper splits a text into lines, and a tail without a CR is reported as a failure.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // For "a\rb\r" the ends are found at 1 and 3, giving "a" and "b" and a start of 4, the text's
    // size.
    for (size_t at; (at = text.find('\r', start)) != std::string::npos; start = at + 1)
        lines.push_back(text.substr(start, at - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR";
    return lines;
}

TEST(StringListSource, NoLiterals)
{
    const std::string source = "int f()\r{\r\treturn 1;\r}\r";
    const auto out = QLMConvertStringLiterals(source, "Compte");
    // Without literals the source is unchanged, but the header and an empty list are still
    // written.
    EXPECT_EQ(out.source, source);
    EXPECT_EQ(out.header, "#pragma once\r\r\r#pragma mark kCompteStrList\r\r#define\tkCompteStrList\t\t\tX + 1\r"
                          "#define kCompteStrListName\t\t\t\"Compte\"\r");
    EXPECT_EQ(out.resource, "#include \"Types.r\"\r\r\r\rresource 'STR#' (kCompteStrList, kCompteStrListName, "
                            "purgeable)\r{\r\t{\r\r\t}\r};\r");
}

TEST(StringListSource, LiteralsBecomeEntries)
{
    const std::string source = "#include \"Compte.h\"\r"
                               "Show(\"Solde\", \"Dit \\\"oui\\\"\");\r"
                               "Text(\"\\pNom\", \"pas\");\r";
    const auto out = QLMConvertStringLiterals(source, "Compte");
    EXPECT_EQ(out.source, "#include \"Compte.h\"\r"
                          "Show(kCompteStrList, kCompte1ID), kCompteStrList, kCompte2ID));\r"
                          "Text(kCompteStrList, kCompte3ID), kCompteStrList, kCompte4ID));\r");
    const auto header = Lines(out.header);
    // Seven fixed lines, then two for each of the four literals, its ID and its text. The text of
    // literal n is at index 6 + 2n: 8, 10, 12 and 14.
    ASSERT_EQ(header.size(), 7u + 8u);
    EXPECT_EQ(header[7], "#define\tkCompte1ID\t\t\t\t\t1");
    EXPECT_EQ(header[8], "#define\tkCompte1Str\t\t\t\t\t\"Solde\"");
    EXPECT_EQ(header[10], "#define\tkCompte2Str\t\t\t\t\t\"Dit \\\"oui\\\"\"") << "an escaped quote keeps its backslash";
    // The \p prefix is dropped from the stored text.
    EXPECT_EQ(header[12], "#define\tkCompte3Str\t\t\t\t\t\"Nom\"");
    EXPECT_EQ(header[14], "#define\tkCompte4Str\t\t\t\t\t\"pas\"") << "a plain p stays";
    EXPECT_NE(out.resource.find("{\r\t{\r\t\tkCompte1Str,\r\t\tkCompte2Str,\r\t\tkCompte3Str,\r\t\tkCompte4Str\r\t}\r};\r"),
              std::string::npos);
}

TEST(StringListSource, LongLiteralsAreCutAndAnOpenOneIsDropped)
{
    const std::string text(300, 'a');
    const auto out = QLMConvertStringLiterals("x(\"" + text + "\");\ry(\"open", "B");
    const auto header = Lines(out.header);
    // Seven fixed lines and one entry: the literal left open gets no number, and the source ends
    // at its opening quote.
    ASSERT_EQ(header.size(), 9u);
    // The 255 characters are counted over the whole define line, name and tabs included, not over
    // the literal.
    EXPECT_EQ(header[8].size(), 255u);
    EXPECT_EQ(header[8].substr(0, 17), "#define\tkB1Str\t\t\t");
    EXPECT_EQ(out.source, "x(kBStrList, kB1ID));\ry(");
    // A literal ending in a backslash goes on to the next quote.
    const auto escaped = QLMConvertStringLiterals("f(\"a\\\" b\");", "C");
    EXPECT_EQ(escaped.source, "f(kCStrList, kC1ID));");
    EXPECT_NE(escaped.header.find("\"a\\\" b\""), std::string::npos);
}

TEST(StringListSource, OldVersionName)
{
    EXPECT_EQ(QLMOldSourceName("Compte.cp"), "Compte.cp (old)");
    // The new name stops at 31 characters, here in the middle of the suffix.
    EXPECT_EQ(QLMOldSourceName("QLMCompteOperationsDialog.cp"), "QLMCompteOperationsDialog.cp (o");
}


std::string ReadFile(const std::filesystem::path& path)
{
    return CPReadTextFile(path);
}

TEST(StringListSource, FilesBesideTheSource)
{
    CPTemporaryFolder folder;
    CPWriteTextFile(folder.Path() / "Compte.cp", "f(\"Solde\");\r");
    CPWriteTextFile(folder.Path() / "notes.txt", "\"x\"");
    // Must be built before the tool runs, as its constructor installs it as the panel service. It
    // hands out the files in this order and, once they are used up, answers as cancelled.
    QLMTestFilePanels panel({folder.Spec("notes.txt"), folder.Spec("Compte.cp")});
    WriteStringListsSource();
    EXPECT_EQ(ReadFile(folder.Path() / "notes.txt"), "\"x\"") << "not a source: left as it is";
    // The original text is kept under the old-version name, while the converted text takes over
    // the source's own name.
    EXPECT_EQ(ReadFile(folder.Path() / "Compte.cp (old)"), "f(\"Solde\");\r");
    EXPECT_EQ(ReadFile(folder.Path() / "Compte.cp"), "f(kCompteStrList, kCompte1ID));\r");
    EXPECT_NE(ReadFile(folder.Path() / "Compte.r").find("kCompte1Str"), std::string::npos);
    EXPECT_NE(ReadFile(folder.Path() / "Compte.r.h").find("#define\tkCompte1Str"), std::string::npos);
}

} // namespace

} // namespace QLMStringListSourceGeneratorTest
