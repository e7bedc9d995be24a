// The script language: the reader's parameters, the runner's variables and
// labels, the built-in commands, and the places a script may reach.
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPScriptTestSupport.h"
#include "ui/CPSimpleScriptReader.h"

#include "core/CPException.h"

#include <gtest/gtest.h>

namespace file_cp_simple_script_runner_test {

namespace {

// One parameter as the reader reports it: raw keeps quotes and references as written, value has
// them resolved.
struct ReadParam {
    std::string name, raw, value;
};

// The parameters of the script's first line, N holding xyz.
std::vector<ReadParam> ReadLine(const std::string& text)
{
    CPMemoryScriptRunner runner;
    runner.SetVariable(0, CPPString("N"), CPPString("xyz"), 0);
    CPHandleStream stream(CPNewHandleWithData(text.data(), uint32_t(text.size())), true);
    CPSimpleScriptReader reader(runner, stream);
    Str255 word;
    bool hasParameters = false;
    // The command word has to be read first: it moves the stream to the parameters and tells
    // ReadAll whether there are any.
    reader.ReadCommand(word, hasParameters);
    std::vector<ReadParam> out;
    reader.ReadAll(hasParameters, [&](ConstStringPtr n, ConstStringPtr r, ConstStringPtr v) {
        // The three texts are copied at once, so the result does not depend on how long the
        // callback's pointers stay good.
        out.push_back({std::string(CPPStringView(n)), std::string(CPPStringView(r)), std::string(CPPStringView(v))});
    });
    return out;
}

} // namespace

// A comma or a tab separates parameters, but not inside quotes. A reference to the unset M gives
// an empty value, a name without an equals sign an empty raw text, and blanks are trimmed from the
// name but not from the value.
TEST(CPSimpleScriptReaderTest, ParametersQuotesAndReferences)
{
    struct Case {
        std::string line;
        std::vector<ReadParam> expected;
    };
    const std::vector<Case> cases = {
        {"SET\tNAME=X,VALUE=\"a,b\"\rNEXT", {{"NAME", "X", "X"}, {"VALUE", "\"a,b\"", "a,b"}}},
        {"SET\tVALUE=<M>\r", {{"VALUE", "<M>", ""}}},
        {"SET\tVALUE=a<N>b\r", {{"VALUE", "a<N>b", "axyzb"}}},
        {"SET\tVALUE=\"a\\\"b\"\r", {{"VALUE", "\"a\\\"b\"", "a\\\"b"}}},
        {"SET\tVALUE=\"a\r\nb\"\r", {{"VALUE", "\"a\r\nb\"", "a\r\nb"}}},
        {"SET\tNAME = X\r", {{"NAME", " X", " X"}}},
        {"SET\tFLAG\tV=1\n", {{"FLAG", "", ""}, {"V", "1", "1"}}},
        // An open quote or reference at the end of the window appends nothing.
        {"SET\tV=ab\"cd", {{"V", "ab\"cd", "ab"}}},
        {"SET\tV=ab<N", {{"V", "ab<N", "ab"}}},
    };
    for (const Case& c : cases) {
        const auto got = ReadLine(c.line);
        // This has to stop the test on a mismatch, because the loop below indexes both lists by
        // the size of one.
        ASSERT_EQ(got.size(), c.expected.size()) << c.line;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.expected[i].name) << c.line;
            EXPECT_EQ(got[i].raw, c.expected[i].raw) << c.line;
            EXPECT_EQ(got[i].value, c.expected[i].value) << c.line;
        }
    }
}

TEST(CPSimpleScriptReaderTest, WordsAndTheEndOfTheScript)
{
    CPMemoryScriptRunner runner;
    CPHandleStream empty(CPNewEmptyHandle(), true);
    CPSimpleScriptReader reader(runner, empty);
    Str255 word;
    // Starts as true so that the false expected below must have been written by ReadCommand.
    bool hasParameters = true;
    // With nothing left to read the call returns true, an empty word and no parameters.
    EXPECT_TRUE(reader.ReadCommand(word, hasParameters));
    EXPECT_EQ(word[0], 0);
    EXPECT_FALSE(hasParameters);

    // Indented words are unknown; CR LF runs as CR; a value longer than 255
    // bytes is cut and its rest read as an unknown line.
    CPRunScriptText(runner, "SET\tNAME=A,VALUE=1\r\n  SET\tNAME=B,VALUE=2\r\nSET\tNAME=C,VALUE=" +
                                std::string(300, 'x') + "\r\nSET\tNAME=D,VALUE=4\r\n");
    EXPECT_EQ(CPScriptVariable(runner, "A"), "1");
    EXPECT_EQ(CPScriptVariable(runner, "B"), "<none>");
    // The limit of 255 covers the whole parameter, and VALUE= takes 6 of it, so 249 of the 300 x
    // remain.
    EXPECT_EQ(CPScriptVariable(runner, "C"), std::string(255 - 6, 'x'));
    // D shows that the cut-off rest ends with its own line and does not swallow the next command.
    EXPECT_EQ(CPScriptVariable(runner, "D"), "4");
}

