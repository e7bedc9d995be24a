// The program: the application delegate on the Qt platform. Its data folder
// (help, "Modèles", "Exemples", "Documentation") is share/quillmont beside
// the folder that holds the program, installed or in the build folder; the
// help pages alone are found in the source checkout's help/ too.
#include "account/QLMDataViewer.h"
#include "account/QLMModule.h"
#include "account/QLMStockExchangeAccess.h"
#include "analyses/QLMDetail.h"
#include "analyses/QLMDetailWindows.h"
#include "analyses/QLMUserDetailWindows.h"
#include "analyses/selection/QLMRudavaRelectionMaskDialog.h"
#include "analyses/selection/QLMSelectionMaskItem.h"
#include "account/selection/QLMSelectionMaskEngine.h"
#include "app/MainController.h"
#include "app/QLMAppUserCommands.h"
#include "app/QLMAppUserLinks.h"
#include "app/QLMContainer.h"
#include "app/QLMContainerCompteAssistants.h"
#include "account/list/QLMCompteList.h"
#include "app/QLMPrintPreview.h"
#include "app/QLMThreadedConnection.h"
#include "business/accounting/QLMABCExportBuilder.h"
#include "business/accounting/QLMExportComptableAssistant.h"
#include "business/reports/QLMUserComptaReportMaker.h"
#include "business/records/QLMBusinessRecordDetails.h"
#include "business/records/QLMBusinessRecordDialogs.h"
#include "business/records/QLMUserTiersDetailFilters.h"
#include "definitions/QLMCocoaDialogs.h"
#include "definitions/menus/QLMMenuDefinitions.h"
#include "documents/QLM3CompteReader.h"
#include "documents/QLMSelectionMaskCriteria.h"
#include "editors/QLMEntryDialogs.h"
#include "editors/QLMOperationDialogItems.h"
#include "group/QLMUserModule.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserSendSoldesOpener.h"
#include "links/CPSOAPAddressBook.h"
#include "links/QLMAddressBookHistory.h"
#include "links/QLMDesktopLinks.h"
#include "links/QLMLinksMailServices.h"
#include "links/QLMMailSettings.h"
#include "links/QLMUserSendSoldesAssistantForm.h"
#include "mainwindow/compte/QLMMainWindowCompteAnalyseDisplay.h"
#include "mainwindow/compte/QLMMainWindowComptePortefeuilleDisplay.h"
#include "mainwindow/compte/QLMModuleDetailWindows.h"
#include "mainwindow/compte/QLMMainWindowCompteListDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteNotesDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteTresoDisplay.h"
// The internet reconciliation display.
#include "mainwindow/compte/QLMMainWindowCompteInternetDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteSettingsDisplay.h"
#include "mainwindow/compte/QLMMainWindowComptePrefsDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteDetailDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteWebDisplay.h"
#include "mainwindow/compte/QLMMainWindowCompteRelevesDisplay.h"
#include "mainwindow/group/QLMGroupeDisplays.h"
#include "mainwindow/group/QLMMainWindowGroupeDetailDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRudavarDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFacturesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeVentesParArticlesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePrefsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePortefeuilleDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeResultatParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTiersParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeAffairesParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeAffectationsParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeFiltresDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeBudgetDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecettesParMoisDisplay.h"
#include "mainwindow/group/QLMMainWindowUserTresoDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeEcheancierDisplay.h"
#include "mainwindow/group/QLMMainWindowUpdateDevisesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeListeDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeRecordsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeEncoursDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeComptaReportDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeCalculTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeHonorairesDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeImmobilisationsDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupePlanComptableDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeTotauxDisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeDeclarationsTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeJustificationTVADisplay.h"
#include "mainwindow/group/QLMMainWindowGroupeCompteTiersDisplay.h"
#include "mainwindow/group/QLMUserSoldesWindow.h"
#include "mainwindow/group/QLMUserBilanWindow.h"
#include "mainwindow/group/QLMUserBudgetWindow.h"
#include "net/script/CPStockExchangeAccess.h"
#include "prefs/QLMGroupAssistants.h"
#include "prefs/QLMUserPrefsTabFormView.h"
#include "prefs/QLMComptePrefsTabFormView.h"
#include "statements/reconcile/QLMStatementFileReading.h"
#include "sync/QLMProUserFolderSynchronizer.h"
#include "ui/CPGeometry.h"
#include "ui/CPImExDialog.h"
#include "ui/CPWindow.h"
#include "ui/platform/CPQtApplication.h"
#include "ui/platform/CPQtFilePanels.h"
#include "ui/platform/CPQtPDFService.h"
#include "ui/platform/CPQtPrintInfo.h"
#include "platform/CPPreferences.h"
#include "platform/CPSOAPHttpTransport.h"
#include "platform/CPSessionBus.h"
#include "ui/platform/CPQtTimer.h"
#include "ui/platform/CocoaAlertPresenter.h"
#include "ui/platform/web/CPQtWebPeerFactory.h"
#include "business/reports/QLMDossierComptable.h"
#include "business/reports/QLMDossierComptableAssistant.h"
#include "business/reports/QLMTVAReport.h"
#include "business/reports/QLMTotauxReport.h"
#include "business/vat/QLMUserTauxTVADetailFilter.h"
#include "business/analysis/QLMUserAffaireDetailFilter.h"
#include "business/invoicing/QLMAddressBookExchange.h"
#include "business/invoicing/QLMShopOrdersImport.h"
#include "group/QLMUserShopOrdersImporter.h"
#include "group/QLMUserListes.h"
#include "group/QLMUserReportMakers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <filesystem>
#include <system_error>

