# The Debian package: `cpack -G DEB` in the build folder makes
# corvantis_<version>-<release>_<arch>.deb with the program, what it reads,
# the menu entry, its icon and metainfo, the manual page and the copyright.
# The shared libraries the program links are found by dpkg-shlibdeps; what
# it loads at run time (the SQLite driver, the sound back end, the
# dictionary, the fonts of the printouts) is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvantis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kestrune Software")
set(CPACK_PACKAGE_CONTACT "Kestrune Software <support@kestrune.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quiz on the Cricket World Cups 1975 to 2003")
# Lines of at most 72 characters: dpkg shows the description as it stands.
set(CPACK_PACKAGE_DESCRIPTION
    "Corvantis asks multiple-choice questions on the Cricket World Cups from
1975 to 2003, with a countdown, a score, hints, sounds and music. A
results summary leads to follow-up quizzes and to printouts: quiz cards,
flash cards, snap cards and reports. Users keep a question bank of their
own, imported and exported as text files, and a record of progress.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
# The first build of the package of this version.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6svg6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, hunspell-en-us, fonts-dejavu-core, fonts-linuxlibertine")
# Web addresses open in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