// Follows an array through single elements, the LAST and END indexes, and filling from a handle;
// the later steps build on the variables left by the earlier ones.
TEST(CPSimpleScriptRunnerTest, IndexedNamesAndArrays)
{
    CPMemoryScriptRunner runner;
    for (int i = 1; i <= 3; ++i)
        runner.SetVariable(
            1, CPPString(("X;" + std::to_string(i)).c_str()), CPPString(("e" + std::to_string(i)).c_str()), 0);
    runner.SetVariable(1, CPPString("N"), CPPString("2"), 0);
    runner.SetVariable(1, CPPString("X;0"), CPPString("plain"), 0);
    const std::pair<const char*, const char*> reads[] = {
        {"X;LAST", "e3"},
        {"X;last", "e3"},
        {"X;2;2", "e3"},
        {"X;N", "e2"},
        {"X;0", "plain"},
        {"X", ""},
        {"Y", "<none>"},
    };
    for (const auto& [name, value] : reads)
        EXPECT_EQ(CPScriptVariable(runner, name), value) << name;

    // END joins the last two pieces into the last 255 bytes.
    runner.SetVariable(1, CPPString("T"), CPPString("only"), 1);
    // With a single piece there is nothing to join, so END gives that piece alone.
    EXPECT_EQ(CPScriptVariable(runner, "T;END"), "only");
    const std::string first = std::string(200, 'a') + std::string(55, 'b');
    Str255 big;
    CPSetPString(big, first);
    runner.SetVariable(1, CPPString("T"), big, 1);
    runner.SetVariable(1, CPPString("T"), CPPString("0123456789"), 2);
    // The pieces hold 255 and 10 bytes, 265 together, so the first 10 are lost: 245 bytes of the
    // first piece remain, followed by the 10 digits.
    EXPECT_EQ(CPScriptVariable(runner, "T;END"), first.substr(10) + "0123456789");

    // Pieces of a handle; a shorter later text leaves the later elements.
    const std::string bytes = std::string(255, '1') + std::string(255, '2') + std::string(90, '3');
    // The 600 bytes fill three elements of 255, 255 and 90.
    Handle data = CPNewHandleWithData(bytes.data(), uint32_t(bytes.size()));
    EXPECT_TRUE(runner.SetVariableFromHandle(1, CPPString("A"), data, 255));
    // The handle goes away before the elements are read, so the variables must hold their own copy
    // of the bytes.
    CPDisposeHandle(data);
    EXPECT_EQ(CPScriptVariable(runner, "A;1"), std::string(255, '1'));
    EXPECT_EQ(CPScriptVariable(runner, "A;3"), std::string(90, '3'));
    data = CPNewHandleWithData(std::string(100, '9').data(), 100);
    runner.SetVariableFromHandle(1, CPPString("A"), data, 0);
    CPDisposeHandle(data);
    EXPECT_EQ(CPScriptVariable(runner, "A;1"), std::string(100, '9'));
    // The 100 new bytes replace element 1 only; element 2 keeps its former text and the highest
    // index stays 3.
    EXPECT_EQ(CPScriptVariable(runner, "A;2"), std::string(255, '2'));
    int64_t highest = 0;
    runner.GetMaxIndex(CPPString("A"), highest);
    EXPECT_EQ(highest, 3);
    // A null handle is refused with false.
    EXPECT_FALSE(runner.SetVariableFromHandle(1, CPPString("A"), nullptr, 10));

    // Names are case-sensitive; labels are not.
    CPRunScriptText(runner, "SET\tNAME=x,VALUE=small\rSET\tNAME=Xv,VALUE=0\rLABEL\tNAME=Loop\r"
                            "SET\tNAME=Xv,VALUE=<Xv>,INCREMENT=1\rGOTO\tLABEL=LOOP,TEST=INF,VALUE1=<"
                            "Xv>,VALUE2=3\r");
    EXPECT_EQ(CPScriptVariable(runner, "x"), "small");
    EXPECT_EQ(CPScriptVariable(runner, "Xv"), "3");
}

