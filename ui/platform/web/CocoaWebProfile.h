// The program's own web profile: its cookies and cache stay in the program's
// data folder, away from any other browser, and third-party cookies are refused.
#pragma once

class QWebEngineProfile;

class CocoaWebProfile {
public:
    // Made on first use, freed with the application object.
    static QWebEngineProfile* Shared();
};
