// The account's SQL table script and its element of the group's XML export.
#include "QLMTwoAccountsFixture.h"

#include "storage/CPHandleStream.h"
#include "storage/CPXMLDocument.h"
#include "storage/CPXMLWriterDocument.h"
#include "tests/core/CPFileTestSupport.h"

#include <cstdlib>
#include <set>

namespace {

std::string Contents(CPHandleStream& stream)
{
    // Copied by length, because the bytes behind the handle carry no terminating zero to stop at.
    return std::string(*stream.GetHandle(), stream.GetLength());
}

using AccountSQL = QLMTwoAccountsInOneGroup;

TEST_F(AccountSQL, EighteenTablesOfDefinitionsOnlyThatMySQLParses)
{
    CPHandleStream stream;
    ASSERT_TRUE(courant.WriteSQLScript(stream, true));
    const std::string script = Contents(stream);
    // Lines end in CR alone, so one LF anywhere would mean mixed line ends.
    EXPECT_EQ(script.find('\n'), std::string::npos);
    EXPECT_TRUE(script.ends_with("\r);\r")) << script.substr(script.size() - 40);
    EXPECT_EQ(script.find("INSERT"), std::string::npos);
    EXPECT_EQ(script.find("AUTO_INCREMENT"), std::string::npos);

    // The set and the list are filled together: the list keeps the order of creation and counts
    // repeats, the set drops them. Both reaching 18 therefore means 18 different names.
    std::set<std::string> tables;
    std::vector<std::string> order;
    const std::string create = "CREATE TABLE `";
    // Each search starts one character past the last hit, so the same statement is not found
    // twice; the name is what stands between the two backquotes.
    for (size_t at = script.find(create); at != std::string::npos; at = script.find(create, at + 1)) {
        const size_t begin = at + create.size();
        const std::string name = script.substr(begin, script.find('`', begin) - begin);
        tables.insert(name);
        order.push_back(name);
    }
    EXPECT_EQ(order.size(), 18u);
    EXPECT_EQ(tables.size(), 18u);
    // Stops the test here when names are missing, since the indexes below reach up to 17.
    ASSERT_GE(order.size(), 18u);
    EXPECT_EQ(order[6], "sous_op_predefinies");
    EXPECT_EQ(order[8], "op_predefinies");
    EXPECT_EQ(order[15], "taux_tva");
    EXPECT_EQ(order[16], "tiers");
    EXPECT_EQ(order[17], "affaires");
    // Every field of the automatic operations has its column, the one the schema leaves undefined too.
    const size_t autos = script.find("CREATE TABLE `op_automatiques`");
    ASSERT_NE(autos, std::string::npos);
    // Cut at the first semicolon, so that columns of the tables that follow are not counted.
    const std::string autoTable = script.substr(autos, script.find(";", autos) - autos);
    size_t columns = 0;
    // A column line starts with CR, two spaces and a backquote. Lines of the statement that open
    // with anything else stay out of the count.
    for (size_t at = autoTable.find("\r  `"); at != std::string::npos; at = autoTable.find("\r  `", at + 1))
        ++columns;
    EXPECT_EQ(columns, 30u) << autoTable; // the id and 29 fields
    EXPECT_NE(autoTable.find("`Demande_de_confirmation` tinyint(1),"), std::string::npos) << autoTable;

    // The checks above need no tool and have run by now; only the parse by the node script is
    // skipped where node cannot be started.
    if (std::system("node --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "node is not installed";
    CPTemporaryFolder folder;
    CPWriteTextFile(folder.Path() / "compte.txt", script);
    const std::string dir = std::string(QLM_TEST_SOURCE_DIR) + "/../../tools/sqlcheck";
    // The script passes only if the checker ends with status 0. The file path is in single quotes
    // so that the shell takes it as one word.
    EXPECT_EQ(std::system(("node " + dir + "/check.js '" + (folder.Path() / "compte.txt").string() + "'").c_str()), 0);
}

using AccountXML = QLMTwoAccountsInOneGroup;

TEST_F(AccountXML, TheElementIsWellFormedWithOperationsThenIdentity)
{
    Operation op = MakeOp("Courses & co <test>", -52.5, kOpPointe, Day(3, 3, 2024), Day(5, 3, 2024));
    uint32_t position = 0;
    // AddOperation hands back the position through its second argument, and the sub-operation
    // below is attached by it. The later call for "Seule" overwrites the variable, so the order of
    // these calls matters.
    courant.AddOperation(op, position, false);
    SousOperation sousOp = MakeSousOp(op, -20.0);
    uint32_t sub = 0;
    courant.AddSousOperation(position, sousOp, sub);
    Operation alone = MakeOp("Seule", 10.0, kOpEngage, Day(4, 3, 2024));
    courant.AddOperation(alone, position, false);

    CPHandleStream stream;
    {
        // The inner block ends the life of both writers before the stream is read, so the text is
        // taken only when nothing can be added to it any more.
        CPXMLWriterDocument document(stream, "export");
        document.Begin();
        CPXMLWriterNode compte(&document, "COMPTE_GROUPE", true, false);
        compte.Begin();
        courant.WriteXML(compte);
        document.End();
    }
    const std::string xml = Contents(stream);
    CPTemporaryFolder folder;
    CPWriteTextFile(folder.Path() / "compte.xml", xml);
    // xmllint gives a judgement independent of the program's own XML reader, which is used for the
    // finer checks below.
    EXPECT_EQ(std::system(("xmllint --noout '" + (folder.Path() / "compte.xml").string() + "'").c_str()), 0) << xml;

    CPXMLDocument document(xml, false);
    ASSERT_TRUE(document.IsValid());
    std::unique_ptr<CPXMLNode> root, group, compte, operations, operation, data, sousOps, sousElement, sousData;
    ASSERT_TRUE(document.FindChild(CPPString("export"), root));
    ASSERT_TRUE(root->FindChild(CPPString("COMPTE_GROUPE"), group));
    ASSERT_TRUE(group->FindChild(CPPString("COMPTE"), compte));
    // Seven is the list of operations plus six values, and the sub-operations don't show at this
    // level.
    ASSERT_EQ(compte->CountChildren(), 7);
    // The operations come first, then the six values.
    EXPECT_LT(xml.find("<OPERATIONS>"), xml.find("<NOM>"));
    EXPECT_LT(xml.find("<NOM>"), xml.find("<TYPE>"));
    EXPECT_LT(xml.find("<DEVISE>"), xml.find("<REPORT_PREVU>"));
    EXPECT_NE(xml.find("<NOM>Courant</NOM>"), std::string::npos);
    // The currency is a code of four characters, and its trailing space must survive the export.
    EXPECT_NE(xml.find("<DEVISE>EUR </DEVISE>"), std::string::npos);
    ASSERT_TRUE(compte->FindChild(CPPString("OPERATIONS"), operations));
    // Two operations were added; the sub-operation sits inside its own operation and does not
    // raise this count.
    EXPECT_EQ(operations->CountChildren(), 2);
    ASSERT_TRUE(operations->FindChild(CPPString("OPERATION"), operation));
    ASSERT_TRUE(operation->FindChild(CPPString("data"), data));
    EXPECT_EQ(data->CountChildren(), 23);
    // Codes go through the XML name rule: 'tit?' and 'no  ' are no XML names.
    EXPECT_NE(xml.find("<tit_>Non</tit_>"), std::string::npos);
    EXPECT_NE(xml.find("<no/>"), std::string::npos);
    // Amounts are written with a decimal comma and two decimals: -52.5 becomes -52,50.
    EXPECT_NE(xml.find("<mont>-52,50</mont>"), std::string::npos);
    // The label was chosen to hold an ampersand and both angle brackets, which would break the
    // markup if they went out unescaped.
    EXPECT_NE(xml.find("Courses &amp; co &lt;test&gt;"), std::string::npos);
    ASSERT_TRUE(operation->FindChild(CPPString("SOUSOPS"), sousOps));
    ASSERT_TRUE(sousOps->FindChild(CPPString("SOUSOP"), sousElement));
    ASSERT_TRUE(sousElement->FindChild(CPPString("data"), sousData));
    // A sub-operation has as many data elements as an operation.
    EXPECT_EQ(sousData->CountChildren(), 23);
    // The count runs over the whole text, so the 12 is the sum over two operations and one
    // sub-operation.
    size_t undefined = 0;
    for (size_t at = xml.find("<____/>"); at != std::string::npos; at = xml.find("<____/>", at + 1))
        ++undefined;
    EXPECT_EQ(undefined, 12u);
    EXPECT_NE(xml.find("<SOUSOPS/>"), std::string::npos); // the operation without sub-operations
}

TEST_F(AccountXML, AnAccountWithoutOperationsWritesAnEmptyList)
{
    CPHandleStream stream;
    {
        CPXMLWriterDocument document(stream, "export");
        document.Begin();
        // The account is written straight under the root here, without the COMPTE_GROUPE node of
        // the other test. That sets the indentation expected below: COMPTE is one level in, its
        // children two levels, which is four spaces.
        courant.WriteXML(document);
        document.End();
    }
    const std::string xml = Contents(stream);
    // An empty list stays in the output as a closed element, still ahead of the name, and lines
    // end in LF here, unlike those of the SQL script.
    EXPECT_NE(xml.find("<COMPTE>\n    <OPERATIONS/>\n    <NOM>Courant</NOM>"), std::string::npos) << xml;
    // A zero amount is written out in full and not left empty.
    EXPECT_NE(xml.find("<REPORT_POINTE>0,00</REPORT_POINTE>"), std::string::npos);
}

} // namespace
