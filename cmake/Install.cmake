# What `cmake --install` puts in place and how CPack packs it as a Debian package.
# Layout under the prefix: bin/brimwald, share/brimwald/ (the game data, found by the program at run time
# as <bin>/../share/brimwald), the desktop entry and the icon.
include(GNUInstallDirs)

install(TARGETS brimwald RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brimwald)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/brimwald.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon is the fire sprite drawn by tools/ui/make_sprites.py.
install(FILES ${PROJECT_SOURCE_DIR}/data/ui/icon_fire.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps RENAME brimwald.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimwald)
set(CPACK_PACKAGE_VENDOR "Brimwald developers")
set(CPACK_PACKAGE_CONTACT "Brimwald developers <brimwald@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Single-player dragon game: story levels, tower defence, races")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links are found by dpkg-shlibdeps; the font the window draws text with is not.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
