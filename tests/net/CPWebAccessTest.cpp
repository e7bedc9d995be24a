// The web commands against the local HTTPS service: requests by method,
// named pages and sessions, the ONERROR paths, marks in parsed pages, form
// fields, and a traced login whose trace shows no secret.
#include "net/script/CPWebAccess.h"

#include "core/CPException.h"
#include "net/http/CPHtmlWebPage.h"
#include "storage/CPHandleStream.h"
#include "tests/app/QLMHttpsStub.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/ui/CPScriptTestSupport.h"

namespace CPWebAccessTest {

namespace {

class CPWebAccessTest : public qlm_stub::QLMHttpsStub {
protected:
    // A web access on a folder of scripts, the service's address in BASE.
    std::unique_ptr<CPWebAccess> MakeRunner()
    {
        // The location is the folder where DO and RunScriptNamed look for scripts, so a test
        // writes its called scripts there.
        auto runner = std::make_unique<CPWebAccess>(nullptr, CPFileLocation(folder.Spec()));
        CPWebAccessOptions options;
        options.caFile = CA();
        runner->SetOptions(options);
        // The address ends with '/', which is why the scripts write <BASE>index.php with nothing
        // between.
        runner->SetVariable(0, CPPString("BASE"), CPPString(Base().c_str()), 0);
        return runner;
    }
    std::string Port() const { return std::to_string(sPort); }

