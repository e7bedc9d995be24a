# The program installed as a desktop program: bin/quillmont beside its data folder
# share/quillmont (help pages, starter files, example company, Qt's French
# texts), the desktop entry, the two document kinds, the icons and the AppStream
# file in their freedesktop places; `cpack -G DEB` makes the Debian package of it.
# The program finds its data from its own place, so the tree may go anywhere.
include(GNUInstallDirs)

set(QLM_DESKTOP_ID org.quillmont.quillmont)
# Installing and packaging take what the program needs, built beforehand
# (tools/package.sh builds those targets alone), not every tool and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(_linux ${CMAKE_SOURCE_DIR}/packaging/linux)

install(TARGETS quillmont RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${QLM_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmont)
# Qt's own dialogs in French, read from beside the program before Qt's folder.
get_target_property(_qmake Qt6::qmake IMPORTED_LOCATION)
execute_process(COMMAND ${_qmake} -query QT_INSTALL_TRANSLATIONS OUTPUT_VARIABLE _qt_translations
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(EXISTS ${_qt_translations}/qtbase_fr.qm)
  install(FILES ${_qt_translations}/qtbase_fr.qm DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmont/translations)
endif()

# The icons, drawn by their generator at every size the hicolor theme lists.
set(_icons_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(_icons_stamp ${CMAKE_BINARY_DIR}/generated/app-icons.stamp)
add_custom_command(OUTPUT ${_icons_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_icons_dir}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen-app-icons.py ${_icons_dir}
  COMMAND ${CMAKE_COMMAND} -E touch ${_icons_stamp}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen-app-icons.py ${CMAKE_SOURCE_DIR}/tools/gen-toolbar-icons.py
  COMMENT "Generating the desktop's icons"
  VERBATIM)
add_custom_target(qlm_app_icons ALL DEPENDS ${_icons_stamp})
install(DIRECTORY ${_icons_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The AppStream file: its release is this version; its screenshot lies on the
# product's site, and is left out while that site is not set.
string(TIMESTAMP QLM_RELEASE_DATE "%Y-%m-%d" UTC)
set(QLM_METAINFO_SCREENSHOTS "")
if(QLM_PRODUCT_HOST)
  string(CONCAT QLM_METAINFO_SCREENSHOTS
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>La fenêtre principale avec le groupe d'exemple</caption>\n"
    "      <image>https://${QLM_PRODUCT_HOST}/captures/fenetre-principale.png</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
set(QLM_METAINFO ${CMAKE_BINARY_DIR}/packaging/${QLM_DESKTOP_ID}.metainfo.xml)
configure_file(${_linux}/${QLM_DESKTOP_ID}.metainfo.xml.in ${QLM_METAINFO} @ONLY)

install(FILES ${_linux}/${QLM_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_linux}/${QLM_DESKTOP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${QLM_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Debian's copyright, and the changelog and manual page compressed as its policy wants.
set(_gzipped)
foreach(_pair IN ITEMS changelog:changelog.gz quillmont.1:quillmont.1.gz)
  string(REPLACE ":" ";" _pair ${_pair})
  list(GET _pair 0 _source)
  list(GET _pair 1 _target)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${_target}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${_linux}/${_source} ${CMAKE_BINARY_DIR}/packaging/${_target}
    DEPENDS ${_linux}/${_source}
    VERBATIM)
  list(APPEND _gzipped ${CMAKE_BINARY_DIR}/packaging/${_target})
endforeach()
add_custom_target(qlm_packaging_files ALL DEPENDS ${_gzipped})
install(FILES ${_linux}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmont)
install(FILES ${CMAKE_BINARY_DIR}/packaging/quillmont.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: its libraries' packages found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmont)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quillmont <paquets@quillmont.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal and small-business bookkeeping (French interface)")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmont keeps the books of a household, a self-employed person or a\n"
    "small business: accounts with dated operations and splits, categories,\n"
    "third parties, VAT, budgets, treasury, securities, bank statement import\n"
    "and reconciliation, payment files.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The desktop's calendars and contacts (Evolution Data Server): without it the
# program keeps its calendar file and vCard folder.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, evolution-data-server")
set(CPACK_STRIP_FILES ON)
# The desktop's caches (menus, document kinds, icons) learn of the files through
# dpkg's triggers of those packages; the package itself runs no scripts.
include(CPack)