namespace {
std::string FindHelpFolder()
{
    // The program's own file, whatever folder it was started from or through
    // (argv[0] is a bare name when found on PATH).
    std::error_code error;
    const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (const std::filesystem::path& candidate :
         {here.parent_path() / "share/quillmont/help", std::filesystem::path(QLM_HELP_SOURCE_DIR)})
        if (!candidate.parent_path().empty() && std::filesystem::is_regular_file(candidate / "accueil.html", error))
            return candidate.string();
    return {};
}

// The accounts' quotes come from the securities script: its address is a
// web location (up to its last "/") and a name.
class StockExchangeQuotes : public QLMStockExchangeAccess {
public:
    bool GetQuote(ConstStringPtr scriptLocation, ConstStringPtr scriptName, const CPFileSpec* cacheFolder,
                  int32_t maxAgeSeconds, bool firstAccess, ConstStringPtr sicovam, ConstStringPtr isin, double& quote,
                  StringPtr error, CPStream* log) override
    {
        return CPStockExchangeAccess::GetQuote(CPFileLocation(scriptLocation), scriptName, cacheFolder, maxAgeSeconds,
                                               firstAccess, sicovam, isin, quote, error, log);
    }
    bool GetTitreInfos(ConstStringPtr scriptLocation, ConstStringPtr scriptName, const CPFileSpec* cacheFolder,
                       int32_t maxAgeSeconds, ConstStringPtr sicovam, ConstStringPtr isin, CPWebView* view,
                       StringPtr error, CPStream* log) override
    {
        return CPStockExchangeAccess::ShowInfo(CPFileLocation(scriptLocation), scriptName, cacheFolder, maxAgeSeconds,
                                               sicovam, isin, error, view, log);
    }
};
// A module that opens without a window (a detail list) gets a document
// window of its own, which it owns.
class ModuleWindows : public QLMModuleWindowMaker {
public:
    CPWindow* MakeModuleWindow(QLMModule& module) override
    {
        const Rect frame = CPMakeRect(60, 60, 1000, 500);
        auto* window = new CPWindow(&module, kCPDocumentWindow, nullptr, 14, &frame);
        window->SetMinSize(1000, 500);
        return window;
    }
};
// The entry dialogs and the business records' dialogs, with the selection-mask dialogs of the accounts and the
// group; each caller's permissions follow what it edits.
class EntryDialogs : public QLMBusinessRecordDialogs {
public:
    // "Montrer..." and "Atteindre..." of a register, an account's searches.
    bool RunSelectionMaskDialog(QLMCompte& compte, ConstStringPtr title, QLMSelectionMask& mask,
                                const QLMMaskDialogOptions& options) override
    {
        Str255 name;
        CPCopyPString(title, name);
        return RunRudavaRelectionMaskDialog(compte, name, mask, options.renameMode, options.listScopes,
                                            options.sousOps, options.forceSousOps) == 1;
    }
    // An account's filters (variant 0) and saved selections (1).
    bool RunSelectionMaskDialog(QLMCompte& compte, StringPtr name, QLMSelectionMask& mask, int16_t variant,
                                int16_t listScopes, int16_t sousOps, int16_t force) override
    {
        return RunRudavaRelectionMaskDialog(compte, name, mask, variant == 1, listScopes != 0, sousOps != 0,
                                            force != 0) == 1;
    }
    bool RunSelectionMaskDialog(QLMUserPreferences& group, StringPtr name, QLMSelectionMask& mask,
                                const QLMMaskDialogOptions& options) override
    {
        return RunUserSelectionMaskDialog(group, name, mask, options.renameMode, options.listScopes,
                                          options.sousOps, options.forceSousOps) == 1;
    }
    // "Préférences du groupe…": the group's tab form on the page it remembers.
    void OpenPreferencesDialog(QLMUserPreferences& group) override { QLMOpenUserPrefsDialog(group); }
    // "Préférences du compte…": the account's tab form on the page asked, which "OK" leaves in the account.
    void RunPrefsDialog(QLMCompte& compte, int16_t& tab) override { QLMOpenComptePrefsDialog(compte, tab); }
};
// The group modules' print previews live as long as their group.
class UserModulePreviews : public QLMUserPrintPreviewMaker {
public:
    CPPrintPreview* MakePrintPreview(QLMUserModule& module, CPPrintable* printable, const CPPrintFormat& format,
                                     ConstStringPtr title) override
    {
        if (!gApplication)
            return nullptr;
        return new QLMPrintPreview(*gApplication, &module, &module.GetGroup(), printable, format, title, nullptr);
    }
};
// The register's, a detail list's and a record list's previews go with the list whose rows they print.
template <class Maker, class List>
class ListPreviews : public Maker {
public:
    CPPrintPreview* MakePrintPreview(List& list, CPPrintable* printable, const CPPrintFormat& format,
                                     ConstStringPtr title) override
    {
        if (!gApplication)
            return nullptr;
        return new QLMPrintPreview(*gApplication, &list, &list, printable, format, title, nullptr);
    }
};
using CompteListPreviews = ListPreviews<QLMCompteListPreviewMaker, QLMCompteList>;
using DetailPreviews = ListPreviews<QLMDetailPreviewMaker, QLMDetail>;
using DataViewerPreviews = ListPreviews<QLMDataViewerPreviewMaker, QLMDataViewer>;
// The other account modules' (the reconciliation, the treasury, the statements, the analyses) go with the module.
using CompteModulePreviews = ListPreviews<QLMCompteModulePreviewMaker, QLMCompteModule>;
} // namespace

