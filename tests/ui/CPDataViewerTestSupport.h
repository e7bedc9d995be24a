// What the data viewer tests share: a provider over a table of texts that
// records the operations asked of it, a viewer with its list view on the
// recording list peer, and a menu peer that keeps its items and answers a
// chosen position.
#pragma once

#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "tests/ui/CPDataViewerTableProvider.h"
#include "tests/ui/CPFormTestSupport.h"
#include "ui/CPMenu.h"
#include "ui/dataviewer/CPDataViewer.h"
#include "ui/dataviewer/CPDataViewerHeader.h"
#include "ui/dataviewer/CPDataViewerListView.h"

#include <memory>
#include <string>
#include <vector>

// A viewer with its list view on the recording peer.
struct CPViewerFixture {
    CPFormRecordingFactory factory;
    CPDataViewer viewer;
    CPDataViewerListView list{viewer, nullptr, nullptr, 1, 0, 0, 300, 200, 0};
    CPRecordingListPeer& peer = *factory.lastList;

    void Attach(CPDataViewerDataProvider& provider, CPDataStructure* structure = nullptr)
    {
        viewer.AttachProvider(&provider, false);
        viewer.SetDataStructure(structure, false);
        viewer.LoadLines();
    }
    static std::vector<uint32_t> Values(const CPDataItemArray& array) { return CPItemValues(array); }
    // The item index at each line.
    std::vector<uint32_t> Lines() const
    {
        CPDataItemArray lines;
        viewer.CopyLines(lines);
        return Values(lines);
    }
    std::vector<uint32_t> Selected() const
    {
        CPDataItemArray indexes;
        viewer.GetSelectedIndexes(indexes);
        return Values(indexes);
    }
    bool Enabled(CPCommandID command)
    {
        bool enabled = false, marked = false;
        return viewer.GetCommandStatus(command, enabled, marked) && enabled;
    }
};

class CPMenuRecordingFactory : public CPFormRecordingFactory {
public:
    std::unique_ptr<CPMenuPeer> MakeMenu(CPMenu&) override { return std::make_unique<CPScriptedMenuPeer>(); }
};

// File panels that answer one path, for opening and for saving, while they live.
struct CPFixedFilePanel : CPFilePanelServices {
    explicit CPFixedFilePanel(std::string p) : path(std::move(p)), previous(CPSetFilePanelServices(this)) {}
    ~CPFixedFilePanel() override { CPSetFilePanelServices(previous); }
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec& out) override
    {
        return CPUTF8PathToFileSpec(path, out);
    }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        return CPUTF8PathToFileSpec(path, out);
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec&) override { return false; }
    std::string path;
    CPFilePanelServices* previous;
};
