/*
 * Makes and reads the TAB-separated opening-balances file. Create writes the title record into a
 * new file and leaves an existing one alone. Read loads the whole file into memory, has
 * ANouveauxFields cut it into fields, drops the title's four, and turns each following group of
 * four into an account with its debit and credit. Errors thrown by the stream calls are not caught
 * here.
 */
#include "business/accounting/QLMANouveauxFile.h"

#include "account/CPComptaEcriture.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "storage/CPFileStream.h"

#include <string>
#include <string_view>

namespace {

constexpr OSType kANouveauxCreator = CPFourCC("ttxt");
constexpr OSType kANouveauxType = CPFourCC("TEXT");

// One field and whether its record ends with it.
struct ANouveauxField {
    std::string text;
    bool endsRecord = false;
};

class ANouveauxFields {
public:
    explicit ANouveauxFields(std::string bytes) : fBytes(std::move(bytes)) {}
    bool AtEnd() const { return fAt >= fBytes.size(); }
    ANouveauxField Next()
    {
        ANouveauxField field;
        while (fAt < fBytes.size()) {
            const char c = fBytes[fAt++];
            if (c == '\t')
                return field;
            if (c == '\r' || c == '\n') {
                // CR LF counts as one end: taken as two, the LF would give an extra empty field at
                // the start of the next record.
                if (c == '\r' && fAt < fBytes.size() && fBytes[fAt] == '\n')
                    ++fAt;
                field.endsRecord = true;
                return field;
            }
            // The text stops at 255 bytes, the most a Str255 holds, but the rest of the field is
            // still consumed.
            if (field.text.size() < 255)
                field.text += c;
        }
        field.endsRecord = true;
        return field;
    }

private:
    std::string fBytes;
    size_t fAt = 0;
};

double ANouveauxAmount(const std::string& text)
{
    Str255 p;
    CPSetPString(p, text);
    double value = 0;
    return CPPStringToNumber(p, value) ? value : 0.0;
}

} // namespace

bool QLMANouveauxFile::Create(const CPFileSpec& spec)
{
    if (CPFileExists(spec))
        return true;
    CPFileStream file(spec);
    file.Create(kANouveauxCreator, kANouveauxType, false);
    file.Open(kCPReadWritePermission);
    // "Compte", "Libellé", "Débit", "Crédit" in Mac Roman.
    static constexpr std::string_view kTitle = "Compte\tLibell\x8E\tD\x8E" "bit\tCr\x8E" "dit\r";
    // kTitle is cut after \x8E because the b or d that follows would be read as one more hex
    // digit.
    uint32_t count = uint32_t(kTitle.size());
    file.Write(kTitle.data(), count);
    file.Close();
    return CPFileExists(spec);
}

std::vector<QLMANouveauxRecord> QLMANouveauxFile::Read(const CPFileSpec& spec)
{
    std::vector<QLMANouveauxRecord> out;
    if (CPFileSpecIsEmpty(spec) || !CPFileExists(spec))
        return out;
    CPFileStream file(spec);
    file.Open(kCPReadPermission);
    std::string bytes(file.GetLength(), '\0');
    uint32_t count = uint32_t(bytes.size());
    if (count)
        file.Read(bytes.data(), count);
    file.Close();
    bytes.resize(count);
    ANouveauxFields fields(std::move(bytes));
    for (int i = 0; i < 4 && !fields.AtEnd(); ++i)
        fields.Next();
    while (!fields.AtEnd()) {
        ANouveauxField f[4];
        for (ANouveauxField& field : f)
            field = fields.Next();
        bool ended = f[3].endsRecord;
        // When f[3] ended its record there is nothing to skip; with 512, Banque, 10, 0, note, the
        // fifth field is dropped here.
        while (!ended && !fields.AtEnd())
            ended = fields.Next().endsRecord;
        QLMANouveauxRecord record;
        CPComptaCompteSet(record.compte, std::string_view(f[0].text).substr(0, 14), f[1].text);
        record.debit = ANouveauxAmount(f[2].text);
        record.credit = ANouveauxAmount(f[3].text);
        out.push_back(record);
    }
    return out;
}
