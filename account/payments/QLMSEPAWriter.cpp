/*
 * Turns a set of payment rows into a complete pain.001 or pain.008 XML document held in a string,
 * which the Write methods then hand on to be saved. Gather runs first, because the group header
 * carries the count and control sum ahead of the transactions. Summarize then prepares the texts
 * that header and payment information share, and OpenPayment builds both up to the point where
 * transfers and direct debits part. The Tree calls follow the element order of the schemas, so
 * moving one changes the document's structure. The last message stamp is kept between calls to
 * tell one file from the next.
 */
#include "account/payments/QLMSEPAWriter.h"

#include "core/CPDate.h"
#include "core/CPHandle.h"
#include "core/CPPString.h"
#include "storage/CPHandleStream.h"
#include "storage/CPXMLWriterDocument.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kNotProvided = "NOTPROVIDED";

// An identifier's first width characters in the SEPA set, its spaces kept,
// as the EPC allows it: no "/" at either end nor two together; NOTPROVIDED
// for none left.
std::string Identifier(std::string_view text, size_t width)
{
    std::string out;
    // A slash is taken only after some other character, so with enough width "/A//B/" gives "A/B/"
    // here and "A/B" once the end is trimmed.
    for (char c : QLMBankText(text, QLMBankCharset::kSEPA))
        if (c != '/' || (!out.empty() && out.back() != '/'))
            out += c;
    // The min is needed since resize would pad a shorter text with null characters. The slashes
    // are trimmed after the cut because the cut can bare one: "AB/C" at width 3 becomes "AB/",
    // then "AB".
    out.resize(std::min(out.size(), width));
    while (!out.empty() && out.back() == '/')
        out.pop_back();
    return out.empty() ? kNotProvided : out;
}

// The moment a file is written, in seconds, in base 36: later for each file
// than for the one before, so that no two files of a run share it.
std::string MessageStamp()
{
    static const CPDate kEpoch = CPMakeDate(1, 1, 2020);
    static CPDate last = 0;
    // Two files in the same second still differ, as the second takes last + 1. A clock set back
    // does not lower the stamp either. The value lives as long as the process and has no lock, so
    // calls must not overlap.
    last = std::max<CPDate>(CPGetCurrentDate(), last + 1);
    std::string out;
    // Digits come lowest first and go in at the front: 71 gives Z for the remainder 35, then 1, so
    // "1Z". Testing out.empty() makes 0 come out as "0" rather than as nothing.
    for (uint32_t n = last > kEpoch ? uint32_t(last - kEpoch) : 0; out.empty() || n != 0; n /= 36)
        out.insert(out.begin(), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n % 36]);
    return out;
}

// The elements of one document, each owned by its parent.
class Tree {
public:
    CPXMLWriterNode* Node(CPXMLWriterNode* parent, const char* name)
    {
        return new CPXMLWriterNode(parent, name, true, true);
    }
    CPXMLWriterValue* Value(CPXMLWriterNode* parent, const char* name, std::string_view text)
    {
        CPPString value;
        value.Append(text);
        return new CPXMLWriterValue(parent, name, value.GetPtr(), true, true);
    }
    // A text of 1 to 70 characters; an empty one leaves the optional element out.
    void Name(CPXMLWriterNode* parent, std::string_view text)
    {
        const std::string name = QLMSEPAWriter::Text(text, QLMSEPAWriter::kNameLength);
        if (!name.empty())
            Value(parent, "Nm", name);
    }
    void Attribute(CPXMLWriterTag* tag, const char* name, std::string_view value)
    {
        CPPString n(name), v;
        v.Append(value);
        new CPXMLWriterAttribute(tag, n.GetPtr(), v.GetPtr(), true, true);
    }
    void Account(CPXMLWriterNode* parent, const char* name, const std::string& iban)
    {
        Value(Node(Node(parent, name), "Id"), "IBAN", iban);
    }
    // A mandatory agent without BIC names no institution.
    void Agent(CPXMLWriterNode* parent, const char* name, const std::string& bic)
    {
        // FinInstnId is made in both cases: a BIC goes straight into it, while NOTPROVIDED sits
        // one level down in Othr/Id.
        CPXMLWriterNode* institution = Node(Node(parent, name), "FinInstnId");
        if (bic.empty())
            Value(Node(institution, "Othr"), "Id", kNotProvided);
        else
            Value(institution, "BIC", bic);
    }
    void Amount(CPXMLWriterNode* parent, const char* name, double amount, const std::string& currency)
    {
        Attribute(Value(parent, name, QLMSEPAAmount(amount)), "Ccy", currency);
    }
    void Remittance(CPXMLWriterNode* parent, std::string_view libelle)
    {
        // The text is tested before RmtInf is made, so a label with nothing left in the SEPA set
        // leaves no empty element behind.
        const std::string text = QLMSEPAWriter::Text(libelle, QLMSEPAWriter::kRemittanceLength);
        if (!text.empty())
            Value(Node(parent, "RmtInf"), "Ustrd", text);
    }
};