    CPTemporaryFolder folder;
};

// Wraps a fragment in a whole page for the parser.
std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

} // namespace

TEST_F(CPWebAccessTest, MethodsAndNamedPages)
{
    SetReply("one", Page("<table><tr><td>first</td></tr></table>"));
    SetReply("two", Page("<table><tr><td>second</td></tr></table>"));
    auto runner = MakeRunner();
    // METHOD is read ignoring case. PUT sends no request, yet the page Q it names is still made.
    CPRunScriptText(*runner, "DOWNLOAD\tMETHOD=get,URL=<BASE>index.php?query=one,PAGE=P\r"
                             "DOWNLOAD\tMETHOD=PUT,URL=<BASE>index.php?query=two,PAGE=Q\r"
                             "SETMARKER\tPAGE=P,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=FIRST\r");
    EXPECT_EQ(Requests(), "/index.php?query=one\n");
    EXPECT_EQ(CPScriptVariable(*runner, "FIRST"), "first");
    CPHtmlWebPage* before = nullptr;
    // Page names are found ignoring case; the pointer is kept to compare with the one after the
    // next download.
    ASSERT_TRUE(runner->FindPage(CPPString("p"), before));
    CPHtmlWebPage* unsent = nullptr;
    EXPECT_TRUE(runner->FindPage(CPPString("Q"), unsent));

    CPRunScriptText(*runner, "DOWNLOAD\tURL=<BASE>index.php?query=two,PAGE=P\r");
    CPHtmlWebPage* after = nullptr;
    ASSERT_TRUE(runner->FindPage(CPPString("P"), after));
    // A download into an existing name fills the same page object, so a pointer to it stays good
    // while the content changes.
    EXPECT_EQ(after, before);
    const std::string content(
        reinterpret_cast<const char*>(*after->GetContent()), CPGetHandleSize(after->GetContent()));
    EXPECT_NE(content.find("second"), std::string::npos);

    // A session stored again by a called script is the same object, released once.
    CPWriteTextFile(folder.Path() / "again", "DOWNLOAD\tURL=<BASE>index.php?query=one,SESSION=Shared\r");
    CPRunScriptText(*runner, "DOWNLOAD\tURL=<BASE>index.php?query=one,SESSION=Shared\rDO\tSCRIPT=again\r");
    CPHtmlWebSession* shared = nullptr;
    EXPECT_TRUE(runner->FindSession(CPPString("shared"), shared));
}

TEST_F(CPWebAccessTest, FailedRequestsTakeTheErrorPath)
{
    SetReply("one", Page("x"));
    // RETURN inside DO ends the called script only, with its pages and sessions.
    CPWriteTextFile(folder.Path() / "sub",
        "DOWNLOAD\tURL=<BASE>index.php?query=one,PAGE=SUBPAGE,SESSION=SUBSESSION\r"
        "DOWNLOAD\tURL=https://127.0.0.1:1/none,ONERROR=RETURN\rSET\tNAME=INSUB,VALUE=1\r");
    auto runner = MakeRunner();
    // ONERROR=RETURN leaves the called script just after its failed download, so INSUB is never
    // set, while the caller goes on and sets AFTER.
    CPRunScriptText(*runner, "DO\tSCRIPT=sub\rSET\tNAME=AFTER,VALUE=1\r");
    EXPECT_EQ(CPScriptVariable(*runner, "INSUB"), "<none>");
    EXPECT_EQ(CPScriptVariable(*runner, "AFTER"), "1");
    CPHtmlWebPage* page = nullptr;
    CPHtmlWebSession* session = nullptr;
    // Pages and sessions made in a called script end with it, even when it leaves through an
    // error.
    EXPECT_FALSE(runner->FindPage(CPPString("SUBPAGE"), page));
    EXPECT_FALSE(runner->FindSession(CPPString("SUBSESSION"), session));

    // A label before the failing last line is jumped back to; an http
    // address fails before anything is sent.
    const std::string http = "http://127.0.0.1:" + Port() + "/index.php?query=one";
    // The first GOTO skips the exit. Each pass adds 1 to N, and the refused download jumps back to
    // "again". At 1 and 2 the test "greater than 2" fails; at 3 it jumps to "out", so N ends as 3.
    // The last line has no line end, so the jump must also work from the very end of the text.
    CPRunScriptText(*runner, "GOTO\tLABEL=again\rLABEL\tNAME=out\rSCRIPT\tVERS=end\rLABEL\tNAME=again\r"
                             "SET\tNAME=N,VALUE=<N>,INCREMENT=1\rGOTO\tLABEL=out,TEST=SUP,VALUE1=<N>,VALUE2=2\r"
                             "DOWNLOAD\tURL=" +
                                 http + ",ONERROR=again");
    EXPECT_EQ(CPScriptVariable(*runner, "N"), "3");
    // Just the request of the called script is listed; the three tries at the http address never
    // reached the stub.
    EXPECT_EQ(Requests(), "/index.php?query=one\n");
}

TEST_F(CPWebAccessTest, MarkersCellsLinksAndArrays)
{
    SetReply("cells", Page("<table><tr><td>A</td><td>B<b>!</b></td><td>" + std::string(600, 'z') +
                           "</td></tr></table><a href=\"https://example.org/x\">lien</a>"));
    auto runner = MakeRunner();
    // The mark M is taken after the first cell. Going back to it undoes the moves past the third
    // cell and the link, so the next search finds the second cell again. TD is not another word
    // for TABLEDATA: a cell still follows, yet the search fails and jumps to "missed".
    CPRunScriptText(*runner, "DOWNLOAD\tURL=<BASE>index.php?query=cells,PAGE=P\r"
                             "SETMARKER\tPAGE=P,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=C1\r"
                             "GETMARKER\tPAGE=P,MARKER=M\r"
                             "SETMARKER\tPAGE=P,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=C2\r"
                             "SETMARKER\tPAGE=P,ACTION=FINDNEXT,TARGET=TABLEDATA,ARRAY=BIG\r"
                             "SETMARKER\tPAGE=P,ACTION=FINDNEXT,TARGET=LINK,VAR=L\r"
                             "SETMARKER\tPAGE=P,ACTION=SET,MARKER=M\r"
                             "SETMARKER\tPAGE=P,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=C2AGAIN\r"
                             "SETMARKER\tPAGE=P,ACTION=FINDNEXT,TARGET=TD,VAR=NONE,ONERROR=missed\r"
                             "SET\tNAME=R,VALUE=not jumped\rLABEL\tNAME=missed\r");
    EXPECT_EQ(CPScriptVariable(*runner, "C1"), "A");
    // The text of a cell is joined across its inner tags, which are dropped.
    EXPECT_EQ(CPScriptVariable(*runner, "C2"), "B!");
    EXPECT_EQ(CPScriptVariable(*runner, "C2AGAIN"), "B!");
    // For a link the variable gets the address, not the words between the tags.
    EXPECT_EQ(CPScriptVariable(*runner, "L"), "https://example.org/x");
    int64_t pieces = 0;
    runner->GetMaxIndex(CPPString("BIG"), pieces);
    // A variable holds at most 255 bytes, so an ARRAY takes the 600 letters in pieces of 255, 255
    // and 90, counted from 1.
    EXPECT_EQ(pieces, 3);
    EXPECT_EQ(CPScriptVariable(*runner, "BIG;3"), std::string(90, 'z'));
    EXPECT_EQ(CPScriptVariable(*runner, "NONE"), "<none>");
    EXPECT_EQ(CPScriptVariable(*runner, "R"), "<none>");
}

TEST_F(CPWebAccessTest, FormFieldsAndBrowserAddresses)
{
    auto runner = MakeRunner();
    // Forty letters are more than a field name keeps: the first 32 are enough to find the field,
    // and the full name finds it too.
    const std::string longName(40, 'n');
    CPRunScriptText(*runner, "NEWSESSION\tNAME=S\rSETINPUT\tSESSION=S,NAME=" + longName +
                                 ",VALUE=v\rGETINPUT\tSESSION=S,NAME=" + longName.substr(0, 32) +
                                 ",VAR=G\rGETINPUT\tSESSION=S,NAME=other,VAR=H\rNEWSESSION\tNAME=T\r"
                                 "SETINPUT\tSESSION=T,FROM=S\rGETINPUT\tSESSION=T,NAME=" +
                                 longName + ",VAR=J\r");
    EXPECT_EQ(CPScriptVariable(*runner, "G"), "v");
    EXPECT_EQ(CPScriptVariable(*runner, "H"), "");
    // FROM copied the fields of S into the new session T.
    EXPECT_EQ(CPScriptVariable(*runner, "J"), "v");
    // A plain web access goes on after a call-back; only https addresses are shown.
    struct Desktop : CPPlatformServices {
        explicit Desktop(std::vector<std::string>& shown) : fShown(shown) { }
        bool OpenURL(std::string_view utf8) override
        {
            fShown.emplace_back(utf8);
            return true;
        }
        // A reference to the test's list, which must therefore outlive the installed services.
        std::vector<std::string>& fShown;
    };
    std::vector<std::string> shown;
    CPSetPlatformServices(std::make_unique<Desktop>(shown));
    CPRunScriptText(*runner, "CALLBACK\tA=1\rSET\tNAME=ON,VALUE=1\rBROWSER\tURL=http://example.org/\r"
                             "BROWSER\tURL=javascript:x\rBROWSER\tURL=HTTPS://example.org/a\r");
    // Puts plain services back before the list goes out of scope; otherwise a later test could
    // write into a list that is gone.
    CPSetPlatformServices(std::make_unique<CPPlatformServices>());
    EXPECT_EQ(CPScriptVariable(*runner, "ON"), "1");
    // The scheme is checked ignoring case, and the address is handed over as written. The http and
    // javascript addresses are dropped without stopping the script.
    EXPECT_EQ(shown, (std::vector<std::string>{"HTTPS://example.org/a"}));
}

TEST_F(CPWebAccessTest, ATracedLoginShowsNoSecret)
{
    SetReply("login", Page("<form action=\"/index.php\" method=\"post\"><input type=\"text\" name=\"user\" value=\"\">"
                           "<input type=\"password\" name=\"code\" value=\"\"></form>"));
    // Session S gets a cookie and then fetches the form. FINDNEXT puts the page's marker on the
    // form, and NEWSESSION builds F from there, so the order of these two matters. The POST names
    // no URL, as F already has the form's action.
    CPWriteTextFile(folder.Path() / "login",
        "DOWNLOAD\tURL=<BASE>set-cookie?v=sid%3DCOOKIEVALUE,SESSION=S\r"
        "DOWNLOAD\tURL=<BASE>index.php?query=login,PAGE=L,SESSION=S\r"
        "SETMARKER\tPAGE=L,ACTION=FINDNEXT,TARGET=FORM\rNEWSESSION\tNAME=F,PAGE=L\r"
        "SETINPUT\tSESSION=F,NAME=user,VALUE=alice\rSETINPUT\tSESSION=F,NAME=code,VALUE=<PASSWORD>\r"
        "DOWNLOAD\tMETHOD=POST,SESSION=F,PAGE=R\r");
    auto runner = MakeRunner();
    // The value enters as a variable, so the script itself shows just <PASSWORD>.
    runner->SetVariable(0, CPPString("PASSWORD"), CPPString("hunter2"), 0);
    CPHandleStream trace;
    runner->SetTraceStream(&trace);
    runner->RunScriptNamed(CPPString("login"));
    std::string text(reinterpret_cast<const char*>(*trace.GetHandle()), trace.GetLength());
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(text.find("COOKIEVALUE"), std::string::npos);
    // Proves that the value was really sent; without this check, a login that never happened would
    // also leave the trace without it.
    EXPECT_NE(Posts().find("code=hunter2"), std::string::npos);
    // The stub's port can differ between runs, so it is replaced before the comparison. The loop
    // ends because the replacement has no digits that could match again.
    for (size_t at = text.find(Port()); at != std::string::npos; at = text.find(Port()))
        text.replace(at, Port().size(), "@PORT@");
    // The stored text fixes the whole trace, so a change in what the trace writes also needs a new
    // stored text.
    const std::string golden = qlm_stub::ReadText(std::string(QLM_TEST_SOURCE_DIR) + "/golden/login_trace.txt");
    EXPECT_EQ(text, golden);
}

} // namespace CPWebAccessTest
