# Proves that each layer's include root keeps out what lies above it: a source of the
# layer, compiled with the layer's own arguments, builds as it is, and no longer
# builds once one include of a window header or of a higher layer is added to it;
# and a window folder's source does not build with a header of a folder it does not
# link.
#
#   cmake -DROOTS=<build>/layers -DSOURCE_DIR=<source> -DWORK=<folder> -P tst_layers.cmake
cmake_minimum_required(VERSION 3.25)

# layer | one of its sources | an include that must not build there
set(CASES
  "sprachwabe_platform_core|platform/programfolder.cpp|<QtWidgets/QWidget>"
  "sprachwabe_platform_core|platform/programfolder.cpp|<QtGui/QImage>"
  "sprachwabe_platform_core|platform/programfolder.cpp|\"platform/form.h\""
  "sprachwabe_platform_core|platform/programfolder.cpp|\"store/database.h\""
  "sprachwabe_store|store/answerlog.cpp|<QtWidgets/QWidget>"
  "sprachwabe_store|store/answerlog.cpp|<QWidget>"
  "sprachwabe_store|store/answerlog.cpp|\"vocabulary/frmVokEin.h\""
  "sprachwabe_store|store/answerlog.cpp|\"drill/drill.h\""
  "sprachwabe_store|store/answerlog.cpp|\"platform/messagebox.h\""
  "sprachwabe_drill|drill/pronouns.cpp|<QtWidgets/QWidget>"
  "sprachwabe_drill|drill/pronouns.cpp|<QtPrintSupport/QPrinter>"
  "sprachwabe_drill|drill/pronouns.cpp|\"vocabulary/frmVokEin.h\""
  "sprachwabe_drill|drill/pronouns.cpp|\"services/classstate.h\""
  "sprachwabe_services|services/classstate.cpp|<QtWidgets/QWidget>"
  "sprachwabe_services|services/classstate.cpp|<QtCharts/QChart>"
  "sprachwabe_services|services/classstate.cpp|\"vocabulary/frmVokEin.h\""
  "sprachwabe_services|services/classstate.cpp|\"shell/errortraps.h\""
  "sprachwabe_platform|platform/form.cpp|\"store/database.h\""
  "sprachwabe_platform|platform/form.cpp|\"vocabulary/frmVokEin.h\""
  "sprachwabe_views|views/palette.cpp|\"vocabulary/frmVokEin.h\""
  "sprachwabe_files|files/frmLoesch.cpp|\"vocabulary/frmVokEin.h\""
  "sprachwabe_quiz|quiz/frmRichtig.cpp|\"vocabulary/frmVokAb.h\""
  "sprachwabe_vocabulary|vocabulary/frmVokAb.cpp|\"conjugation/frmKAbfr.h\""
  "sprachwabe_vocabulary|vocabulary/frmVokAb.cpp|\"shell/errortraps.h\""
  "sprachwabe_conjugation|conjugation/frmKAbfr.cpp|\"vocabulary/frmVokAb.h\""
)

foreach(var ROOTS SOURCE_DIR WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} not given")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK})

function(compile layer source result_var output_var)
  include(${ROOTS}/${layer}.flags.cmake)
  set(args ${STANDARD} -fsyntax-only -Wfatal-errors)
  foreach(dir IN LISTS INCLUDES)
    list(APPEND args -I${dir})
  endforeach()
  foreach(def IN LISTS DEFINITIONS)
    list(APPEND args -D${def})
  endforeach()
  list(APPEND args ${OPTIONS})
  execute_process(COMMAND ${COMPILER} ${args} ${source}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${out}" PARENT_SCOPE)
endfunction()

set(failures 0)
set(checked "")
foreach(case IN LISTS CASES)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 layer)
  list(GET fields 1 source)
  list(GET fields 2 include)

  # The source as it is must build, or a refused probe would prove nothing.
  if(NOT "${layer}|${source}" IN_LIST checked)
    list(APPEND checked "${layer}|${source}")
    compile(${layer} ${SOURCE_DIR}/${source} result out)
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${source} does not build with the flags of ${layer}:\n${out}")
      math(EXPR failures "${failures} + 1")
      continue()
    endif()
  endif()

  string(MAKE_C_IDENTIFIER "${layer}_${include}" name)
  set(probe ${WORK}/${name}.cpp)
  file(WRITE ${probe} "#include ${include}\n#include \"${SOURCE_DIR}/${source}\"\n")
  compile(${layer} ${probe} result out)
  # The header itself must be what stops it: refused by the guard or not found.
  string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" header "${include}")
  string(FIND "${out}" "${header}" named)
  if(result EQUAL 0)
    message(SEND_ERROR "${source} in ${layer} builds with #include ${include}")
    math(EXPR failures "${failures} + 1")
  elseif(named EQUAL -1 OR NOT out MATCHES "(knows no windows|No such file or directory)")
    message(SEND_ERROR "${source} in ${layer} with #include ${include} failed for another reason:\n${out}")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "refused in ${layer}: ${include}")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer probes failed")
endif()
