// A web view peer that keeps what it was asked to load, edit and print, and
// the factory that makes it.
#pragma once

#include "ui/CPWebView.h"

#include "tests/ui/CPRecordingPeers.h"

#include <string>
#include <vector>

// Stands in for the real web view in tests: calls go into plain public members, in call order
// where a vector holds them, and the queries answer from members the test sets beforehand. The
// factory at the end hands such a peer to each web view that asks for one and keeps a pointer to
// the newest, which is how a test reaches the recordings. Nothing is loaded, and going back or
// forward leaves the two history flags as they were.
class CPRecordingWebPeer : public CPRecordingViewT<CPWebViewPeer> {
public:
    using CPRecordingViewT<CPWebViewPeer>::CPRecordingViewT;
    // A URL and a file path land in the same string, so the later call wins and a test cannot tell
    // which of the two was made.
    void SetURL(std::string_view url) override { loaded = url; }
    void SetFilePath(std::string_view path) override { loaded = path; }
    // Copy shares the list with Edit, so Copy() and Edit(13) leave the same trace.
    void Copy() override { edits.push_back(13); }
    bool CanEdit(CPCommandID) const override { return editable; }
    void Edit(CPCommandID command) override { edits.push_back(command); }
    void Print(std::string_view title) override { printed.emplace_back(title); }
    bool CanGoBack() const override { return canGoBack; }
    bool CanGoForward() const override { return canGoForward; }
    void GoBack() override { steps.emplace_back("back"); }
    void GoForward() override { steps.emplace_back("forward"); }
    void Reload() override { steps.emplace_back("reload"); }
    void StopLoading() override { steps.emplace_back("stop"); }
    void SetWindowProperty(std::string_view name, std::string_view value) override
    {
        steps.push_back("set " + std::string(name) + "=" + std::string(value));
    }
    void CallScriptFunction(std::string_view name) override { steps.push_back("call " + std::string(name)); }
    std::string SelectionText() override { return selection; }
    void InsertText(std::string_view text) override { typed.emplace_back(text); }

    std::string loaded;
    std::vector<CPCommandID> edits;
    std::vector<std::string> printed;
    // History moves, reloads, stops and script calls, in order.
    std::vector<std::string> steps;
    // The page's selection, and the texts typed into the page.
    std::string selection;
    std::vector<std::string> typed;
    bool editable = false;
    bool canGoBack = false;
    bool canGoForward = false;
};

class CPWebFactory : public CPRecordingFactory {
public:
    std::unique_ptr<CPWebViewPeer> MakeWebView(CPWebView&, const CPPeerFrame& f) override
    {
        // The pointer is taken before ownership passes to the caller. It is not owned here,
        // dangles once that peer is destroyed, and is overwritten by the next web view.
        auto peer = std::make_unique<CPRecordingWebPeer>(f);
        lastWeb = peer.get();
        return peer;
    }
    CPRecordingWebPeer* lastWeb = nullptr;
};
