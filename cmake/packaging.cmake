# Manual pages and the Debian package of the three programs.
install(FILES ${PROJECT_SOURCE_DIR}/man/driftdet.1 ${PROJECT_SOURCE_DIR}/man/dirmend.1
              ${PROJECT_SOURCE_DIR}/man/scantree.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME driftdet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Find what changed on a disk between two directory listings (DRIFTDET, DIRMEND, SCANTREE)")
set(CPACK_PACKAGE_CONTACT "DRIFTDET developers <maintainers@driftdet.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libncursesw6, libtinfo6, libssl3")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
