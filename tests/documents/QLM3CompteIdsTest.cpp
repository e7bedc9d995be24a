// The account file's ids and limits: the first ids of a new file, the
// counter of a file written before, the 65,535 operations an account can
// hold on every path that adds them (the imports refused before they name a
// record), and the unsigned sales-document id.
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListImportActions.h"
#include "account/list/QLMListRow.h"
#include "storage/CPFileStream.h"
#include "storage/CPHandleStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPTabCrStream.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPXMD.h"
#include "storage/CPXMLWriterDocument.h"
#include "tests/account/QLMNoListView.h"
#include "tests/documents/QLM3CompteFixture.h"

#include <map>

namespace fs = std::filesystem;

namespace {

// Every file of a folder by name, with its bytes.
std::map<std::string, QLMBytes> FolderBytes(const fs::path& folder)
{
    std::map<std::string, QLMBytes> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = QLMReadFile(entry.path());
    return files;
}

class AccountIds : public QLM3CompteTest {
protected:
    static uint16_t Counter(const QLM3Compte& compte) { return compte.GetInfos().Get(CompteInfos::autoIncrement); }

    std::pair<QLMBytes, QLMBytes> Files(const std::string& name = "Courant.cpt") const
    {
        return {QLMReadFile(Path(name)), QLMReadFile(Path(name + ".rsrc"))};
    }
};

TEST_F(AccountIds, ANewFileGivesIdsOneThenThreeAndAFileWrittenBeforeKeepsItsCounter)
{
    {
        auto compte = Open(true);
        EXPECT_EQ(Counter(*compte), 0);
        const uint32_t a = Add(*compte, "Un", 1);
        const uint32_t b = Add(*compte, "Deux", 2);
        Operation op;
        compte->ReadOperation(a, op);
        EXPECT_EQ(IdOf(op), 1);
        compte->ReadOperation(b, op);
        EXPECT_EQ(IdOf(op), 3);
        EXPECT_EQ(Counter(*compte), 4);
    }
    auto reopened = Open(false);
    EXPECT_EQ(Counter(*reopened), 4);

    // Ids 2, 4 and 6, as an earlier version wrote them.
    {
        auto older = Open(true, "Ancien.cpt");
        for (int32_t id : {2, 4, 6}) {
            Operation op = MakeOp("Ancienne", double(id), kOpEngage, Day(1, 4, 2025));
            CompteDataHeader h = op.Get(Operation::header);
            h.Set(CompteDataHeader::dataID, id);
            op.Set(Operation::header, h);
            uint32_t position = 0;
            older->AddOperation(op, position, true);
        }
        EXPECT_EQ(Counter(*older), 7);
    }
    for (int i = 0; i < 2; ++i) {
        auto older = Open(false, "Ancien.cpt");
        EXPECT_EQ(Counter(*older), 7);
        std::vector<int32_t> ids;
        Operation op;
        uint32_t position = 0;
        for (bool more = older->GetFirstOperation(op, position); more; more = older->GetNextOperation(op, position))
            ids.push_back(IdOf(op));
        EXPECT_EQ(ids, (std::vector<int32_t>{2, 4, 6}));
    }
}

TEST_F(AccountIds, ASalesDocumentIdAboveTwoToTheThirtyFirstReadsUnsigned)
{
    {
        auto compte = Open(true);
        Operation op = MakeOp("Facture", 10, kOpPrevu, Day(1, 4, 2025));
        op.Set(Operation::facture, uint32_t(0x80000001u));
        uint32_t position = 0;
        compte->AddOperation(op, position, false);
    }
    auto compte = Open(false);
    Operation op;
    uint32_t position = 0;
    ASSERT_TRUE(compte->GetFirstOperation(op, position));
    EXPECT_EQ(op.Get(Operation::facture), 2147483649u);
    EXPECT_GT(op.Get(Operation::facture), 0u);
    // The exports write the id, if at all, as the unsigned number it is.
    CPHandleStream xmd;
    compte->WriteXMD(xmd, 0, 1, false);
    CPHandleStream xml;
    {
        CPXMLWriterDocument document(xml, "export");
        document.Begin();
        CPXMLWriterNode node(&document, "COMPTE_GROUPE", true, false);
        node.Begin();
        compte->WriteXML(node);
        document.End();
    }
    for (CPHandleStream* stream : {&xmd, &xml}) {
        const std::string text(*stream->GetHandle(), stream->GetLength());
        EXPECT_EQ(text.find("-2147483647"), std::string::npos);
    }
}

// Ids and transfer keys at or above 2^31, as another program may have
// drawn them: read back as written, found by their value, and ordered after
// the smaller ones where the register falls back on the ids.
TEST_F(AccountIds, IdsAndKeysAtOrAboveTwoToTheThirtyFirstReadBackAsWrittenAndSortAfterSmallerOnes)
{
    {
        auto compte = Open(true);
        auto add = [&](const char* label, uint32_t id, uint32_t key, uint32_t target) {
            Operation op = MakeOp(label, 10, kOpEngage, Day(1, 4, 2025));
            CompteDataHeader h = op.Get(Operation::header);
            h.Set(CompteDataHeader::dataID, id);
            op.Set(Operation::header, h);
            op.Set(Operation::virementKey, key);
            op.Set(Operation::virementTargetKey, target);
            uint32_t position = 0;
            compte->AddOperation(op, position, true);
        };
        // The high one stored first and named first, so that neither the
        // storage order nor the labels give the ids' order.
        add("Apres", 0x80000001u, 0x80000002u, 0xFFFFFFFEu);
        add("Bas", 7, 5, 6);
    }
    auto compte = Open(false);
    Operation op;
    uint32_t position = 0;
    ASSERT_TRUE(compte->GetFirstOperation(op, position));
    EXPECT_EQ(uint32_t(op.Get(Operation::header).Get(CompteDataHeader::dataID)), 2147483649u);
    EXPECT_EQ(uint32_t(op.Get(Operation::virementKey)), 2147483650u);
    EXPECT_EQ(uint32_t(op.Get(Operation::virementTargetKey)), 4294967294u);
    Operation found;
    uint32_t at = 0;
    ASSERT_TRUE(compte->FindVirementCounterpart(0xFFFFFFFEu, at, found));
    EXPECT_EQ(found.TextView(Operation::libelle), "Apres");
    ASSERT_TRUE(compte->FindOperation(int32_t(0x80000001u), found, at));
    EXPECT_EQ(found.TextView(Operation::libelle), "Apres");

    // One day, one amount: the register orders them by their ids.
    QLMNoListView view;
    QLMCompteList list(*compte);
    list.SetListView(&view);
    list.OpenList(nullptr);
    std::vector<std::string> labels;
    for (uint32_t i = 1; i <= list.CountRows(); ++i) {
        const ListDataItem row = list.GetRow(i);
        if (ListRowType(row) != kListRowOperation)
            continue;
        Operation shown;
        compte->ReadOperation(ListRowFirst(row), shown);
        labels.emplace_back(shown.TextView(Operation::libelle));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Bas", "Apres"}));
}

// 65,535 operations, the most an account holds: one more is refused on
// every path, with the id-drawing path's message, the files unchanged.
TEST_F(AccountIds, AFullAccountRefusesOneMoreOperationOnEveryPathAndStaysAsItWas)
{
    {
        auto full = Open(true, "Plein.cpt");
        QLM3CompteBulkWrite bulk(*full);
        for (int32_t id = 1; id <= QLM3Compte::kMaxOperations; ++id) {
            Operation op = MakeOp("Op", 1, kOpEngage, Day(1, 4, 2025));
            CompteDataHeader h = op.Get(Operation::header);
            h.Set(CompteDataHeader::dataID, id);
            op.Set(Operation::header, h);
            uint32_t position = 0;
            full->AddOperation(op, position, true);
        }
        bulk.End();
        EXPECT_EQ(full->GetOperationCount(), QLM3Compte::kMaxOperations);
    }
    {
        auto source = Open(true, "Source.cpt");
        Add(*source, "En trop", 5);
    }
    const std::string message =
        "Impossible d'ajouter l'op\216ration En trop : le compte contient d\216j\210 65 535 op\216rations, "
        "supprimez-en pour en ajouter.";
    // The full account alone in its folder: a refusal adds no file beside it.
    fs::create_directories(Path("plein"));
    fs::rename(Path("Plein.cpt"), Path("plein/Plein.cpt"));
    fs::rename(Path("Plein.cpt.rsrc"), Path("plein/Plein.cpt.rsrc"));
    auto source = Open(false, "Source.cpt");
    auto full = Open(false, "plein/Plein.cpt");
    const auto files = FolderBytes(Path("plein"));
    auto unchanged = [&] {
        EXPECT_EQ(full->GetOperationCount(), QLM3Compte::kMaxOperations);
        EXPECT_TRUE(FolderBytes(Path("plein")) == files);
    };
    auto refused = [&](const char* path, const std::function<void()>& add) {
        SCOPED_TRACE(path);
        std::string text;
        try {
            add();
        } catch (const CPException& e) {
            text = CPPStringView(e.GetMessage());
        }
        EXPECT_EQ(text, message);
        unchanged();
    };
    for (bool keepId : {false, true})
        refused(keepId ? "keeping its id" : "drawing an id", [&] {
            Operation op = MakeOp("En trop", 5, kOpEngage, Day(1, 4, 2025));
            uint32_t position = 0;
            full->AddOperation(op, position, keepId);
        });
    refused("in a bulk write", [&] {
        QLM3CompteBulkWrite bulk(*full);
        Operation op = MakeOp("En trop", 5, kOpEngage, Day(1, 4, 2025));
        uint32_t position = 0;
        full->AddOperation(op, position, true);
    });
    // A copy into it: the copy tells its failure, then ends in code 0.
    presenter.shown.clear();
    try {
        source->CopyCompteTo(*full, nullptr, DeviseCode(), 0);
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetCode(), 0);
    }
    unchanged();
    // An exchange file read into it is refused before its sections are
    // written, telling why; the same file through the import of a file.
    {
        CPHandleStream xmd;
        source->WriteXMD(xmd, 0, 1, false);
        xmd.SetMarker(0, kCPFromStart);
        presenter.shown.clear();
        EXPECT_FALSE(full->ReadXMD(xmd, 1, false));
        EXPECT_EQ(presenter.shown, std::vector<std::string>{message});
        unchanged();
        CPFileStream file(Spec("Source.xmd"));
        std::ofstream(Path("Source.xmd")).close();
        file.Open(kCPReadWritePermission);
        CPXMD_ExportHeader(file, CPPString("QLM3"), CPPString("COMPTE"), CPPString("3"), 1);
        source->WriteXMD(file, 1, 1, false);
        CPXMD_ExportFooter(file, 1);
        file.Close();
        presenter.shown.clear();
        EXPECT_FALSE(full->ImportXMD(Spec("Source.xmd")));
        ASSERT_FALSE(presenter.shown.empty());
        EXPECT_EQ(presenter.shown.front(), message);
        unchanged();
    }
    // The register's QIF import, whose statement names a payee and a
    // category the account lacks: refused at its first operation, neither added.
    {
        std::ofstream(Path("releve.qif"), std::ios::binary)
            << "!Type:Bank\rD01/04/2025\rT-5,00\rMEn trop\rPInconnu\rLNouvelle\r^\r";
        QLMNoListView view;
        QLMCompteList list(*full);
        list.SetListView(&view);
        list.OpenList(nullptr);
        presenter.shown.clear();
        EXPECT_FALSE(list.ImportFile(Spec("releve.qif")));
        EXPECT_EQ(presenter.shown, std::vector<std::string>{message});
        unchanged();
        // A text file's lines naming the same, their fields by position: refused before they name anything.
        CPHandleStream lines;
        const std::string line = "01/04/2025\t\tEn trop\t\t\t\tInconnu\t\t\t\t\t\t\t\t-5,00\r\n";
        lines.WriteBytes(line.data(), uint32_t(line.size()));
        CPTabCrStream records(lines);
        QLMOpDataStructure schema(&full->GetModelObject());
        CPImExStructure positional(&schema, false);
        QLMCompteListImportFileAction action(list, Spec("lignes.txt"), false);
        std::string text;
        try {
            action.ImportWrittenRecords(positional, records, 0);
        } catch (const CPException& e) {
            text = CPPStringView(e.GetMessage());
        }
        EXPECT_EQ(text, message);
        EXPECT_FALSE(full->GetTiersSet()->HasNamedResource(CPPString("Inconnu")));
        unchanged();
    }
    full.reset();
    // Closing writes the totals cache; the operations and settings stay.
    auto reopened = Open(false, "plein/Plein.cpt");
    EXPECT_EQ(reopened->GetOperationCount(), QLM3Compte::kMaxOperations);
    EXPECT_TRUE(presenter.asked.empty());
}


// An account file of one operation "Partag\216e" of -n with `live` sub-operations of -1, its stored count
// `stored`, as the file would hold them.
void WriteSplitAccount(const fs::path& path, int32_t live, int16_t stored)
{
    constexpr size_t kSlot = QLM3Compte::kSlotSize;
    const CPDataFormat format{2, 1, 1};
    QLMBytes bytes(512 + (1 + size_t(live)) * kSlot, 0);
    QLM3Operation op;
    InitQLM3Operation(op);
    CompteDataHeader h = op.Get(QLM3Operation::header);
    h.Set(CompteDataHeader::dataID, 1);
    op.Set(QLM3Operation::header, h);
    op.SetText(QLM3Operation::libelle, std::string_view("Partag\216e"));
    op.Set(QLM3Operation::montant, -double(live));
    op.Set(QLM3Operation::status, kOpEngage);
    op.Set(QLM3Operation::sousOpsNbr, stored);
    op.Set(QLM3Operation::montantSousOp, -double(live));
    QLM3OperationToFormat(op, &format);
    std::memcpy(bytes.data() + 512, op.Bytes(), QLM3Operation::kSize);
    for (int32_t k = 1; k <= live; ++k) {
        QLM3SousOperation s;
        InitQLM3SousOperation(s);
        CompteDataHeader sh = s.Get(QLM3SousOperation::header);
        sh.Set(CompteDataHeader::dataID, k);
        s.Set(QLM3SousOperation::header, sh);
        s.Set(QLM3SousOperation::operation, uint16_t(1));
        s.Set(QLM3SousOperation::montant, -1.0);
        QLM3SousOperationToFormat(s, &format);
        std::memcpy(bytes.data() + 512 + size_t(k) * kSlot, s.Bytes(), QLM3SousOperation::kSize);
    }
    QLM3CompteInfos infos;
    InitQLM3CompteInfos(infos);
    infos.Set(QLM3CompteInfos::autoIncrement, uint16_t(2));
    infos.Set(QLM3CompteInfos::nbOfOperations, uint16_t(1));
    infos.Set(QLM3CompteInfos::total, MontantSet{0, -double(live), 0});
    QLM3CompteInfosToFormat(infos, &format);
    std::memcpy(bytes.data(), infos.Bytes(), QLM3CompteInfos::kSize);
    QLMWriteFile(path, bytes);
}

// The live sub-operations of the account's first operation: their count and sum.
std::pair<int32_t, double> SousOperationsOfFirst(QLM3Compte& compte, int16_t* stored = nullptr)
{
    Operation op;
    uint32_t position = 0;
    if (!compte.GetFirstOperation(op, position))
        return {-1, 0.0};
    if (stored)
        *stored = op.Get(Operation::sousOpsNbr);
    int32_t count = 0;
    double sum = 0.0;
    SousOperation s;
    uint32_t sp = 0;
    for (bool more = compte.GetFirstSousOperation(op, s, sp); more; more = compte.GetNextSousOperation(op, s, sp)) {
        ++count;
        sum += s.Get(SousOperation::montant);
    }
    return {count, sum};
}

// An operation's count of live sub-operations is a signed 16-bit number: the
// 32,768th sub-operation is refused, telling why, and changes nothing; a copy
// of the operation keeps all 32,767 of them.
TEST_F(AccountIds, AFullOperationRefusesOneMoreSubOperationAndItsCopyKeepsThemAll)
{
    Open(true, "Partage.cpt").reset();
    WriteSplitAccount(Path("Partage.cpt"), QLM3Compte::kMaxSousOperations, int16_t(QLM3Compte::kMaxSousOperations));
    {
        // Its first opening makes the resources and the totals cache.
        auto compte = Open(false, "Partage.cpt");
    }
    const auto files = FolderBytes(fDir);
    {
        auto compte = Open(false, "Partage.cpt");
        Operation op;
        uint32_t position = 0;
        ASSERT_TRUE(compte->GetFirstOperation(op, position));
        SousOperation one = MakeSousOp(op, -1);
        uint32_t sp = 0;
        std::string text;
        try {
            compte->AddSousOperation(position, one, sp);
        } catch (const CPException& e) {
            text = CPPStringView(e.GetMessage());
        }
        EXPECT_EQ(text, "Impossible d'ajouter une sous-op\216ration \210 l'op\216ration Partag\216e : elle en compte "
                        "d\216j\210 32 767, supprimez-en pour en ajouter.");
        int16_t stored = 0;
        EXPECT_EQ(SousOperationsOfFirst(*compte, &stored), std::make_pair(QLM3Compte::kMaxSousOperations, -32767.0));
        EXPECT_EQ(stored, QLM3Compte::kMaxSousOperations);
    }
    EXPECT_TRUE(FolderBytes(fDir) == files) << "the refused add changed the account's files";
    Open(false, "Partage.cpt")->CopyToFile(Spec("Copie.cpt"), DeviseCode(), 0);
    auto copy = Open(false, "Copie.cpt");
    int16_t stored = 0;
    EXPECT_EQ(SousOperationsOfFirst(*copy, &stored), std::make_pair(QLM3Compte::kMaxSousOperations, -32767.0));
    EXPECT_EQ(stored, QLM3Compte::kMaxSousOperations);
}

// A copy takes an operation's live sub-operations whatever its stored count
// says, but for 0: a count past its 16 bits reads negative.
TEST_F(AccountIds, ACopyKeepsTheSubOperationsOfAnOperationWhoseCountReadsNegative)
{
    uint32_t position = 0;
    {
        auto compte = Open(true, "Partage.cpt");
        position = AddSplit(*compte, "Partag\216e", -3, {-1, -1, -1});
    }
    // The count as an add past 32,767 left it; the opening from the cache keeps it.
    QLMBytes bytes = QLMReadFile(Path("Partage.cpt"));
    QLMPutBigShort(bytes, position + QLM3Operation::sousOpsNbr.offset, 0x8000);
    QLMWriteFile(Path("Partage.cpt"), bytes);
    {
        auto compte = Open(false, "Partage.cpt");
        int16_t stored = 0;
        EXPECT_EQ(SousOperationsOfFirst(*compte, &stored), std::make_pair(3, -3.0));
        EXPECT_EQ(stored, -32768);
        compte->CopyToFile(Spec("Copie.cpt"), DeviseCode(), 0);
    }
    auto copy = Open(false, "Copie.cpt");
    EXPECT_EQ(SousOperationsOfFirst(*copy), std::make_pair(3, -3.0));
}
} // namespace
