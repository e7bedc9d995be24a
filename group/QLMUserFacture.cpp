/*
 * Reads a document's date and number from its header alone, never from its lines.
 */
#include "group/QLMUserFacture.h"

CPDate QLMUserFacture::GetDocumentDate() const { return GetFactureDate(header); }

StringPtr QLMUserFacture::GetNumberText(StringPtr out) const
{
    GetFactureNumero(header, out);
    return out;
}
