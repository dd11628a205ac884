# Include roots of the layers.
#
# Every layer gets an include root of its own in the build tree that offers its own
# folder and nothing else; it sees the layers below through their roots, which come
# with the link. So "vocabulary/frmVokEin.h" does not resolve inside store/ or drill/,
# and "store/database.h" does not resolve inside platform/. The roots hold links to
# the source folders, so an editor and the compiler still see the files where they are.
#
# The layers without windows also get a guard folder first on their own include path:
# Qt's include root is shared by all its modules, so <QtWidgets/QWidget> would resolve
# there although the layer links no widget library. The guard holds every header name
# of Qt's window modules, each of which stops the compilation with a plain message.

set(SPRACHWABE_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

function(sprachwabe_link_once source link)
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL source)
      return()
    endif()
    file(REMOVE ${link})
  endif()
  file(CREATE_LINK ${source} ${link} SYMBOLIC)
endfunction()

# sprachwabe_layer_root(<target> <folder>)
#   The target's root offers the whole source folder <folder>.
# sprachwabe_layer_root(<target> <folder> LISTED_HEADERS)
#   The target's root offers only the headers of <folder> that the target lists among
#   its sources (for a layer that shares its folder with the layer above it).
function(sprachwabe_layer_root target folder)
  cmake_parse_arguments(arg "LISTED_HEADERS" "" "" ${ARGN})
  set(root ${SPRACHWABE_LAYER_ROOTS}/${target})
  if(arg_LISTED_HEADERS)
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.h$")
    set(wanted)
    foreach(header IN LISTS sources)
      get_filename_component(name ${header} NAME)
      list(APPEND wanted ${root}/${folder}/${name})
      sprachwabe_link_once(${CMAKE_SOURCE_DIR}/${folder}/${name} ${root}/${folder}/${name})
    endforeach()
    # A header no longer listed must not stay reachable.
    file(GLOB present LIST_DIRECTORIES false ${root}/${folder}/*)
    foreach(link IN LISTS present)
      if(NOT link IN_LIST wanted)
        file(REMOVE ${link})
      endif()
    endforeach()
  else()
    sprachwabe_link_once(${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder})
  endif()
  target_include_directories(${target} PUBLIC ${root})
  sprachwabe_layer_flags(${target})
endfunction()

# The Qt modules that draw or show something; a layer without windows may include none.
set(SPRACHWABE_WINDOW_MODULES QtGui QtWidgets QtPrintSupport QtSvg QtSvgWidgets QtCharts QtChartsQml
    QtOpenGL QtOpenGLWidgets QtMultimedia QtMultimediaWidgets QtTextToSpeech QtQuick QtQml QtQuickWidgets)

function(sprachwabe_no_windows target)
  set(guard ${SPRACHWABE_LAYER_ROOTS}/no-windows)
  if(NOT EXISTS ${guard}/.complete)
    get_target_property(qt_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    set(qt_root)
    foreach(dir IN LISTS qt_dirs)
      if(dir MATCHES "^(.*)/QtCore$")
        set(qt_root ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(NOT qt_root)
      message(FATAL_ERROR "Qt's include root not found among ${qt_dirs}")
    endif()
    foreach(module IN LISTS SPRACHWABE_WINDOW_MODULES)
      file(GLOB_RECURSE headers LIST_DIRECTORIES false RELATIVE ${qt_root} ${qt_root}/${module}/*)
      foreach(header IN LISTS headers)
        file(WRITE ${guard}/${header}
          "#error \"Diese Schicht kennt keine Fenster - this layer knows no windows: <${header}>\"\n")
      endforeach()
    endforeach()
    file(WRITE ${guard}/.complete "")
  endif()
  target_include_directories(${target} BEFORE PRIVATE ${guard})
endfunction()

# The compiler's arguments for one of the layer's own sources, for the test that
# compiles probes with them.
function(sprachwabe_layer_flags target)
  set(t ${target})
  file(GENERATE OUTPUT ${SPRACHWABE_LAYER_ROOTS}/${target}.flags.cmake CONTENT
"set(INCLUDES [==[$<TARGET_PROPERTY:${t},INCLUDE_DIRECTORIES>]==])
set(DEFINITIONS [==[$<TARGET_PROPERTY:${t},COMPILE_DEFINITIONS>]==])
set(OPTIONS [==[$<TARGET_PROPERTY:${t},COMPILE_OPTIONS>]==])
set(COMPILER [==[${CMAKE_CXX_COMPILER}]==])
set(STANDARD [==[${CMAKE_CXX20_EXTENSION_COMPILE_OPTION}]==])
")
endfunction()

# A window folder: a library of its own whose include root offers its own folder; it
# sees the folders it links, so two folders cannot include each other.
function(sprachwabe_window_folder folder)
  set(target sprachwabe_${folder})
  add_library(${target} STATIC)
  # Every text that reaches the pupil is spelled out as UTF-8 on purpose.
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
  sprachwabe_layer_root(${target} ${folder})
endfunction()