// A text that is no known word is judged by its first character, so t and 1 are accepted and 0 and
// an empty text are not; quotes are taken off before that.
TEST(CPSimpleScriptRunnerTest, IsYesAndExpansion)
{
    CPMemoryScriptRunner runner;
    const std::pair<const char*, bool> cases[] = {{"oui", true}, {"Non", false}, {"t", true}, {"0", false}, {"", false},
        {"YES", true}, {"1", true}, {"\"yes\"", true}};
    for (const auto& [text, yes] : cases)
        EXPECT_EQ(runner.IsYes(CPPString(text)), yes) << text;
    runner.SetVariable(0, CPPString("V"), CPPString("42"), 0);
    Str255 out;
    // The < inside the quotes opens no reference, and the unknown <W> stays as written. This
    // differs from a value read by the reader, where an unknown reference gives an empty text.
    runner.ExpandText(CPPString("\"a<b\"<V>-<W>"), out);
    EXPECT_EQ(std::string(CPPStringView(out)), "a<b42-<W>");
}

// Each case is a SET of R with one mix of options and the text that must be stored.
TEST(CPSimpleScriptRunnerTest, SetCutsAndComputes)
{
    struct Case {
        const char* parameters;
        const char* stored;
    };
    // The first case cuts from FROM to TO with both marks included, giving <td>42</td>. Offsets
    // count from 1: OFFSETL=5 starts at the fifth byte and OFFSETR=6 drops the last five, which
    // leaves 42. In the same way OFFSETR=3 turns abcdef into abcd.
    const Case cases[] = {
        {"VALUE=\"abc<td>42</td>x\",FROM=\"<td>\",TO=\"</"
         "td>\",OFFSETL=5,OFFSETR=6",
            "42"},
        {"VALUE=\"1 234,56 EUR\",AS=NUMBER", "1234,56"},
        {"VALUE=le 03/04/2014,as=date", "03/04/2014"},
        {"VALUE=7,INCREMENT=5", "12"},
        {"VALUE=7,DECREMENT=10", "-3"},
        {"VALUE=abc,INCREMENT=1", "1"},
        {"VALUE=abc,LENGTH=0", ""},
        {"VALUE=abc,LENGTH=2", "ab"},
        {"VALUE=abc,SHORTEN=9", ""},
        {"VALUE=abc,SHORTEN=-1", "abc"},
        {"VALUE=abcdef,OFFSETR=3", "abcd"},
        {"VALUE=abcdef,OFFSETL=9", ""},
        {"VALUE=abcdef,FROM=zz", "abcdef"},
        {"VALUE=2147483647,INCREMENT=1", "-2147483648"},
        {"VALUE=a,INDEX=2", ""},
    };
    // Options that cannot apply have fixed results: a missing FROM mark or a negative SHORTEN
    // changes nothing, while a cut longer than the text empties it. Text that is no number counts
    // as 0 for INCREMENT, and the sum wraps at 32 bits.
    for (const Case& c : cases) {
        CPMemoryScriptRunner runner;
        CPRunScriptText(runner, std::string("SET\tNAME=R,") + c.parameters + "\r");
        EXPECT_EQ(CPScriptVariable(runner, "R"), c.stored) << c.parameters;
    }
    // An element can be addressed by INDEX or by a semicolon in the name. This is why the last
    // case above reads R as empty: its value went to R;2.
    CPMemoryScriptRunner indexed;
    CPRunScriptText(indexed, "SET\tNAME=R,VALUE=a,INDEX=2\rSET\tNAME=S;3,VALUE=b\r");
    EXPECT_EQ(CPScriptVariable(indexed, "R;2"), "a");
    EXPECT_EQ(CPScriptVariable(indexed, "S;3"), "b");
}

