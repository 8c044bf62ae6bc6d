# One function for every library and every test, so each gets the same
# warnings, defines and registration.

set(ORVANTA_QT_DEFINES
  QT_USE_QSTRINGBUILDER
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_CAST_FROM_BYTEARRAY
  QT_DISABLE_DEPRECATED_BEFORE=0x060400
  # Every target defines the same module macros, so one precompiled header
  # serves them all.
  QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_SQL_LIB QT_NETWORK_LIB
  QT_PRINTSUPPORT_LIB QT_SERIALPORT_LIB QT_TESTLIB_LIB
)
set(ORVANTA_WARNINGS -Wall -Wextra -Wshadow -Wsuggest-override -Wnon-virtual-dtor)

# Links each dependency: an orvanta library by its short name, or a full
# target such as Qt6::Widgets. A name that is neither stops the
# configuration: a library can use only those added before it.
function(orvanta_link_deps target scope)
  foreach(dep IN LISTS ARGN)
    if(TARGET orvanta_${dep})
      target_link_libraries(${target} ${scope} orvanta_${dep})
    elseif(TARGET ${dep})
      target_link_libraries(${target} ${scope} ${dep})
    else()
      message(FATAL_ERROR "${target}: unknown dependency ${dep}")
    endif()
  endforeach()
endfunction()

function(orvanta_apply_common target)
  target_compile_definitions(${target} PRIVATE ${ORVANTA_QT_DEFINES})
  target_compile_options(${target} PRIVATE ${ORVANTA_WARNINGS})
  if(TARGET orvanta_pch)
    target_precompile_headers(${target} REUSE_FROM orvanta_pch)
  endif()
endfunction()

# A small object library that only carries the precompiled Qt headers, reused
# by every target so the headers are parsed once per build.
function(orvanta_setup_pch)
  file(WRITE "${CMAKE_BINARY_DIR}/pch_dummy.cpp" "// precompiled headers carrier\n")
  add_library(orvanta_pch OBJECT "${CMAKE_BINARY_DIR}/pch_dummy.cpp")
  target_link_libraries(orvanta_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network)
  target_compile_definitions(orvanta_pch PRIVATE ${ORVANTA_QT_DEFINES})
  target_compile_options(orvanta_pch PRIVATE ${ORVANTA_WARNINGS})
  target_precompile_headers(orvanta_pch PRIVATE
    <QtCore/QtCore>
    <QtGui/QtGui>
    <QtWidgets/QtWidgets>
    <QtSql/QtSql>
  )
  set_target_properties(orvanta_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
endfunction()

# Stops the configuration when a folder's call carries words the function
# does not know (a misspelt DEPENDS or SOURCES would otherwise turn
# dependencies into sources or drop them), or names no sources.
function(orvanta_check_arguments function name)
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${function}(${name}): unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(ARG_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "${function}(${name}): no values after ${ARG_KEYWORDS_MISSING_VALUES}")
  endif()
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "${function}(${name}): no SOURCES")
  endif()
endfunction()

# orvanta_library(<name> [DEPENDS <libs or Qt targets>...] SOURCES <files>...)
# Builds the static library orvanta_<name>; DEPENDS names other orvanta
# libraries without the prefix, or full targets such as Qt6::Widgets.
function(orvanta_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
  orvanta_check_arguments(orvanta_library ${name})
  set(target orvanta_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  orvanta_link_deps(${target} PUBLIC ${ARG_DEPENDS})
  orvanta_apply_common(${target})
endfunction()

# orvanta_executable(<name> [DEPENDS ...] SOURCES ...): a program of the
# program folder; its binary lands in the staged program folder.
function(orvanta_executable name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
  orvanta_check_arguments(orvanta_executable ${name})
  add_executable(${name} ${ARG_SOURCES})
  orvanta_link_deps(${name} PRIVATE ${ARG_DEPENDS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ORVANTA_PROGRAM_DIR}")
  orvanta_apply_common(${name})
endfunction()

# orvanta_test(<name> [DEPENDS ...] SOURCES ...): one Qt Test program per
# folder; every test class in SOURCES registers itself with the shared main.
function(orvanta_test name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
  orvanta_check_arguments(orvanta_test ${name})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE orvanta_testsupport Qt6::Test)
  orvanta_link_deps(${name} PRIVATE ${ARG_DEPENDS})
  orvanta_apply_common(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 600)
endfunction()
