// Printing: a printable (CPPrintable, beside the drawing environment) says how
// many pages it needs across and down and draws one page when asked; a print
// handler runs the job with a page format: the print panel, one document,
// one page session per page, each page drawn through the printer environment
// that the platform's print information makes on the page. Every format
// shares the one print information of the process unless given another.
// Print errors travel as CPException with the platform's code; 128 is the
// user's cancel and ends a job quietly.
#pragma once

#include "ui/CPGraphicEnv.h"

#include <memory>

class CPPrintPreview;

// The user's cancel of a print job.
constexpr int16_t kCPPrintCancelled = 128;

// The platform's print information: page setup, print settings, panels and
// the pages of one printed document.
class CPPrintInfo {
public:
    virtual ~CPPrintInfo() = default;
    // The modal page-layout and print panels; true when confirmed.
    virtual bool RunPageLayout() = 0;
    virtual bool RunPrintPanel() = 0;
    // The paper's edges relative to the printable area, and the printable
    // area itself, in points; false when the platform reports an error.
    virtual bool GetAdjustedPaperRect(Rect& out) const = 0;
    virtual bool GetAdjustedPageRect(Rect& out) const = 0;
    virtual void SetPageRange(int16_t first, int16_t last) = 0;
    // last -1 means the last page; false on an error.
    virtual bool GetPageRange(int16_t& first, int16_t& last) const = 0;
    virtual void SetCopies(int16_t count) = 0;
    virtual bool GetCopies(int16_t& count) const = 0;
    // Begin and end of the document and of its pages; 0 or the platform's error code.
    virtual int16_t BeginDocument() = 0;
    virtual void EndDocument() = 0;
    // The page's drawing environment on its context, with the paper as bounds.
    virtual int16_t BeginPage(const Rect& paperBounds, std::unique_ptr<CPGraphicEnv>& env) = 0;
    virtual int16_t EndPage() = 0;
};

// The one print information of the process (installed by the platform, not owned).
CPPrintInfo* CPSetSharedPrintInfo(CPPrintInfo* info);
CPPrintInfo* CPGetSharedPrintInfo();

class CPPlatformPrintFormat {
public:
    virtual ~CPPlatformPrintFormat() = default;
};

// A page format: a reference to a print information; copies share it.
class CPPrintFormat : public CPPlatformPrintFormat {
public:
    // The shared print information.
    CPPrintFormat();
    explicit CPPrintFormat(CPPrintInfo* info) : fInfo(info) {}
    CPPrintFormat(const CPPrintFormat&) = default;
    CPPrintFormat& operator=(const CPPrintFormat&) = default;

    CPPrintInfo* GetPrintInfo() const { return fInfo; }
    bool IsValid() const { return true; }
    bool RunPageLayout(void* window);
    // {0, 0, paper height, paper width}; {0, 0, 400, 600} on an error.
    Rect GetPaperSize() const;
    // The printable area; {20, 20, 380, 580} on an error.
    Rect GetPageRect() const;
    // Print settings are not saved: nothing comes out, nothing goes in.
    const void* GetSettingsData() const { return nullptr; }
    void SetSettingsData(const void*) {}

private:
    CPPrintInfo* fInfo;
};

class CPPrintHandler;

class CPPrintSession {
public:
    CPPrintSession(CPPrintHandler* handler, const CPPrintFormat& format, bool openNow);
    virtual ~CPPrintSession();

    virtual bool Open();
    virtual void Close();
    virtual bool IsReady() const { return true; }
    virtual void SetPageRange(int16_t first, int16_t last);
    virtual void SetCopies(int16_t count);
    virtual bool UseDefaultSettings() { return true; }
    virtual bool RunPrintDialog();
    // 1, -1 and 1 on an error.
    virtual int16_t GetFirstPage() const;
    virtual int16_t GetLastPage() const;
    virtual int16_t GetCopies() const;
    Rect GetPageRect() const;
    bool IsOpen() const { return fOpen; }
    const CPPrintFormat& GetFormat() const { return fFormat; }

private:
    CPPrintHandler* fHandler;
    CPPrintFormat fFormat;
    bool fOpen = false;
};