// INF compares numbers, not texts: 10 is not below 9, although it would sort first as text. An
// empty VALUE2 is found by BEGINSWITH but not by CONTAINS, letter case is ignored, and a GOTO
// without a test always jumps.
TEST(CPSimpleScriptRunnerTest, GotoTests)
{
    struct Case {
        const char* test;
        bool holds;
    };
    const Case cases[] = {
        {"TEST=INF,VALUE1=10,VALUE2=9", false},
        {"TEST=INF,VALUE1=9,VALUE2=10", true},
        {"TEST=CONTAINS,VALUE1=abc,VALUE2=", false},
        {"TEST=BEGINSWITH,VALUE1=abc,VALUE2=", true},
        {"TEST=CONTAINS,VALUE1=abc,VALUE2=B", true},
        {"TEST=ENDSWITH,VALUE1=\x83vian,VALUE2=AN", true},
        {"TEST=OTHER,VALUE1=\x83t\x8E,VALUE2=ete", true},
        {"TEST=NOTEQUAL,VALUE1=a,VALUE2=A", false},
        {"TEST=SUPEQUAL,VALUE1=3,VALUE2=3", true},
        {"TEST=DOESNTCONTAIN,VALUE1=abc,VALUE2=x", true},
        {"", true},
    };
    for (const Case& c : cases) {
        CPMemoryScriptRunner runner;
        // The block of label no ends with a jump to end. Without it the run would fall into the
        // block of label yes, and R would read yes for every case.
        CPRunScriptText(runner, std::string("GOTO\tLABEL=yes,FALSE=no,") + c.test +
                                    "\rSET\tNAME=R,VALUE=none\rLABEL\tNAME=no\rSET\tNAME=R,VALUE="
                                    "no\rGOTO\tLABEL=end\r"
                                    "LABEL\tNAME=yes\rSET\tNAME=R,VALUE=yes\rLABEL\tNAME=end\r");
        EXPECT_EQ(CPScriptVariable(runner, "R"), c.holds ? "yes" : "no") << c.test;
    }
    // A label defined twice jumps to the later one; an unknown label goes on.
    CPMemoryScriptRunner twice;
    CPRunScriptText(twice, "GOTO\tLABEL=L\rLABEL\tNAME=L\rSET\tNAME=R,VALUE=first\rLABEL\tNAME=L\r"
                           "SET\tNAME=S,VALUE=second\rGOTO\tLABEL=nowhere\rSET\tNAME=T,VALUE="
                           "after\r");
    // R stays unset because the first GOTO passes over the nearer L, so the target is known before
    // the run reaches either label.
    EXPECT_EQ(CPScriptVariable(twice, "R"), "<none>");
    EXPECT_EQ(CPScriptVariable(twice, "S"), "second");
    EXPECT_EQ(CPScriptVariable(twice, "T"), "after");
}

TEST(CPSimpleScriptRunnerTest, HeaderBeepCallbackAndRem)
{
    CPMemoryScriptRunner versioned;
    // The SET after a header of version 2.0 does not run, while the same SET after version 1.0
    // does.
    CPRunScriptText(versioned, "SCRIPT\tVERS=2.0\rSET\tNAME=R,VALUE=ran\r");
    EXPECT_EQ(CPScriptVariable(versioned, "R"), "<none>");
    CPMemoryScriptRunner current;
    CPRunScriptText(current, "SCRIPT\tVERS=1.0\rBEEP\tB=1,SET=2\rREM\tSET\tNAME=C\rBREAK\r"
                             "SET\tNAME=R,VALUE=ran\rCALLBACK\tA=1\rSET\tNAME=S,VALUE=after\r");
    // Parameters of BEEP are not assignments, so B stays unset. R shows that BEEP, REM and BREAK
    // all let the run go on to the next line.
    EXPECT_EQ(CPScriptVariable(current, "B"), "<none>");
    EXPECT_EQ(CPScriptVariable(current, "R"), "ran");
    // A bare runner stops at its first call-back.
    EXPECT_EQ(CPScriptVariable(current, "S"), "<none>");
}

