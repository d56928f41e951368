# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh does
# the whole run) lays out what `cmake --install` would under /usr and packs it
# as veltara_<version>_amd64.deb. The program folder is /usr/lib/veltara, read
# only; the store keeps each learner's data under ~/.local/share/Veltara, which
# removing the package never touches.

set(VELTARA_HOMEPAGE "https://veltara.example.org/" CACHE STRING
    "Home page named in the package and the AppStream metadata (ends with /)")
set(VELTARA_MAINTAINER "Veltara developers <packages@veltara.example.org>" CACHE STRING
    "Maintainer field of the Debian package")

# Desktop integration: the icon in the hicolor sizes (rendered once by
# scripts/make-icons.sh), the AppStream metadata, the package's documents.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor DESTINATION share/icons
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
configure_file(${CMAKE_SOURCE_DIR}/data/metainfo/io.github.veltara.Veltara.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/io.github.veltara.Veltara.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/io.github.veltara.Veltara.metainfo.xml DESTINATION share/metainfo
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Debian wants a copyright file and a compressed changelog in the package's doc folder.
set(VELTARA_DEB_DOCS ${CMAKE_BINARY_DIR}/deb-docs)
file(MAKE_DIRECTORY ${VELTARA_DEB_DOCS})
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${VELTARA_DEB_DOCS}/copyright COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog.in ${VELTARA_DEB_DOCS}/changelog @ONLY)
add_custom_command(OUTPUT ${VELTARA_DEB_DOCS}/changelog.gz
  COMMAND gzip -9nc ${VELTARA_DEB_DOCS}/changelog > ${VELTARA_DEB_DOCS}/changelog.gz
  DEPENDS ${VELTARA_DEB_DOCS}/changelog VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/veltara.1 ${VELTARA_DEB_DOCS}/veltara.1 @ONLY)
add_custom_command(OUTPUT ${VELTARA_DEB_DOCS}/veltara.1.gz
  COMMAND gzip -9nc ${VELTARA_DEB_DOCS}/veltara.1 > ${VELTARA_DEB_DOCS}/veltara.1.gz
  DEPENDS ${VELTARA_DEB_DOCS}/veltara.1 VERBATIM)
add_custom_target(deb_docs ALL DEPENDS ${VELTARA_DEB_DOCS}/changelog.gz ${VELTARA_DEB_DOCS}/veltara.1.gz)
install(FILES ${VELTARA_DEB_DOCS}/veltara.1.gz DESTINATION share/man/man1
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${VELTARA_DEB_DOCS}/copyright ${VELTARA_DEB_DOCS}/changelog.gz
        DESTINATION share/doc/veltara PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Veltara developers")
set(CPACK_PACKAGE_CONTACT "${VELTARA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocabulary trainer for Japanese learners of English and Italian")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELTARA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELTARA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Veltara asks the words that are due each day as three-choice or typed
questions, schedules every word again by a three-stage spaced-repetition
scheme, speaks the words, keeps statistics and predicts how long a goal
will take. A tray program reminds the learner when words are due.")
# The shared libraries give most of the dependencies (dpkg-shlibdeps); these are
# what the programs load at run time: the speech data, a Japanese font, the
# Qt plugins for the icon and sound, Qt's Japanese button texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "espeak-ng-data, fonts-noto-cjk, libqt6svg6, qt6-translations-l10n, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
# Learners' own word sheets are made and edited with LibreOffice Calc; the
# sheets open in the desktop's default program through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libreoffice-calc | libreoffice-calc-nogui, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mbrola")
include(CPack)
