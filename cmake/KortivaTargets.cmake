# Helpers shared by every target of the project.
#
# Project code builds with -Wall -Wextra -Werror; imported targets (Qt, QCoro, nlohmann, GTest)
# are seen as system includes by CMake, so their headers never trip the warnings.

set(KORTIVA_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

function(kv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()

# kv_add_library(<name> SOURCES ... [LIBS ...])
# A static library whose headers are included as "core/...", "features/...", "platform/...".
function(kv_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${KORTIVA_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  kv_warnings(${name})
endfunction()

# kv_add_test(<name> SOURCES ... [LIBS ...] [WIDGETS | GUI])
# A GoogleTest executable registered with CTest. WIDGETS tests run on the offscreen platform; GUI
# tests get a QGuiApplication there (painting, fonts, images) without linking the widgets.
function(kv_add_test name)
  cmake_parse_arguments(ARG "WIDGETS;GUI" "" "SOURCES;LIBS" ${ARGN})
  if(ARG_WIDGETS)
    add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:kv_test_main_widgets>)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
  elseif(ARG_GUI)
    add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:kv_test_main_gui>)
    target_link_libraries(${name} PRIVATE Qt6::Gui)
  else()
    add_executable(${name} ${ARG_SOURCES} $<TARGET_OBJECTS:kv_test_main_core>)
  endif()
  target_link_libraries(${name} PRIVATE kv_test_support ${ARG_LIBS})
  kv_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false"
    TIMEOUT 300)
endfunction()
