# Precompiled headers: the Qt and standard headers most sources include, and the headers of our own
# that cost most to parse, compiled once per set and reused by every target of the set. Four sets, as
# the targets' Qt modules and layers allow:
#   CORE         libraries that show no widget,
#   WIDGETS      libraries of widgets,
#   APPLICATION  libraries that link the application's state or a library above it,
#   TESTS        the test programs and their main.
# The first target of a set makes the header (cmake/pch-compile, without the compiler cache: a
# precompiled header is not kept in it); the others reuse it. The compiler cache hashes the header's
# .sum file instead of its bytes (scripts/ccache-env), and clang leaves the header's time out of it.

set(ORVEX_PCH_CORE
  <algorithm> <array> <cmath> <cstdint> <functional> <iterator> <limits> <map> <memory> <optional>
  <set> <string> <utility> <vector>
  <QByteArray> <QCoreApplication> <QDebug> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap>
  <QObject> <QPointF> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList> <QVariant>
  <QVector>
  "${PROJECT_SOURCE_DIR}/foundation/QzanElementTableOf.h"
  "${PROJECT_SOURCE_DIR}/foundation/QzanXml_ElementTable_ParseState.h")
set(ORVEX_PCH_WIDGETS ${ORVEX_PCH_CORE}
  <QAbstractButton> <QApplication> <QCheckBox> <QColor> <QComboBox> <QDialog> <QEvent> <QFont>
  <QHeaderView> <QImage> <QLabel> <QLayout> <QLineEdit> <QPainter> <QPixmap> <QPushButton>
  <QWidget>)
# The application's settings, the part template and the simulation's definition: included, with what
# they include, by most sources above the application's state.
set(ORVEX_PCH_APPLICATION ${ORVEX_PCH_WIDGETS}
  "${PROJECT_SOURCE_DIR}/appstate/COrvexGlobal.h"
  "${PROJECT_SOURCE_DIR}/model/CRocketPartOf.h"
  "${PROJECT_SOURCE_DIR}/simulation/SimulationDefinition.h")
set(ORVEX_PCH_TESTS ${ORVEX_PCH_APPLICATION} <QSignalSpy> <QTest>)
# A library that links one of these compiles with the APPLICATION set.
set(ORVEX_PCH_APPLICATION_LINKS appstate appwidgets render2d view3d dbtools editors simsetup design
  results reports drawing mainwindow app)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # The header is named only as the precompiled one: the compiler cache then reads its .sum, and the
  # source's preprocessed text does not hold the header again.
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
  # The header's time stays out of it, so that a header rebuilt the same serves the cache.
  add_compile_options(-Xclang -fno-pch-timestamp)
endif()

# orvex_precompiled_headers(<target> <set>): <set> is CORE, WIDGETS, APPLICATION or TESTS.
function(orvex_precompiled_headers target set)
  if(NOT ORVEX_PRECOMPILED_HEADERS)
    return()
  endif()
  get_property(first GLOBAL PROPERTY ORVEX_PCH_FIRST_${set})
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    set_property(GLOBAL PROPERTY ORVEX_PCH_FIRST_${set} ${target})
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      ${PROJECT_SOURCE_DIR}/cmake/pch-compile ${CMAKE_CXX_COMPILER_LAUNCHER})
    target_precompile_headers(${target} PRIVATE ${ORVEX_PCH_${set}})
  endif()
endfunction()
