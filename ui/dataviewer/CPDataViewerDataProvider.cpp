/*
 * Gives a provider its defaults: names, titles and cells come back as empty Pascal strings, and an
 * import runs from the file panel through ImportFile to the provider's own ReadLines.
 */
#include "ui/dataviewer/CPDataViewerDataProvider.h"

#include "core/CPFilePanels.h"
#include "storage/CPFileStream.h"

StringPtr CPDataViewerDataProvider::GetName(StringPtr out)
{
    out[0] = 0;
    return out;
}

StringPtr CPDataViewerDataProvider::GetColumnTitle(CPListHeaderColumnID, StringPtr out)
{
    out[0] = 0;
    return out;
}

StringPtr CPDataViewerDataProvider::GetCellText(int32_t, CPListHeaderColumnID, StringPtr out)
{
    out[0] = 0;
    return out;
}

void CPDataViewerDataProvider::Import()
{
    const OSType types[] = {kCPTextDataType};
    const unsigned char none[1] = {0};
    CPFileSpec file;
    if (CPAskFileToOpen(none, nullptr, types, 1, file))
        ImportFile(file);
}

void CPDataViewerDataProvider::ImportFile(const CPFileSpec& file)
{
    // The stream closes the file on every path, a failed read included.
    CPFileStream stream(file);
    stream.Open(kCPReadPermission);
    stream.SetMarker(0, kCPFromStart);
    ReadLines(stream, stream.GetFileType());
}

void CPDataViewerDataProvider::BroadcastIndex(int32_t code, int32_t index)
{
    // The data is the address of this call's own parameter, so a listener must read the index
    // during the message and not keep the pointer.
    BroadcastMessage(kCPDataProviderMessage, code, &index);
}