// The BIC goes through the same clean-up as an IBAN; QLMTeletransmissionCheck uses that call too
// when it decides whether a BIC is there.
std::string BIC(std::string_view stored) { return QLMPaymentIBAN(stored); }

// The date and the payment's number in the file: unique there, whatever the third parties.
std::string InstructionId(CPDate date, size_t number) { return QLMSEPADate(date) + "-" + std::to_string(number); }

std::string Bytes(CPHandleStream& stream)
{
    Handle h = stream.GetHandle();
    if (!h)
        return {};
    CPHandleLock lock(h);
    return std::string(static_cast<const char*>(lock.GetPtr()), CPGetHandleSize(h));
}

// What the group header and the payment information both carry.
struct Summary {
    std::string reference, paymentId, messageId, creation, count, controlSum, name;
};

Summary Summarize(const QLMPaymentSource& source, size_t count, double controlSum, ConstStringPtr reference)
{
    Summary s;
    s.reference = Identifier(CPPStringView(reference), 255);
    s.paymentId = Identifier(s.reference, 35);
    const std::string company = QLMSEPAWriter::Text(source.GetHolder().TextView(QLMUserAddress::company));
    // The bank refuses a message id it has already had: the moment of writing makes it the file's own.
    const std::string stamp = MessageStamp();
    // The stamp stays outside the cut so that a long company name or reference cannot push it off.
    // With a stamp of 6 characters, 34 - 6 leaves 28 for the rest, and 28 + 1 + 6 is 35. The
    // company gives at most 20 characters, which keeps room for the reference.
    s.messageId = Identifier(company.substr(0, 20) + "-" + s.reference, 34 - stamp.size()) + "-" + stamp;
    // When the file is made, not when it is to be paid.
    s.creation = QLMSEPADate(CPGetCurrentDate(), true);
    s.count = std::to_string(count);
    s.controlSum = QLMSEPAAmount(controlSum);
    s.name = source.GetHolderName();
    return s;
}

// The group header, then the payment information up to its type.
CPXMLWriterNode* OpenPayment(Tree& tree, CPXMLWriterNode* initiation, const Summary& s, const char* method,
                             const char* batchBooking)
{
    CPXMLWriterNode* header = tree.Node(initiation, "GrpHdr");
    tree.Value(header, "MsgId", s.messageId);
    tree.Value(header, "CreDtTm", s.creation);
    tree.Value(header, "NbOfTxs", s.count);
    tree.Value(header, "CtrlSum", s.controlSum);
    tree.Name(tree.Node(header, "InitgPty"), s.name);
    // The document holds a single payment information block, so its count and control sum equal
    // the header's. The node is returned for the caller to go on with the type, date, accounts and
    // transactions, in schema order.
    CPXMLWriterNode* payment = tree.Node(initiation, "PmtInf");
    tree.Value(payment, "PmtInfId", s.paymentId);
    tree.Value(payment, "PmtMtd", method);
    tree.Value(payment, "BtchBookg", batchBooking);
    tree.Value(payment, "NbOfTxs", s.count);
    tree.Value(payment, "CtrlSum", s.controlSum);
    return payment;
}

} // namespace

std::string QLMSEPAWriter::Text(std::string_view stored, size_t width)
{
    // The first trim keeps leading spaces from using up the width, the second removes a space left
    // at the cut: " AB CD" at width 3 becomes "AB CD", "AB " and then "AB". With the default width
    // nothing is cut, which the length checks in QLMTeletransmissionCheck rely on.
    return QLMPaymentTrim(QLMPaymentTrim(QLMBankText(stored, QLMBankCharset::kSEPA)).substr(0, width));
}

