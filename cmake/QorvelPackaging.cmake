# Installation and the two Debian packages (CPack DEB):
#   qorvel-naming     the program, the command-line tool, the desktop entry,
#                     the icons and the AppStream entry for software centres
#   qorvel-publisher  the publisher's server and site builder with the site's
#                     sources, a systemd unit and the nginx configuration as an
#                     example
# Build them with `cpack --config build/CPackConfig.cmake` (or the `package`
# target) and install with `apt install ./qorvel-naming_*.deb`.
include(GNUInstallDirs)

# The AppStream entry's addresses. The home page is the publisher's own site
# (qorvel-publisher behind nginx, deploy/); the site it builds serves the
# pictures of docs/ under screenshots/, so the screenshots' addresses follow
# the home page. A deployment under another name sets QORVEL_HOMEPAGE (with
# its closing slash).
set(QORVEL_HOMEPAGE "https://qorvel.io/" CACHE STRING "The publisher's site (https, ending in /), the program's home page")
set(QORVEL_SCREENSHOT_BASE "${QORVEL_HOMEPAGE}screenshots")
set(QORVEL_METAINFO ${CMAKE_BINARY_DIR}/io.qorvel.naming.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/io.qorvel.naming.metainfo.xml.in ${QORVEL_METAINFO} @ONLY)

if(QORVEL_BUILD_GUI)
  install(TARGETS qorvel-naming RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT naming)
  install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/qorvel-naming.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT naming)
  install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/qorvel-naming.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT naming)
  foreach(size IN ITEMS 48 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/icons/${size}/qorvel-naming.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT naming)
  endforeach()
  install(FILES ${QORVEL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT naming)
endif()
install(TARGETS qorvel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT naming)

install(TARGETS qorvel-publisher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT publisher)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/site ${CMAKE_SOURCE_DIR}/data/reference ${CMAKE_SOURCE_DIR}/data/pools
        DESTINATION ${CMAKE_INSTALL_DATADIR}/qorvel-publisher/sources COMPONENT publisher)
# Beside the sources, where the site builder finds the screenshots it serves.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/qorvel-publisher/docs
        COMPONENT publisher FILES_MATCHING PATTERN "*.png")
install(FILES ${CMAKE_SOURCE_DIR}/deploy/systemd/qorvel-publisher.service
        DESTINATION lib/systemd/system COMPONENT publisher)
install(FILES ${CMAKE_SOURCE_DIR}/deploy/nginx/qorvel-publisher.conf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qorvel-publisher/examples COMPONENT publisher)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorvel)
set(CPACK_PACKAGE_VENDOR Qorvel)
set(CPACK_PACKAGE_CONTACT "Qorvel <packages@qorvel.io>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL naming publisher)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_NAMING_PACKAGE_NAME qorvel-naming)
set(CPACK_DEBIAN_NAMING_PACKAGE_DEPENDS "fonts-noto-cjk, qt6-translations-l10n")
set(CPACK_DEBIAN_NAMING_PACKAGE_RECOMMENDS "fonts-noto-color-emoji")
set(CPACK_COMPONENT_NAMING_DESCRIPTION
    "choose and judge a Chinese given name for a baby\n"
    "Qorvel取名 proposes given names for a surname, sex and birth date, filtered by\n"
    "strokes, five-element phases, pinyin or a fixed character, scores each by the\n"
    "five grids and the 81 numbers and explains the score. It also names from\n"
    "classical poems and keeps a lunar calendar and birth chart. Works offline.")

set(CPACK_DEBIAN_PUBLISHER_PACKAGE_NAME qorvel-publisher)
set(CPACK_DEBIAN_PUBLISHER_PACKAGE_SECTION web)
set(CPACK_COMPONENT_PUBLISHER_DESCRIPTION
    "reference pages and name pools for Qorvel取名\n"
    "The publisher's web server and site builder: the configuration document,\n"
    "the news, knowledge and tutorial pages, the dream lookup and the name-pool\n"
    "file that the program reads. Comes with a systemd unit and an example nginx\n"
    "configuration.")

include(CPack)
