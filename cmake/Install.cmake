# `cmake --install`: the executable in bin/, its Resources in share/ovlin/Resources (where the
# resource locator looks beside bin/), and the desktop entry and icon that list Ovlin among the
# desktop's applications. No MIME type is registered: a ".ovlin" package is a folder, opened
# through Ovlin's Open dialog, Open Recent or the command line.

# The application icon also marks the windows: it is found in the resources at run time.
configure_file(${CMAKE_SOURCE_DIR}/Packaging/ovlin.svg ${OVLIN_RESOURCES_DIR}/ovlin.svg COPYONLY)

include(GNUInstallDirs)
# The framework library goes beside the executable's lib/, which the executable finds relative to
# itself wherever the tree is installed.
set_target_properties(ovlin PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS ovlin OvlinKit
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${OVLIN_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ovlin/Resources)
install(FILES ${CMAKE_SOURCE_DIR}/Packaging/ovlin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/Packaging/ovlin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
