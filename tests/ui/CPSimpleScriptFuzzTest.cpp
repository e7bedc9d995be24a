// Random and mutated scripts run offline: every run ends (within the nesting
// bound and a command budget), raising nothing but the file layer's error,
// and every text stays within 255 bytes.
#include "tests/core/CPTestAlerts.h"
#include "tests/ui/CPScriptTestSupport.h"
#include "ui/CPSimpleScriptReader.h"

#include "core/CPException.h"

#include <gtest/gtest.h>

#include <random>

namespace file_cp_simple_script_fuzz_test {

namespace {

// Ends a run after a fixed number of commands, so that loops end too.
class BudgetRunner : public CPMemoryScriptRunner {
public:
    // The first 2999 calls count the command and decline it; the 3000th and later ones take it and
    // ask for the end of the run.
    bool DoOtherCommand(
        uint64_t, CPSimpleScriptReader& reader, ConstStringPtr, bool hasParameters, bool& endsRun) override
    {
        if (++commands < 3000)
            return false;
        // The parameters are consumed before the command is claimed, so the reader is not left in
        // the middle of a line.
        reader.SkipParameters(hasParameters);
        endsRun = true;
        return true;
    }
    int commands = 0;
};

// Most pieces carry no line end, so joined fragments run together on one line until a piece or a
// random byte ends it.
std::string Fragment(std::mt19937& random)
{
    static const char* pieces[] = {
        "SET\tNAME=X,VALUE=",
        "SET\tNAME=X;LAST,VALUE=<X;END>",
        "GOTO\tLABEL=L",
        "LABEL\tNAME=L",
        "INCLUDE\tFILE=self",
        "DO\tSCRIPT=self",
        "\"",
        "<",
        ">",
        ",",
        "\t",
        "\r",
        "\n",
        "GOTO\tTEST=INF,VALUE1=<N>,VALUE2=3,LABEL=L",
        "SET\tNAME=N,VALUE=<N>,INCREMENT=1",
        "CALLBACK\tA=<X>",
        "WAIT\tTIME=1",
        "CONFIRM\tMESSAGE=m,OK=L",
        "ASK\tMESSAGE=q,VAR=X",
        "SET\tNAME=Y,VALUE=<X>,FROM=a,TO=b,OFFSETL=2,OFFSETR=3,SHORTEN=1,AS="
        "NUMBER",
        "SCRIPT\tVERS=1.0",
        "INCLUDE\tFOLDER=..,FILE=self",
        "REM\tx=\"",
        "  SET\tNAME=Z",
        "BEEP\t",
    };
    // Both bounds are inclusive: with 25 pieces the draw goes from 0 to 28, where 25 gives the
    // long run of x and 26 to 28 give random bytes.
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) + 3);
    const int n = pick(random);
    if (n < int(std::size(pieces)))
        return pieces[n];
    if (n == int(std::size(pieces)))
        return std::string(std::uniform_int_distribution<int>(0, 600)(random), 'x');
    std::string bytes(std::uniform_int_distribution<int>(1, 8)(random), '\0');
    // Zero bytes are among the values, which is why scripts travel as std::string with a length.
    // The draw uses int because the distribution is not defined for char types.
    for (char& c : bytes)
        c = char(std::uniform_int_distribution<int>(0, 255)(random));
    return bytes;
}

} // namespace

TEST(CPSimpleScriptFuzzTest, RandomScriptsEndWithinTheirBounds)
{
    CPScopedFakeLoop loop;
    CPRecordingPresenter presenter;
    // The fixed seed repeats the same sequence, so the round number printed by a failed assertion
    // is enough to find its script again.
    std::mt19937 random(20260316);
    std::string previous;
    for (int i = 0; i < 20000; ++i) {
        std::string script;
        if (i % 2 == 1 && !previous.empty()) {
            // A mutation of the last script: bytes flipped, cut or doubled.
            script = previous;
            for (int k = 0; k < 4; ++k) {
                // The script must not be empty here, as size() - 1 would wrap round; the test of
                // previous above sees to that.
                const size_t at = std::uniform_int_distribution<size_t>(0, script.size() - 1)(random);
                script[at] = char(random());
            }
            if (random() % 3 == 0)
                script += script.substr(0, script.size() / 2);
        } else {
            const int count = std::uniform_int_distribution<int>(1, 30)(random);
            for (int k = 0; k < count; ++k)
                script += Fragment(random);
        }
        previous = script;
        BudgetRunner runner;
        // The INCLUDE and DO pieces name "self", so a script can call itself.
        runner.scripts["self"] = script;
        try {
            runner.RunScriptNamed(CPPString("self"));
        } catch (const CPException&) {
        }
        ASSERT_LE(runner.commands, 3000 + 1) << i;
        int64_t highest = 0;
        runner.GetMaxIndex(CPPString("X"), highest);
        bool found = false;
        // END joins two pieces, which makes it the read most likely to pass 255 bytes.
        ASSERT_LE(CPScriptVariable(runner, "X;END", &found).size(), 255u) << i;
    }
}

}  // namespace file_cp_simple_script_fuzz_test
