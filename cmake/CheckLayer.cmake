# Fails when a file of one layer includes a header of a layer that it may not use, or a form of
# another layer. Run at build time by voranzev_layer() (cmake/VoranzevLayers.cmake):
#   cmake -DSOURCE_DIR=<src> -DLAYER=<name> -DALLOWED=<a|b|c> -DLAYERS=<all|layers> -DSTAMP=<file>
#         [-DNO_WIDGETS=TRUE] -P CheckLayer.cmake
# With NO_WIDGETS, a header of the toolkit's widgets (QtWidgets, or a Q... class of it) fails too.
cmake_minimum_required(VERSION 3.16)
string(REPLACE "|" ";" allowed "${ALLOWED}")
string(REPLACE "|" ";" layers "${LAYERS}")
file(GLOB files "${SOURCE_DIR}/${LAYER}/*.h" "${SOURCE_DIR}/${LAYER}/*.cpp")
set(faults "")
# The widget classes that a layer without widgets might reach for; the include path of such a
# layer has no QtWidgets folder, so most of them would not even be found.
set(widget_headers QtWidgets QApplication QWidget QDialog QMainWindow QMessageBox QFileDialog
  QPushButton QLabel QLineEdit QComboBox QCheckBox QListView QTableView QStyledItemDelegate
  QAbstractItemView QMenu QStatusBar QProgressBar QDesktopWidget QStyle)
foreach(file IN LISTS files)
  if(NO_WIDGETS)
    file(STRINGS "${file}" system_includes REGEX "^[ \t]*#[ \t]*include[ \t]*<")
    foreach(line IN LISTS system_includes)
      string(REGEX REPLACE "^[^<]*<([^>/]*/)?([^>]*)>.*$" "\\2" header "${line}")
      string(REGEX MATCH "QtWidgets" whole "${line}")
      if(whole OR header IN_LIST widget_headers)
        string(APPEND faults "\n  ${file}: <${header}> is a widget header, which ${LAYER} may not use")
      endif()
    endforeach()
  endif()
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(header MATCHES "^([a-z]+)/")
      set(layer "${CMAKE_MATCH_1}")
      if(layer IN_LIST layers AND NOT layer IN_LIST allowed)
        string(APPEND faults "\n  ${file}: \"${header}\" belongs to ${layer}, which ${LAYER} may not use")
      endif()
    elseif(header MATCHES "^ui_(.*)\\.h$")
      if(NOT EXISTS "${SOURCE_DIR}/${LAYER}/${CMAKE_MATCH_1}.ui")
        string(APPEND faults "\n  ${file}: \"${header}\" is the form of another layer")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the layers (${LAYER} may use: ${allowed}):${faults}")
endif()
file(TOUCH "${STAMP}")
