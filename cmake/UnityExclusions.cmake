# Source files compiled on their own, outside the unity batches (see
# QlmBuildSpeed.cmake). Each list says why; a new file that cannot share a batch
# goes in the list of its kind. The lists are checked by building with
# -DQLM_UNITY_BATCH_SIZE=0 (a whole target in one batch), which shows every clash.

# Their file-local names (anonymous-namespace or static helpers and constants,
# macros) are also those of other files of the same target.
qlm_no_unity(
  records/QLMOpAutoDataStructure.cpp
  records/QLMOpDataStructure.cpp
  records/QLMReferenceDataStructures.cpp
  records/QLMSelectionDataStructure.cpp
  records/QLMTiersDataStructure.cpp
  records/QLMUserFacturesPrefs.cpp
  records/UserCompte.cpp
  records/UserTiers.cpp
  documents/MacResourceStorage.cpp
  editors/QLM3CompteImportAssistant.cpp
  editors/QLMNewCompteAssistant.cpp
  editors/QLMRudavaRetupAssistant.cpp
  editors/QLMScheduleItems.cpp
  documents/QLM3CompteCopyMaker.cpp
  documents/QLM3CompteReader.cpp
  documents/QLM3SlotWalker.cpp
  group/QLM3UserPreferences.cpp
  group/QLM3UserPrefsCopyMaker.cpp
  group/QLMUserPreferencesSets.cpp
  group/QLMUserPreferencesSynchro.cpp
  group/QLMUserPreferencesXMD.cpp
  analyses/QLMCompteAffectations.cpp
  analyses/QLMCompteAnalyse.cpp
  analyses/QLMCompteBilan.cpp
  analyses/QLMCompteBilanCroise.cpp
  analyses/QLMCompteResourceListe.cpp
  analyses/QLMCompteDetailFilter.cpp
  analyses/QLMDetail.cpp
  analyses/QLMDetailLine.cpp
  analyses/QLMDetailListHeader.cpp
  analyses/QLMSubDetailFilter.cpp
  analyses/QLMDetailFilter.cpp
  account/QLMCompteAutomatics.cpp
  account/QLMCompteCopyMaker.cpp
  account/QLMCompteDates.cpp
  account/QLMCompteOperations.cpp
  account/QLMCompteReader.cpp
  account/QLMCompteTransfers.cpp
  account/QLMCompteXMDForm.cpp
  editors/QLMNewCompteAssistant.cpp
  editors/QLMRudavaRetupAssistant.cpp
  ui/CPAssistantFormItem.cpp
  ui/CPDocMakerTable.cpp
  ui/CPFieldRules.cpp
  ui/CPFormViewItemsArranger.cpp
  ui/CPFormViewTextField.cpp
  ui/CPGraphView.cpp
  ui/CPGraphicEnv.cpp
  ui/CPMenuBar.cpp
  ui/CPMenuDefinition.cpp
  ui/CPPrintableWindowOwner.cpp
  ui/CPSOAPAddressBook.cpp
  ui/CPWebView.cpp
  ui/platform/CocoaWindowController.cpp
  app/QLMContainerStarter.cpp
  app/QLMGlobalPreferences.cpp
  app/QLMMainWindow.cpp
  app/QLMMainWindowFactory.cpp
  app/QLMPrefsButtonsView.cpp
  app/QLMSmallNoteTextView.cpp
  account/QLMQIFReader.cpp
  statements/import/QLMCompteTelBase.cpp
  statements/import/QLMStatementConverter.cpp
  statements/import/QLMStatementImport.cpp
  statements/readers/QLMCFONB120Reader.cpp
  statements/readers/QLMCSVTitleReaders.cpp
  statements/readers/QLMOFXReader.cpp
  statements/readers/QLMStatementReader.cpp
  statements/reconcile/QLMStatementMatching.cpp
  tests/statements/QLMCompteTelListTest.cpp
  tests/statements/QLMStatementImportTest.cpp
  tests/statements/QLMStatementReadersTest.cpp
  tests/statements/QLMStatementMatchingTest.cpp
  tests/statements/QLMStatementsFuzzTest.cpp
  tests/statements/QLMStatementLayoutFilesTest.cpp
  tests/account/QLMCompteOpenEventsTest.cpp
  tests/account/QLMCompteTransfersTest.cpp
  tests/account/QLMCompteXMDTest.cpp
  tests/ui/CPPrintPreviewTest.cpp
  tests/ui/CPFormViewTextListDrawTest.cpp
  tests/app/QLMContainerTest.cpp
  tests/app/QLMStdListSetUpMenuTest.cpp
  tests/app/QLMNoteTestFactory.cpp
  tests/ui/platform/CPQtDialogTest.cpp
  tests/ui/platform/CPQtFormsTest.cpp
  tests/ui/platform/CPQtMenusTest.cpp
  tests/ui/platform/CPQtPeersTest.cpp
  tests/ui/platform/CPQtListTitlesTest.cpp
  tests/ui/platform/CPQtPopUpTest.cpp
)