TEST(CPSimpleScriptRunnerTest, IncludeSharesTheScopeAndDoStartsANewRun)
{
    CPMemoryScriptRunner runner;
    runner.scripts["inc"] = "SET\tNAME=I,VALUE=included\r";
    // The called script cannot reach its caller's label.
    runner.scripts["sub"] = "SET\tNAME=D,VALUE=done\rGOTO\tLABEL=back\rSET\tNAME=E,VALUE=went on\r";
    runner.scripts["main"] = "INCLUDE\tFILE=inc\rDO\tSCRIPT=sub\rSET\tNAME=F,"
                             "VALUE=<D>\rLABEL\tNAME=back\r";
    runner.RunScriptNamed(CPPString("main"));
    EXPECT_EQ(CPScriptVariable(runner, "I"), "included");
    EXPECT_EQ(CPScriptVariable(runner, "E"), "went on");
    EXPECT_EQ(CPScriptVariable(runner, "F"), "done");

    // Self-inclusion stops at the depth bound with the error of a missing script.
    CPMemoryScriptRunner self;
    self.scripts["loop"] = "SET\tNAME=N,VALUE=<N>,INCREMENT=1\rINCLUDE\tFILE=loop\r";
    EXPECT_THROW(self.RunScriptNamed(CPPString("loop")), CPException);
    // Each level adds 1 to N before it includes itself, so N counts the levels that ran before the
    // refusal. The variables can still be read after the exception.
    EXPECT_EQ(CPScriptVariable(self, "N"), std::to_string(kCPScriptMaxDepth));
}

// A script may name files in the runner's base folder or in a folder below it; names that climb,
// hold separators or control characters, or match no file raise the file layer's error.
TEST(CPSimpleScriptRunnerTest, ScriptsStayInTheirPlace)
{
    CPTemporaryFolder folder;
    CPWriteTextFile(folder.Path() / "ok", "SET\tNAME=OK,VALUE=1\r");
    std::filesystem::create_directories(folder.Path() / "sub");
    CPWriteTextFile(folder.Path() / "sub" / "inner", "SET\tNAME=IN,VALUE=1\r");
    CPWriteTextFile(folder.Path() / "secret", "SET\tNAME=BAD,VALUE=1\r");
    const char* refused[] = {"INCLUDE\tFILE=../secret", "INCLUDE\tFILE=sub/inner", "INCLUDE\tFOLDER=..,FILE=secret",
        "INCLUDE\tFOLDER=DESKTOP,FILE=ok", "DO\tSCRIPT=a\\b", "DO\tFOLDER=\"a\tb\",SCRIPT=ok",
        "DO\tFOLDER=sub/..,SCRIPT=ok", "DO\tSCRIPT=\"o\rk\"", "INCLUDE\tFILE=missing"};
    for (const char* line : refused) {
        // The base is sub, one level below ok and secret, so ../secret names a file that does
        // exist; BAD would be set if it were run.
        CPSimpleScriptRunner runner(nullptr, CPFileLocation(folder.Spec("sub")));
        EXPECT_THROW(CPRunScriptText(runner, std::string(line) + "\r"), CPException) << line;
        EXPECT_EQ(CPScriptVariable(runner, "BAD"), "<none>") << line;
    }
    CPSimpleScriptRunner runner(nullptr, CPFileLocation(folder.Spec()));
    // From the upper folder both files are within reach, inner by way of FOLDER=sub. An INCLUDE
    // with an empty FILE does not raise an error.
    CPRunScriptText(runner, "INCLUDE\tFILE=ok\rDO\tFOLDER=sub,SCRIPT=inner\rINCLUDE\tFILE=\r");
    EXPECT_EQ(CPScriptVariable(runner, "OK"), "1");
    EXPECT_EQ(CPScriptVariable(runner, "IN"), "1");
    // The direct call from C++ obeys the same rule as the script commands.
    EXPECT_THROW(runner.RunScriptNamed(CPPString("../secret")), CPException);
}