const char* QLMSEPAWriter::SequenceText(int16_t sequence)
{
    // A value outside 1 to 3, 0 included, falls to OOFF, a one-off collection, so a wrong number
    // yields a valid code and no error.
    switch (sequence) {
    case 1: return "FRST";
    case 2: return "RCUR";
    case 3: return "FNAL";
    default: return "OOFF";
    }
}

std::string QLMSEPAWriter::CreditorId(std::string_view stored)
{
    std::string out;
    for (char c : stored)
        if (c != ' ')
            out += c;
    return out;
}

std::vector<QLMSEPAWriter::Transaction> QLMSEPAWriter::Gather(const QLMPaymentRows& rows, double& sum) const
{
    std::vector<Transaction> out;
    sum = 0.0;
    fSource.ForEachPayment(rows, [&](const Operation& op, const QLMPaymentTiers& tiers) {
        // The sum keeps its sign, negative for expenses and positive for receipts; MakeVirements
        // takes the absolute value itself.
        sum += op.Get(Operation::montant);
        // Operation and third party are stored by value, so the list does not depend on the
        // callback's references after it returns.
        out.push_back({op, tiers});
    });
    return out;
}

std::string QLMSEPAWriter::MakeVirements(const QLMPaymentRows& rows, ConstStringPtr reference, CPDate execution) const
{
    double sum = 0.0;
    const std::vector<Transaction> transactions = Gather(rows, sum);
    // The control sum has to equal the sum of the amounts written below, which are made positive
    // one by one. That holds while the operations share a sign: -10 and -5 give 15 both ways.
    // QLMTeletransmissionCheck refuses a receipt among transfers, which keeps it so.
    const Summary summary = Summarize(fSource, transactions.size(), std::fabs(sum), reference);
    const std::string currency = fSource.GetCurrency();

    CPHandleStream stream;
    {
        // The inner block ends the document's life before Bytes reads the stream, so whatever the
        // document still does at its end is done by then.
        CPXMLWriterDocument document(stream, "Document");
        Tree tree;
        tree.Attribute(&document, "xmlns", "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03");
        CPXMLWriterNode* payment = OpenPayment(tree, tree.Node(&document, "CstmrCdtTrfInitn"), summary, "TRF", "true");
        tree.Value(tree.Node(tree.Node(payment, "PmtTpInf"), "SvcLvl"), "Cd", "SEPA");
        tree.Value(payment, "ReqdExctnDt", QLMSEPADate(execution));
        tree.Name(tree.Node(payment, "Dbtr"), summary.name);
        tree.Account(payment, "DbtrAcct", fSource.GetCompteIBAN());
        tree.Agent(payment, "DbtrAgt", BIC(fSource.GetBanque().TextView(QLMCompteBanqueInfos::bic)));
        tree.Value(payment, "ChrgBr", "SLEV");
        size_t number = 0;
        for (const Transaction& t : transactions) {
            CPXMLWriterNode* transfer = tree.Node(payment, "CdtTrfTxInf");
            CPXMLWriterNode* id = tree.Node(transfer, "PmtId");
            tree.Value(id, "InstrId", InstructionId(execution, ++number));
            tree.Value(id, "EndToEndId", kNotProvided);
            tree.Amount(tree.Node(transfer, "Amt"), "InstdAmt", std::fabs(t.op.Get(Operation::montant)), currency);
            // The creditor's agent is left out when there is no BIC, unlike the debtor's own agent
            // above, which falls back to NOTPROVIDED.
            const std::string bic = BIC(t.tiers.record.TextView(UserTiers::banqueBIC));
            if (!bic.empty())
                tree.Agent(transfer, "CdtrAgt", bic);
            tree.Name(tree.Node(transfer, "Cdtr"), t.tiers.name);
            tree.Account(transfer, "CdtrAcct", QLMPaymentSource::TiersIBAN(t.tiers.record));
            tree.Remittance(transfer, t.op.TextView(Operation::libelle));
        }
        document.Write();
    }
    return Bytes(stream);
}