# The tables' tests: fixtures file-local, not yet built in a batch.
qlm_no_unity(
  tests/ui/CPTableModelTest.cpp
  tests/ui/platform/CPQtTableViewTest.cpp
  tests/app/QLMTableViewTest.cpp
)

# It calls the script runner that only the tests define: in a batch, every
# program that links another file of the batch would need the runner too.
qlm_no_unity(ui/CPDocMaker.cpp)

# The web client's files and tests keep file-local helpers of common names.
qlm_no_unity(
  platform/CPHttpTransfer.cpp
  tests/platform/CPReachabilityTest.cpp
  tests/ui/platform/CocoaTCPServerTest.cpp
)

# The stored selections, the selection masks and the detail filters: file-local
# readers and test fixtures whose names other files of their targets share.
qlm_no_unity(
  account/selection/QLMSelCriteria.cpp
  account/selection/QLMSelectionMaskEngine.cpp
  tests/account/QLMSelectionMaskTest.cpp
  tests/account/QLMSelectionMaskTotalsTest.cpp
  tests/account/QLMSelectionMaskFieldsTest.cpp
)

# The script runner and its web commands: file-local helpers and test fixtures.
qlm_no_unity(
  ui/CPSimpleScriptReader.cpp
  ui/CPSimpleScriptRunner.cpp
  tests/ui/CPSimpleScriptRunnerTest.cpp
  tests/ui/CPSimpleScriptFuzzTest.cpp
)
# The data viewer, its providers and the resource set pane: file-local helpers
# and test fixtures whose names other files of their targets share.
qlm_no_unity(
  ui/dataviewer/CPDataViewer.cpp
  ui/dataviewer/CPDataViewerListView.cpp
  ui/dataviewer/CPDataViewerStructureProvider.cpp
  ui/dataviewer/CPDataViewerResourceProvider.cpp
  ui/appviews/CPResourceSetPane.cpp
  tests/ui/CPDataViewerTest.cpp
  tests/ui/CPDataViewerViewsTest.cpp
  tests/ui/CPDataViewerProvidersTest.cpp
  tests/ui/CPResourceSetPaneTest.cpp
)
# The account's register: file-local helpers of its parts and test fixtures.
qlm_no_unity(
  account/QLMModule.cpp
  account/list/QLMCompteList.cpp
  account/list/QLMCompteListRows.cpp
  account/list/QLMCompteListGroups.cpp
  account/list/QLMCompteListSearch.cpp
  account/list/QLMCompteListHeader.cpp
  account/list/QLMCompteListCommands.cpp
  account/list/QLMCompteListEntryActions.cpp
  account/list/QLMCompteListFactory.cpp
  account/list/QLMCompteListViewClicks.cpp
  tests/account/QLMCompteListCommandsTest.cpp
  tests/account/QLMCompteListEntryActionsTest.cpp
  tests/account/QLMCompteListRowsTest.cpp
  tests/account/QLMCompteListActionTest.cpp
  tests/account/QLMCompteListGroupsTest.cpp
  tests/account/QLMCompteListSearchTest.cpp
  tests/account/QLMCompteListHeaderTest.cpp
  tests/account/QLMCompteModuleTest.cpp
)
# The entry dialogs' tests: test fixtures in an anonymous namespace.
qlm_no_unity(
  tests/editors/QLMCompteOperationDialogTest.cpp
  tests/editors/QLMEntryItemsTest.cpp
  tests/editors/QLMLibelleCompletionTest.cpp
  tests/editors/QLMSousOperationDialogTest.cpp
  tests/editors/QLMAppliquerDialogTest.cpp
  tests/editors/QLMListActionDialogsTest.cpp
  tests/editors/QLMTemplateDialogsTest.cpp
  tests/editors/QLMOpAutoDialogTest.cpp
  tests/editors/QLMPlacementEmpruntDialogTest.cpp
  tests/editors/QLMRuleDialogsTest.cpp
  tests/editors/QLMSimulationDialogTest.cpp
  tests/editors/QLMReglementDialogTest.cpp
  tests/editors/QLMTitreDialogTest.cpp
  tests/editors/QLMChequierDialogTest.cpp
  tests/editors/QLMOpenEventsDialogTest.cpp
  tests/editors/QLMNewCompteAssistantTest.cpp
  tests/editors/QLMRecordDialogsTest.cpp
  tests/editors/QLMAccountAssistantsTest.cpp
  tests/editors/QLM3CompteImportAssistantTest.cpp
  tests/smoke/QLMEntryDialogsOffscreenTest.cpp
)

# The register's views' tests keep file-local doubles of common names.
qlm_no_unity(
  tests/account/QLMCompteListViewTest.cpp
  tests/account/QLMCompteListStripsTest.cpp
  tests/account/QLMCompteListDisplayViewsTest.cpp
)

# The text buffer of the toolkit's text view has the name of the record text
# fields: the notes' text view is compiled away from the records.
qlm_no_unity(account/notes/QLMNotesView.cpp)