// One printed document.
class CPPrintDoc {
public:
    CPPrintDoc(CPPrintSession* session, const CPPrintFormat& format, int16_t across, int16_t down, int16_t first,
               int16_t last);
    virtual ~CPPrintDoc() = default;

    virtual CPPrintSession* GetSession() const { return fSession; }
    virtual const CPPrintFormat& GetFormat() const { return fFormat; }
    virtual int16_t GetPageCount() const { return int16_t(fAcross * fDown); }
    virtual int16_t GetAcross() const { return fAcross; }
    virtual int16_t GetDown() const { return fDown; }
    virtual int16_t GetFirstPage() const { return fFirst; }
    virtual int16_t GetLastPage() const { return fLast; }
    virtual bool Begin();
    virtual void End();

private:
    CPPrintSession* fSession;
    CPPrintFormat fFormat;
    int16_t fAcross, fDown, fFirst, fLast;
    bool fBegun = false;
};

class CPPrintDocSession {
public:
    CPPrintDocSession(CPPrintHandler* handler, CPPrintSession* session, CPPrintDoc* doc, const CPPrintFormat& format);
    virtual ~CPPrintDocSession();
    virtual bool Begin();
    virtual void End();
    bool IsCancelled() const { return fCancelled; }
    void Cancel() { fCancelled = true; }
    CPPrintDoc* GetDoc() const { return fDoc; }

private:
    CPPrintHandler* fHandler;
    CPPrintDoc* fDoc;
    bool fBegun = false;
    bool fCancelled = false;
};

// One page being printed: its numbers (CPPrintPage) and, while begun, its environment.
class CPPrintPageSession {
public:
    CPPrintPageSession(CPPrintHandler* handler, CPPrintSession* session, CPPrintDoc* doc, CPPrintPage* page,
                       const CPPrintFormat& format);
    virtual ~CPPrintPageSession();
    virtual bool Begin();
    virtual void End();
    CPPrintPage* GetPage() const { return fPage; }
    CPPrintDoc* GetDoc() const { return fDoc; }

    // The page's platform begin and end; errors are thrown as CPException.
    void BeginPlatformPage();
    void EndPlatformPage();

private:
    CPPrintHandler* fHandler;
    CPPrintDoc* fDoc;
    CPPrintPage* fPage;
    CPPrintFormat fFormat;
    std::unique_ptr<CPGraphicEnv> fEnv;
    bool fBegun = false;
    bool fPlatformBegun = false;
};

// The 1-based place of page number page in a grid of across x down.
void CPGetPageIndexes(int16_t page, int16_t across, int16_t down, bool acrossFirst, int16_t& h, int16_t& v);
// A page of a document, its place in the grid and the page rect of its format.
CPPrintPage CPMakePrintPage(CPPrintDoc& doc, int16_t number, int16_t h, int16_t v);

class CPPrintHandler {
public:
    CPPrintHandler(CPPrintable* printable, const CPPrintFormat* format) : fPrintable(printable), fFormat(format) {}
    virtual ~CPPrintHandler() = default;

    virtual bool HasPageFormat() const { return fFormat && fFormat->IsValid(); }
    virtual bool RunPrintPanel();
    virtual bool ShowPrintPreview();
    // The page loop; the user's cancel (128) ends it quietly, any other error
    // is thrown on after the page and the document have been ended.
    virtual void Print(bool withDialog);
    virtual CPPrintPreview* CreatePrintPreview(CPPrintable*, const CPPrintFormat&) { return nullptr; }
    virtual bool ValidatePageFormat(CPPrintSession&) { return true; }
    virtual void SessionClosed(CPPrintSession*) {}
    virtual bool BeginDocument(CPPrintDocSession* docSession);
    virtual void EndDocument(CPPrintDocSession* docSession, bool cancelled);
    virtual bool BeginPage(CPPrintPageSession* pageSession);
    virtual void EndPage(CPPrintPageSession* pageSession);
    virtual void DrawPage(CPPrintDoc* doc, CPPrintPage* page, const Rect& pageRect);

    CPPrintable* GetPrintable() const { return fPrintable; }
    const CPPrintFormat& GetFormat() const { return *fFormat; }

protected:
    CPPrintable* fPrintable;
    const CPPrintFormat* fFormat;
};