int main(int argc, char** argv)
{
    // Before Qt's menus, accessibility bridge or web engine reach for the session's bus: a session
    // without one gets none, rather than a bus autolaunched on the display that outlives the program.
    CPKeepToGivenSessionBus();
    const std::string help = FindHelpFolder();
    // The desktop finds the program's menu entry and icon for its windows by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quillmont.quillmont"));
    const QLMMenuDefinitions definitions;
    const QLMCocoaDialogs dialogs;
    CPQtFilePanels panels;
    // Masks are stored, read and matched by the real selection masks.
    QLMSelectionMaskCriteria criteria;
    QLMSelectionMaskMatcher matcher;
    QLMSetSelectionCriteria(&criteria);
    QLMSetSelectionMatcher(&matcher);
    // The label criterion's "Dico" inserts a variable or a dictionary word, as the entry dialogs do.
    QLMSetSelVariablesButtonMaker([](CPDialog& dialog, int16_t index, int16_t target, CPVariablesProvider& variables,
                                     CPResourceSet* dico, StringPtr buffer,
                                     int32_t* position) -> std::unique_ptr<CPDialogControlItem> {
        return std::make_unique<QLMVariablesButtonItem>(dialog, index, target, variables, dico, buffer, position);
    });
    StockExchangeQuotes quotes;
    QLMSetStockExchangeAccess(&quotes);
    // The program's messages go to the screen for its whole life.
    CocoaAlertPresenter alerts;
    // The detail lists an account opens, in windows of their own.
    QLMDetailWindows detailWindows;
    QLMSetCompteDetailWindows(&detailWindows);
    // Those the treasury curve and the securities portfolio open.
    QLMModuleDetailWindows moduleDetails;
    QLMSetCompteDetailOpener(&moduleDetails);
    ModuleWindows moduleWindows;
    QLMSetModuleWindowMaker(&moduleWindows);
    // The group's searches and the group tables' cell details.
    QLMUserDetailWindows userDetails;
    QLMSetUserDetails(&userDetails);
    // The previews render their pages as PDF through Qt: without the service every preview stays blank.
    CPQtSharedPDFService();
    UserModulePreviews userPreviews;
    QLMUserPrintPreviewMaker::Install(&userPreviews);
    CompteListPreviews compteListPreviews;
    QLMCompteListPreviewMaker::Install(&compteListPreviews);
    DetailPreviews detailPreviews;
    QLMDetailPreviewMaker::Install(&detailPreviews);
    DataViewerPreviews dataViewerPreviews;
    QLMDataViewerPreviewMaker::Install(&dataViewerPreviews);
    CompteModulePreviews compteModulePreviews;
    QLMCompteModulePreviewMaker::Install(&compteModulePreviews);
    // The group's balances command opens them in a window of their own.
    QLMUserSoldesWindows soldesWindows;
    QLMSetUserSoldesHost(&soldesWindows);
    // The group's balances by category opened through the group's objects, each in a window of its own.
    QLMUserBilanWindows bilanWindows;
    QLMSetUserBilanHost(&bilanWindows);
    // And the budget, when the main window does not show it already.
    QLMUserBudgetWindows budgetWindows;
    QLMSetUserBudgetHost(&budgetWindows);
    // Another account's file imported into a register is read by the file class's reader.
    QLMSetCompteReaderOpener(
        [](const CPFileSpec& spec) -> std::unique_ptr<QLMCompteReader> { return std::make_unique<QLM3CompteReader>(spec); });
    // A bank statement chosen in the register's "Importer…" is read as the reconciliation reads it.
    QLMStatementFileReading statementReading;
    QLMSetCompteStatementReading(&statementReading);
    // "Export comptable…" of the register's "Liste" and of the group's "Extras".
    QLMInstallExportComptableAssistants();
    QLMSetUserRecordDetailMaker(&QLMNewBusinessRecordDetailFilter);
    // Another bookkeeping program's text export, chosen in the accounts list's "Importer…".
    QLMInstallABCExportImport();
    // The journals, the general ledger and the trial balance the groups make from stored parameters.
    QLMUserComptaReportMaker comptaReports;
    for (QLMUserReportKind kind : {QLMUserReportKind::kJournaux, QLMUserReportKind::kGrandLivre, QLMUserReportKind::kBalance})
        QLMSetUserReportMaker(kind, &comptaReports);
    // The accounts' entry dialogs, the record editors of the accounts' and the
    // groups' sets and the accounts' assistants.
    EntryDialogs entryDialogs;
    // The column dialogs of text exchanges, and the timers on Qt's.
    CPImExDialogPresenter columnDialogs;
    CPSetImExColumnPresenter(&columnDialogs);
    CPInstallQtTimers();
    // Messages go out over SMTP with the outgoing-mail settings, read again for each one.
    CPSMTPMailSender mailSender(QLMMailSettings::ReadAccount);
    CPSetMailSender(&mailSender);
    // The payment notices open the compose dialog.
    QLMLinksMailServices mailServices;
    QLMSetMailServices(&mailServices);
    // The group's "Envoyer les soldes" opens its assistant.
    QLMSetUserSendSoldesOpener(QLMRunUserSendSoldesAssistant);
    // The accounts list's "Récupérer les factures NELVO" files the orders without the sales-document list.
    QLMSetUserShopOrdersImporter([](QLMUserPreferences& group) { QLMImportGroupShopOrders(group, nullptr); });
    // The groups keep their workstations in step through the synchroniser of the shared folders.
    QLMProUserFolderSynchronizerMaker synchronizers;
    QLMSetUserSynchronizerMaker(&synchronizers);
    // The address-book servers of the external links answer over SOAP; the
    // third parties' events go to them. Operation and namespace are settings.
    CPSOAPHttpTransport soapTransport;
    CPSetSOAPTransport(&soapTransport);
    {
        CPPreferences settings;
        Str255 operation = {0}, nameSpace = {0};
        settings.GetString("QLMSOAPAddressBook:Operation", nullptr, operation);
        settings.GetString("QLMSOAPAddressBook:Namespace", nullptr, nameSpace);
        CPSOAPAddressBook::SetServiceNames(CPPStringView(operation), CPPStringView(nameSpace));
    }
    // A line of the group's VAT rates lists its operations; the group makes its VAT justification.
    QLMUserTauxTVAListe::SetFilterMaker(QLMNewUserTauxTVADetail);
    QLMUserAffairesListe::SetFilterMaker(
        [](QLMUserPreferences& group, ResID affaire) -> CPCellViewer* { return QLMNewUserAffaireDetail(group, affaire); });
    QLMUserListeTiers::SetFilterMaker(
        [](QLMUserPreferences& group, ResID tiers) -> CPCellViewer* { return QLMNewUserTiersDetail(group, tiers); });
    QLMTVAReportMaker tvaReports;
    QLMSetUserReportMaker(QLMUserReportKind::kTVA, &tvaReports);
    QLMHonorairesReportMaker feesReports;
    QLMSetUserReportMaker(QLMUserReportKind::kHonoraires, &feesReports);
    QLMCategoriesReportMaker categoriesReports;
    QLMSetUserReportMaker(QLMUserReportKind::kCategories, &categoriesReports);
    QLMTiersReportMaker tiersReports;
    QLMSetUserReportMaker(QLMUserReportKind::kTiers, &tiersReports);
    // The accounting file the group prints, from its assistant of "Extras".
    QLMDossierComptableMaker dossierReports;
    QLMSetUserReportMaker(QLMUserReportKind::kDossierComptable, &dossierReports);
    QLMInstallDossierComptableAssistant();
    QLMAppUserLinks::SetHistoryWriter(QLMAddAddressBookHistoryEvent);
    // The third party's dialog exchanges it with the directories' address books.
    QLMAddressBookExchange addressBooks;
    QLMSetTiersAddressBook(&addressBooks);
    // The group's calendar is the desktop's own (its task list and calendar
    // named after the group) or, where none answers, a calendar file beside the group file.
    QLMAppUserLinks::SetCalendarOpener(QLMOpenGroupCalendar);
    // The schedule's events go into the same calendar, marked as the program's.
    QLMAppUserLinks::SetEventCalendarMaker(QLMMakeEventCalendar);
    // The account and group assistants of the menus; made with the container they create accounts through.
    std::unique_ptr<QLMGroupAssistants> compteAssistants;
    MainController controller([help, &compteAssistants, &entryDialogs] {
        // The about page shows it.
        QCoreApplication::setApplicationVersion(QStringLiteral(QLM_VERSION));
        // The previews render their pages on Qt's PDF writer, on the printer's page format; the
        // document maker writes its PDF files (a page script made into a sales document) there too.
        CPQtSharedPrintInfo();
        CPQtSharedPDFService();
        CPFileSpec appFolder;
        if (!help.empty())
            CPUTF8PathToFileSpec(std::filesystem::path(help).parent_path().string(), appFolder);
        auto container = std::make_unique<QLM6Container>(appFolder, help);
        // The displays built so far, behind the program's own.
        QLMMainWindowCompteListDisplay::Register(container->GetDisplayMakers());
        QLMMainWindowCompteNotesDisplay::Register(container->GetDisplayMakers());
        QLMMainWindowCompteTresoDisplay::Register(container->GetDisplayMakers());
        QLMMainWindowComptePortefeuilleDisplay::Register(container->GetDisplayMakers());
        // The internet reconciliation.
        QLMMainWindowCompteInternetDisplay::Register(container->GetDisplayMakers());
        // The analysis tables.
        QLMRegisterCompteAnalyseDisplays(container->GetDisplayMakers());
        // The account's settings lists.
        QLMRegisterCompteSettingsDisplays(container->GetDisplayMakers());
        // Every display of the group.
        QLMRegisterGroupeDisplays(container->GetDisplayMakers());
        // The currency rate update's script is reached through the application.
        static QLMDevisesScriptAccess devisesScript;
        QLMSetDevisesScriptRunner(&devisesScript);
        // An account's preferences.
        QLMMainWindowComptePrefsDisplay::Register(container->GetDisplayMakers());
        // An account's detail search.
        QLMMainWindowCompteDetailDisplay::Register(container->GetDisplayMakers());
        // The bank's web site of an account.
        QLMMainWindowCompteWebDisplay::Register(container->GetDisplayMakers());
        // The statements of an account.
        QLMMainWindowCompteRelevesDisplay::Register(container->GetDisplayMakers());
        compteAssistants = std::make_unique<QLMGroupAssistants>(*container);
        container->SetAssistants(compteAssistants.get());
        container->SetUserRecordDialogs(&entryDialogs);
        auto connection = std::make_unique<QLMThreadedConnection>();
        QLMThreadedConnection* replies = connection.get();
        container->SetServerAccess(QLM_SERVICE_URL, QLM_VERSION, std::move(connection));
        container->SetWebLinkHosts({QLM_PRODUCT_HOST, QLM_PUBLISHER_HOST, QLM_STORE_HOST_PREFIX});
        // The service's replies are handled on the main thread, between events.
        auto* timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, [replies, life = replies->GetLife()] {
            if (gApplication && !life.expired())
                replies->DeliverReplies();
        });
        timer->start(200);
        return container;
    });
    CPQtWebPeerFactory::PrepareApplication();
    return CPRunApplication(argc, argv, controller, [] { return std::make_unique<CPQtWebPeerFactory>(); });
}