// Records what WAIT, ALERT, CONFIRM and ASK hand to the loop and the presenter, then checks
// through variables which label each answer led to.
TEST(CPSimpleScriptRunnerTest, DialogsAndWaitsKeepTheLoopTurning)
{
    CPScopedFakeLoop loop;
    CPRecordingPresenter presenter;
    presenter.typed = "typed";
    CPMemoryScriptRunner runner;
    CPRunScriptText(runner, "WAIT\tTIME=3\rWAIT\rALERT\tMESSAGE="
                            "\rALERT\rCONFIRM\tMESSAGE=Sure?,OK=yes,CANCEL=no\r"
                            "LABEL\tNAME=no\rSET\tNAME=C,VALUE=no\rLABEL\tNAME=yes\r"
                            "ASK\tMESSAGE=Code?,VAR=CODE,DEFAULT=x,OK=ok\rSET\tNAME=D,"
                            "VALUE=skipped\rLABEL\tNAME=ok\r");
    // A WAIT without TIME waits 0.
    EXPECT_EQ(loop.waits, (std::vector<int32_t>{3, 0}));
    // ALERT with an empty MESSAGE is shown as an empty text; ALERT without parameters shows
    // nothing, hence one entry for two commands.
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{""}));
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{"Sure?", "Code?"}));
    // C and D stay unset because the OK answers jump past the lines that set them.
    EXPECT_EQ(CPScriptVariable(runner, "C"), "<none>");
    EXPECT_EQ(CPScriptVariable(runner, "CODE"), "typed");
    EXPECT_EQ(CPScriptVariable(runner, "D"), "<none>");

    // With the answer turned to no, the run must take the CANCEL label; the same runner is used
    // again, so Y is a new name.
    presenter.answer = false;
    CPRunScriptText(runner, "YESORNOT\tMESSAGE=Sure?,OK=yes,CANCEL="
                            "no\rLABEL\tNAME=yes\rSET\tNAME=Y,VALUE=yes\r"
                            "GOTO\tLABEL=end\rLABEL\tNAME=no\rSET\tNAME=Y,VALUE="
                            "no\rLABEL\tNAME=end\r");
    EXPECT_EQ(CPScriptVariable(runner, "Y"), "no");
}

// The runner may be deleted from inside its own run, while it waits or asks. Each nested run must
// notice this on return and leave without using its members.
TEST(CPSimpleScriptRunnerTest, ARunnerDestroyedWhileTheLoopTurnsIsNotTouchedAgain)
{
    CPScopedFakeLoop loop;
    auto runner = std::make_unique<CPMemoryScriptRunner>();
    runner->scripts["inner"] = "WAIT\tTIME=1\rSET\tNAME=AFTER,VALUE=1\r";
    // The action runs while WAIT turns the loop, so the runner is gone before the SET of AFTER
    // comes up.
    loop.during = [&] { runner.reset(); };
    // The run ends quietly in the nested script; the sanitizers see no use after
    // free.
    runner->RunScriptNamed(CPPString("inner"));
    // Proves that the deletion took place; otherwise the test would pass without having tried
    // anything.
    EXPECT_EQ(runner, nullptr);

    CPRecordingPresenter presenter;
    struct Closing : CPRecordingPresenter {
        std::function<void()> action;
        bool AskOkCancel(ConstStringPtr) override
        {
            // The runner is destroyed before the answer is returned, and the answer is yes, so the
            // script would have a label to jump to if it went on.
            action();
            return true;
        }
    } closing;
    auto asker = std::make_unique<CPMemoryScriptRunner>();
    closing.action = [&] { asker.reset(); };
    // The question is asked in t, called from s, so two nested runs are still open when the runner
    // goes.
    asker->scripts["s"] = "DO\tSCRIPT=t\r";
    asker->scripts["t"] = "CONFIRM\tMESSAGE=m,OK=x\rLABEL\tNAME=x\r";
    asker->RunScriptNamed(CPPString("s"));
    EXPECT_EQ(asker, nullptr);
}

// The value of MotDePasse must stay out of the trace in the SET line, in the VAR line and wherever
// a later command refers to it.
TEST(CPSimpleScriptRunnerTest, TracesShowNoSecret)
{
    CPMemoryScriptRunner runner;
    CPHandleStream trace;
    runner.SetTraceStream(&trace);
    CPRunScriptText(runner, "SET\tNAME=MotDePasse,VALUE=hunter2\rSET\tNAME=A,"
                            "VALUE=1\rCALLBACK\tX=<MotDePasse>\r");
    // The text is built from the handle and the stream's length, since the bytes need not end with
    // a zero.
    const std::string text(reinterpret_cast<const char*>(*trace.GetHandle()), trace.GetLength());
    EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
    // Each parameter is traced as raw [value]. For the masked variable both parts become ***, and
    // CALLBACK masks X because its value came from that variable; A shows the unmasked form.
    EXPECT_EQ(text, "\r\rSCRIPT: SET, NAME=*** [***], VALUE=*** [***]\rVAR: "
                    "Name=MotDePasse, Value=***"
                    "\r\rSCRIPT: SET, NAME=A [A], VALUE=1 [1]\rVAR: Name=A, Value=1"
                    "\r\rSCRIPT: CALLBACK, X=*** [***]");
}

}  // namespace file_cp_simple_script_runner_test
