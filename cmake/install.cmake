# Installation (cmake --install), the Debian package (cpack -G DEB) and the
# package's test. Included at the end of CMakeLists.txt.
include(GNUInstallDirs)

# Installed programs carry names that say they belong to Kalmo: the tool in
# tools/piezo_emulator is kalmo-piezo-emulator, tools/kalmo_sim kalmo-sim and
# tools/kalmo-x stays kalmo-x. The build tree gets the same names, and the
# folder's name as a link beside them for the scripts and tests that use it.
set(KALMO_INSTALLIERTE_WERKZEUGE)
foreach(dir ${KALMO_TOOL_DIRS})
  get_filename_component(werkzeug ${dir} NAME)
  if(NOT TARGET ${werkzeug})
    continue()
  endif()
  string(REGEX REPLACE "^kalmo[-_]" "" kurz ${werkzeug})
  string(REPLACE "_" "-" kurz ${kurz})
  set(name kalmo-${kurz})
  if(NOT name STREQUAL werkzeug)
    set_target_properties(${werkzeug} PROPERTIES OUTPUT_NAME ${name})
    add_custom_command(TARGET ${werkzeug} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink ${name} $<TARGET_FILE_DIR:${werkzeug}>/${werkzeug}
      VERBATIM)
  endif()
  list(APPEND KALMO_INSTALLIERTE_WERKZEUGE ${werkzeug})
endforeach()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Installing (and packaging) takes what the build made; it never compiles.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(KALMO_PAKET ${CMAKE_SOURCE_DIR}/packaging)
set(KALMO_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kalmo)
set(KALMO_PAKET_BETREUER "Kalmo-Entwicklung <kalmo@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

install(TARGETS kalmo ${KALMO_INSTALLIERTE_WERKZEUGE} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${KALMO_PAKET}/kalmo-demo DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kalmo/demo)
install(FILES ${KALMO_PAKET}/Kalmo.ini DESTINATION ${KALMO_DOC_DIR}/examples)
install(FILES ${KALMO_PAKET}/copyright DESTINATION ${KALMO_DOC_DIR})
install(FILES ${KALMO_PAKET}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kalmo)

# Manual pages (every packaging/NAME.1) and the changelog go in compressed, without a time stamp in the
# gzip header (the same sources give the same package).
set(KALMO_GZ_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${KALMO_PAKET}/changelog.in ${KALMO_GZ_DIR}/changelog @ONLY)
file(GLOB KALMO_MANUAL_PAGES CONFIGURE_DEPENDS ${KALMO_PAKET}/*.1)
set(KALMO_GZ_DATEIEN)
foreach(quelle ${KALMO_MANUAL_PAGES} ${KALMO_GZ_DIR}/changelog)
  get_filename_component(name ${quelle} NAME)
  set(gz ${KALMO_GZ_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${quelle} ${gz}
    DEPENDS ${quelle} VERBATIM)
  list(APPEND KALMO_GZ_DATEIEN ${gz})
endforeach()
add_custom_target(kalmo_packaging_files ALL DEPENDS ${KALMO_GZ_DATEIEN})
list(FILTER KALMO_GZ_DATEIEN INCLUDE REGEX "\\.1\\.gz$")
install(FILES ${KALMO_GZ_DATEIEN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KALMO_GZ_DIR}/changelog.gz DESTINATION ${KALMO_DOC_DIR})

# The service unit names the installed program by its full path, which is
# known only when the install runs (cpack installs under /usr, a plain
# cmake --install under the configured prefix).
install(CODE "
  set(KALMO_PROGRAMM \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kalmo\")
  set(ziel \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/system/kalmo@.service\")
  message(STATUS \"Installing: \${ziel}\")
  configure_file(\"${KALMO_PAKET}/kalmo@.service.in\" \"\${ziel}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${ziel}\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalmo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KALMO_PAKET_BETREUER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are those of the shared libraries the programs link; the
# built-in glyphs are compiled in, so no font package is needed to run.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "process monitoring and visualisation for up to 128 channels")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kalmo acquires up to 128 channels in a fixed cycle from a simulation, a
Piezograph chart recorder or a data-acquisition module on a serial port, a
values file or an external program, evaluates them against their limits and
draws them on PCX process pictures, in a window, in a terminal or with no
display. It runs the files of an existing installation unchanged.
.
The package holds the program, its tools (kalmo-sim, kalmo-piezo-emulator,
kalmo-demo-plant and others), a demo installation started by kalmo-demo, and
a systemd unit kalmo@.service that runs a station without a display.")
include(CPack)

# Builds the package from this build tree, unpacks it and runs it.
add_test(NAME Package.DebianPackageRunsFromAnUnpackedTree
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/package-test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                 ${CMAKE_CPACK_COMMAND})
set_tests_properties(Package.DebianPackageRunsFromAnUnpackedTree PROPERTIES TIMEOUT 300)
# The version header names the commit, or "unbekannt" for sources without git.
add_test(NAME Package.VersionHeaderNamesTheCommitOrUnbekannt
         COMMAND ${CMAKE_SOURCE_DIR}/scripts/version-header-test.sh ${CMAKE_SOURCE_DIR}
                 ${PROJECT_VERSION})
