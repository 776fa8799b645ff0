# Installing and packaging: `cmake --install` lays out bin/ and share/brindle/
# as the build tree does, so the installed program finds its resources and
# tools without configuration. CPack turns that tree into a Debian package.

if(APPLE)
  # Brindle.app: the document types it opens are declared in its Info.plist.
  set(BRINDLE_SNAPSHOT_TYPE "${BRINDLE_IDENTIFIER_PREFIX}snapshot")
  configure_file(${CMAKE_SOURCE_DIR}/cmake/macos/Info.plist.in
                 ${CMAKE_BINARY_DIR}/macos/Info.plist.in @ONLY)
  set_target_properties(brindle PROPERTIES
    MACOSX_BUNDLE ON
    OUTPUT_NAME Brindle
    MACOSX_BUNDLE_INFO_PLIST ${CMAKE_BINARY_DIR}/macos/Info.plist.in
    MACOSX_BUNDLE_BUNDLE_NAME Brindle
    MACOSX_BUNDLE_GUI_IDENTIFIER "${BRINDLE_IDENTIFIER_PREFIX}builder"
    MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION}
    MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION})
endif()

set(CPACK_PACKAGE_NAME brindle)
set(CPACK_PACKAGE_VENDOR "Brindle developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turns Apple IIGS disk images into double-clickable player applications")
set(CPACK_PACKAGE_CONTACT "Brindle developers <brindle@localhost>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The core library and the modules are the package's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${BRINDLE_PLUGIN_BUILD_DIR})
# Pictures in formats beyond Qt's own (WebP, TIFF...) come from the plugins;
# Qt's own words in the file panels, in German or French, from its translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Brindle builds standalone player applications (macOS .app bundles) from\nApple IIGS disk images, with a manifest, the disks, an optional startup\nsnapshot, an icon and an ad-hoc code signature.")
set(CPACK_STRIP_FILES ON)
include(CPack)
