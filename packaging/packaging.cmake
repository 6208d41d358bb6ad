# The manual pages, the package's documents, and the Debian package of the three programs.
find_program(GZIP_PROGRAM gzip REQUIRED)

# The changelog's latest entry is the version being built.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog latest_entry LIMIT_COUNT 1)
if(NOT latest_entry MATCHES "^driftdet \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with '${latest_entry}', not version "
                      "${PROJECT_VERSION}")
endif()

# Each file compressed as Debian installs it: gzip -9, with no name or time in the header, so
# the same text always gives the same bytes.
set(compressed_files)
foreach(source IN ITEMS man/driftdet.1 man/dirmend.1 man/scantree.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(copy ${CMAKE_BINARY_DIR}/compressed/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/${source} ${copy}
    COMMAND ${GZIP_PROGRAM} -9 -n -f ${copy}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND compressed_files ${copy}.gz)
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed_files})

set(compressed ${CMAKE_BINARY_DIR}/compressed)
install(FILES ${compressed}/driftdet.1.gz ${compressed}/dirmend.1.gz ${compressed}/scantree.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${compressed}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME driftdet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compare snapshots of a disk: new, missing and changed files")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "driftdet turns a directory listing (the text of DOS DIR/S, or what scantree\n"
    "writes from a Linux tree) into a compact reference file, and compares a newer\n"
    "snapshot with an older one: new and missing locations and files, and changed\n"
    "files with their size difference. It shows the results page by page in a\n"
    "full-screen colour text-mode program, or writes them as a report for scripts\n"
    "and cron.\n"
    "\n"
    "dirmend patches a DOS COMMAND.COM so that DIR/S also lists hidden and system\n"
    "sub-directories. The two DOS programs run in the terminal on a small virtual PC\n"
    "of their own.")
set(CPACK_PACKAGE_CONTACT "DRIFTDET developers <maintainers@driftdet.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies, with their versions, from what the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs go in stripped. (CPack's driftdet-dbgsym, in CMake 3.25, lists the files of its
# staging directory in its md5sums: a broken package. The debug information stays in the build.)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
