// Reference text files of the application imported into an account's sets.
#include "QLMTwoAccountsFixture.h"

#include "records/QLMReferenceDataStructures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own for the text files. Its name carries the process id, so test
// processes running side by side don't share it, and the destructor empties the place for the next
// test of the same process.
class ReferenceFiles : public QLMTwoAccountsInOneGroup {
protected:
    ReferenceFiles()
    {
        fFolder = fs::temp_directory_path() / ("qlm-reference-" + std::to_string(::getpid()));
        fs::create_directories(fFolder);
    }
    ~ReferenceFiles() override
    {
        // With an error code remove_all reports a failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(fFolder, ec);
    }
    std::vector<std::string> Names(CPResourceSet& set)
    {
        std::vector<std::string> names;
        // Indexes run from 1 to the count, and a name is reached in two steps: index to id, then
        // id to name.
        for (int16_t p = 1, n = set.CountResources(); p <= n; ++p) {
            Str255 name;
            set.GetResourceName(set.GetIdAtIndex(p), name);
            names.emplace_back(CPPStringView(name));
        }
        return names;
    }
    fs::path fFolder;
};

TEST_F(ReferenceFiles, TheNamedTextFileAddsTheNamesNotYetInTheSet)
{
    CPResourceSet& categories = *courant.GetCategoriesSet();
    Categorie c;
    InitCategorie(c);
    AddRecord(courant.Categories(), "Loyer", c);
    QLMCategorieDataStructure schema(&categories, nullptr);
    Str255 field;
    schema.GetFieldName(1, field);
    // The title line takes its field name from the schema, lines end in CR, and "Loyer" is in the
    // set already. The unnamed stream closes at the end of the statement, so the text is on disk
    // before any import.
    std::ofstream(fFolder / "Maison.txt") << CPPStringView(field) << "\rLoyer\rCourses\rImpots\r";

    // No folder of that kind, or no such file: nothing changes.
    EXPECT_FALSE(courant.ImportSetFromText(3, PStr("Maison"), categories, schema));
    // The first call ran with no folder set; from here the folder exists and only the file name
    // can be wrong.
    container.applicationFolder = fFolder.string();
    EXPECT_FALSE(courant.ImportSetFromText(3, PStr("Bureau"), categories, schema));
    EXPECT_EQ(Names(categories), std::vector<std::string>{"Loyer"});

    EXPECT_TRUE(courant.ImportSetFromText(3, PStr("Maison"), categories, schema));
    auto names = Names(categories);
    // Sorted, because the place an imported name takes in the set is not what is tested.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Courses", "Impots", "Loyer"}));
    // One request per call, the failed ones included.
    EXPECT_EQ(container.folderKinds, (std::vector<int16_t>{3, 3, 3}));
}

} // namespace
