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
foreach(source IN ITEMS man/driftdet.1 man/dirmend.1 man/scantree.1 man/driftdet-snapshot.8
                       packaging/changelog)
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
install(FILES ${compressed}/driftdet-snapshot.8.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${compressed}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The daily snapshot: the script, shell completion for the three programs, and what the system
# runs it with. The units, the cron job, the settings and the state directory belong where the
# system looks for them: under the prefix /usr (the package) in /lib, /etc and /var; under any
# other prefix (/usr/local, ~/.local, a scratch directory) inside the prefix itself, so that an
# install there never writes into the system's /etc.
configure_file(${PROJECT_SOURCE_DIR}/apps/driftdet-snapshot.in
               ${CMAKE_BINARY_DIR}/driftdet-snapshot @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/driftdet-snapshot DESTINATION ${CMAKE_INSTALL_SBINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/bash-completion/driftdet
              ${CMAKE_CURRENT_LIST_DIR}/bash-completion/scantree
              ${CMAKE_CURRENT_LIST_DIR}/bash-completion/dirmend
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(CODE "set(driftdet_packaging \"${CMAKE_CURRENT_LIST_DIR}\")")
install(CODE [[
  set(system "${CMAKE_INSTALL_PREFIX}")
  if(system STREQUAL "/usr")
    set(system "")
  endif()
  file(INSTALL "${driftdet_packaging}/driftdet-snapshot.service"
               "${driftdet_packaging}/driftdet-snapshot.timer"
       DESTINATION "${system}/lib/systemd/system")
  file(INSTALL "${driftdet_packaging}/driftdet.cron.daily" DESTINATION "${system}/etc/cron.daily"
       RENAME driftdet
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                        WORLD_READ WORLD_EXECUTE)
  file(INSTALL "${driftdet_packaging}/driftdet.default" DESTINATION "${system}/etc/default"
       RENAME driftdet)
  # The snapshots name every file of the trees they hold: for root alone.
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${system}/var/lib/driftdet")
  file(CHMOD "$ENV{DESTDIR}${system}/var/lib/driftdet"
       DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
]])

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
    "driftdet-snapshot, run every day by a systemd timer (or cron), keeps snapshots\n"
    "of the trees named in /etc/default/driftdet and mails what drifted.\n"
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
# The package installs with the prefix /usr itself (not a staging directory named as the
# prefix), so that the files of /etc, /lib and /var above land there.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
# The maintainer scripts enable the daily timer as Debian packages do; the settings and the
# cron job are configuration files that an upgrade keeps as the administrator left them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst
    ${CMAKE_CURRENT_LIST_DIR}/debian/prerm ${CMAKE_CURRENT_LIST_DIR}/debian/postrm
    ${CMAKE_CURRENT_LIST_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# driftdet-snapshot mails the drift through mail(1).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bsd-mailx | mailx")
include(CPack)
