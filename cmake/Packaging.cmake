# A Debian package of what `cmake --install` puts in place, made by `cpack -G DEB` in the build
# directory. Its dependencies are those of the binaries, as dpkg-shlibdeps finds them, and the
# plugins that they load.
set(CPACK_PACKAGE_NAME voranzev)
set(CPACK_PACKAGE_VENDOR "Proyecto de Investigación VORAN-ZEV 2018")
set(CPACK_PACKAGE_CONTACT "Proyecto de Investigación VORAN-ZEV <voranzev@repositorio.example.edu>")
# The synopsis, then the long description (lines of at most 80 characters).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "case law browser for the Inter-American Court of Human Rights")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A browser and analysis tool for a research database of the decisions of the
Inter-American Court of Human Rights. It opens a database of the Court's
judgments and advisory opinions (an SQLite file, only ever read), narrows the
cases with a search panel and checklists, and draws charts and summary tables
from the visible cases. The interface is in Spanish. The package includes
make-sample-db, which writes an invented demonstration database.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://repositorio.example.edu/voranzev)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found by dpkg-shlibdeps: the toolkit's image plugins, through which
# figures are saved as TIFF.
if(VORANZEV_QT STREQUAL "6")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-image-formats-plugins)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS qt5-image-formats-plugins)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