std::string QLMSEPAWriter::MakePrelevements(const QLMPaymentRows& rows, ConstStringPtr reference, CPDate collection,
                                            int16_t sequence) const
{
    double sum = 0.0;
    const std::vector<Transaction> transactions = Gather(rows, sum);
    const Summary summary = Summarize(fSource, transactions.size(), sum, reference);
    const std::string currency = fSource.GetCurrency();
    const std::string creditorId = CreditorId(fSource.GetEmetteur());

    CPHandleStream stream;
    {
        CPXMLWriterDocument document(stream, "Document");
        Tree tree;
        tree.Attribute(&document, "xmlns", "urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
        tree.Attribute(&document, "xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
        tree.Attribute(&document, "xsi:schemaLocation",
                       "urn:iso:std:iso:20022:tech:xsd:pain.008.001.02 pain.008.001.02.xsd");
        CPXMLWriterNode* payment = OpenPayment(tree, tree.Node(&document, "CstmrDrctDbtInitn"), summary, "DD", "false");
        CPXMLWriterNode* type = tree.Node(payment, "PmtTpInf");
        tree.Value(tree.Node(type, "SvcLvl"), "Cd", "SEPA");
        tree.Value(tree.Node(type, "LclInstrm"), "Cd", "CORE");
        tree.Value(type, "SeqTp", SequenceText(sequence));
        tree.Value(payment, "ReqdColltnDt", QLMSEPADate(collection));
        tree.Name(tree.Node(payment, "Cdtr"), summary.name);
        tree.Account(payment, "CdtrAcct", fSource.GetCompteIBAN());
        tree.Agent(payment, "CdtrAgt", BIC(fSource.GetBanque().TextView(QLMCompteBanqueInfos::bic)));
        tree.Value(payment, "ChrgBr", "SLEV");
        // The creditor's identification stands at payment level and so covers the transactions
        // that follow; they do not repeat it.
        CPXMLWriterNode* other =
            tree.Node(tree.Node(tree.Node(tree.Node(payment, "CdtrSchmeId"), "Id"), "PrvtId"), "Othr");
        tree.Value(other, "Id", creditorId);
        tree.Value(tree.Node(other, "SchmeNm"), "Prtry", "SEPA");
        size_t number = 0;
        for (const Transaction& t : transactions) {
            CPXMLWriterNode* debit = tree.Node(payment, "DrctDbtTxInf");
            CPXMLWriterNode* id = tree.Node(debit, "PmtId");
            tree.Value(id, "InstrId", InstructionId(collection, ++number));
            tree.Value(id, "EndToEndId", kNotProvided);
            tree.Amount(debit, "InstdAmt", t.op.Get(Operation::montant), currency);
            CPXMLWriterNode* mandate = tree.Node(tree.Node(debit, "DrctDbtTx"), "MndtRltdInf");
            // An empty mandate number would come out as NOTPROVIDED and a long one would lose its
            // end, so QLMTeletransmissionCheck refuses an empty number and, for SEPA, one over 35
            // characters.
            tree.Value(mandate, "MndtId", Identifier(t.tiers.record.TextView(UserTiers::numeroMandat), 35));
            tree.Value(mandate, "DtOfSgntr", QLMSEPADate(t.tiers.record.Get(UserTiers::dateMandat)));
            // The schema asks a debtor agent of every transaction.
            tree.Agent(debit, "DbtrAgt", BIC(t.tiers.record.TextView(UserTiers::banqueBIC)));
            tree.Name(tree.Node(debit, "Dbtr"), t.tiers.name);
            tree.Account(debit, "DbtrAcct", QLMPaymentSource::TiersIBAN(t.tiers.record));
            tree.Remittance(debit, t.op.TextView(Operation::libelle));
        }
        document.Write();
    }
    return Bytes(stream);
}

void QLMSEPAWriter::WriteVirements(const CPFileSpec& file, const QLMPaymentRows& rows, ConstStringPtr reference,
                                   CPDate execution) const
{
    QLMWritePaymentFile(file, MakeVirements(rows, reference, execution), CPFourCC("XML "));
}

void QLMSEPAWriter::WritePrelevements(const CPFileSpec& file, const QLMPaymentRows& rows, ConstStringPtr reference,
                                      CPDate collection, int16_t sequence) const
{
    QLMWritePaymentFile(file, MakePrelevements(rows, reference, collection, sequence), CPFourCC("XML "));
}