# The account displays' tests keep their probe displays and fixtures file-local.
qlm_no_unity(tests/mainwindow/QLMMainWindowCompteDisplayTest.cpp)
qlm_no_unity(tests/mainwindow/QLMMainWindowCompteListDisplayTest.cpp)

# The account displays keep their panes and toolbar items in file-local tables of common names.
qlm_no_unity(mainwindow/compte/QLMMainWindowCompteListDisplay.cpp)
qlm_no_unity(mainwindow/compte/QLMMainWindowCompteNotesDisplay.cpp)
qlm_no_unity(mainwindow/compte/QLMMainWindowCompteTresoDisplay.cpp)
qlm_no_unity(tests/mainwindow/QLMDisplayTestFactory.cpp)
# The register's actions: file-local helpers, and test fixtures in an anonymous namespace.
qlm_no_unity(
  account/list/QLMCompteListViewAction.cpp
  account/list/QLMCompteListApplyAction.cpp
  account/list/QLMCompteListCreateRecordAction.cpp
  tests/account/QLMCompteListViewActionTest.cpp
  tests/account/QLMCompteListApplyActionTest.cpp
  tests/account/QLMCompteListRecordActionsTest.cpp
)
# The internet reconciliation: file-local constants and helpers, test fixtures in an anonymous namespace.
qlm_no_unity(
  statements/reconcile/QLMCompteTel.cpp
  statements/reconcile/QLMCompteTelAction.cpp
  statements/reconcile/QLMInternetViews.cpp
  mainwindow/compte/QLMMainWindowCompteInternetDisplay.cpp
  tests/statements/QLMCompteTelTest.cpp
)
# The group's tree, displays and settings lists: file-local helpers and test fixtures.
qlm_no_unity(
  app/QLMMainWindowGroupeItem.cpp
  tests/app/QLMMainWindowGroupeItemTest.cpp
  tests/app/QLMWebLinksTest.cpp
  mainwindow/group/QLMMainWindowGroupeDisplay.cpp
  mainwindow/group/QLMUserSettingsListes.cpp
  mainwindow/group/QLMMainWindowGroupeSettingsDisplay.cpp
  tests/mainwindow/QLMMainWindowGroupeDisplayTest.cpp
  tests/mainwindow/QLMGroupeSettingsDisplayTest.cpp
)
# The register's settling, deposit, grouping and split actions: file-local
# helpers of common names, and test fixtures in an anonymous namespace.
qlm_no_unity(
  account/list/QLMCompteListAcompteAction.cpp
  account/list/QLMCompteListDeleteAction.cpp
  account/list/QLMCompteListGrouperAction.cpp
  account/list/QLMCompteListReglerAction.cpp
  account/list/QLMCompteListRemiserAction.cpp
  account/list/QLMCompteListVirementAction.cpp
  tests/account/QLMCompteListSettleActionsTest.cpp
  tests/account/QLMCompteListGroupActionsTest.cpp
)
# The register's imports, exports, printing, notes and enclosures: file-local
# helpers of common names, and test fixtures in an anonymous namespace.
qlm_no_unity(
  account/list/QLMCompteListImportActions.cpp
  account/list/QLMCompteListQIFImport.cpp
  account/list/QLMCompteListExchange.cpp
  account/list/QLMCompteListPrinting.cpp
  account/list/QLMCompteListNoteActions.cpp
  account/list/QLMListWithHeaderActions.cpp
  tests/account/QLMCompteListImportActionsTest.cpp
  tests/account/QLMCompteListQIFImportTest.cpp
  tests/account/QLMQIFReaderTest.cpp
  tests/account/QLMCompteListPrintingTest.cpp
  tests/account/QLMCompteListNoteActionsTest.cpp
  tests/account/QLMCompteListExportTest.cpp
)
# The payment files and notices: file-local helpers (Fit, Plain, Message), and test fixtures in an anonymous namespace.
qlm_no_unity(
  account/payments/QLMCFONBWriter.cpp
  account/payments/QLMSEPAWriter.cpp
  account/payments/QLMReglementEmails.cpp
  account/payments/QLMPaymentFiles.cpp
  account/list/QLMCompteListTeletransmissionAction.cpp
  tests/account/QLMPaymentFilesTest.cpp
  tests/account/QLMReglementEmailsTest.cpp
  tests/account/QLMCompteListTeletransmissionActionTest.cpp
)
# The record lists, column dialogs, timers and USB watcher: file-local helpers and test fixtures.
qlm_no_unity(
  account/QLMDataViewer.cpp
  ui/CPImExDialog.cpp
  ui/CPTimer.cpp
  platform/CPUSBManager.cpp
  tests/account/QLMDataViewerTest.cpp
  tests/documents/QLMCompteDataViewerFileTest.cpp
  tests/ui/CPImExDialogTest.cpp
  tests/ui/CPTimerTest.cpp
  tests/ui/platform/CPQtTimerTest.cpp
  tests/platform/CPUSBManagerTest.cpp
)
