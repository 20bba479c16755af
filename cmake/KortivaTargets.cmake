# Helpers shared by every target of the project.
#
# Project code builds with -Wall -Wextra -Werror; imported targets (Qt, QCoro, nlohmann, GTest)
# are seen as system includes by CMake, so their headers never trip the warnings. A value g++ only
# guesses may be used unset (-Wmaybe-uninitialized) stays a warning: it is guessed only when
# optimising, so the tests' build (-O0) never sees what would stop the optimised build.

set(KORTIVA_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

function(kv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers
                                           -Wno-error=maybe-uninitialized)
endfunction()

# Qt Test without the QT_TESTCASE_SOURCEDIR/QT_TESTCASE_BUILDDIR definitions that Qt6::Test gives
# its users: they hold the absolute path of each test's folders (read only by QTEST_MAIN and
# QFINDTESTDATA, which GoogleTest tests do not use), so every file of such a test would compile
# differently in each clone (no ccache hit across clones) and in each folder (no shared precompiled
# header). kv_add_test links this in place of Qt6::Test.
add_library(kv_qt_test INTERFACE)
target_link_libraries(kv_qt_test INTERFACE $<LINK_ONLY:Qt6::Test>)
target_include_directories(kv_qt_test SYSTEM INTERFACE
  $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(kv_qt_test INTERFACE QT_TESTLIB_LIB)

# --- Linker --------------------------------------------------------------------------------------
#
# Executables link with lld when it is installed (scripts/lib/common.sh installs it), else gold:
# both are several times faster than the default linker on the test executables.
option(KORTIVA_FAST_LINKER "Link with lld (or gold) when available" ON)
if(KORTIVA_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld KV_HAS_LLD)
  if(KV_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  else()
    check_linker_flag(CXX -fuse-ld=gold KV_HAS_GOLD)
    if(KV_HAS_GOLD)
      add_link_options(-fuse-ld=gold)
    endif()
  endif()
endif()

# --- Debug information ----------------------------------------------------------------------------
#
# RelWithDebInfo builds carry line tables only (-g1): backtraces, sanitizer reports and profilers keep
# function, file and line, and the objects are about four times smaller than with full debug
# information, which is most of what the linker reads for the hundred-odd test programs and tools
# (a fresh build writes and links gigabytes less). -DKORTIVA_FULL_DEBUG_INFO=ON keeps -g for stepping
# through locals in a debugger (a Debug build has it anyway).
option(KORTIVA_FULL_DEBUG_INFO "Full debug information in RelWithDebInfo builds" OFF)
if(KORTIVA_FULL_DEBUG_INFO)
  set(KV_DEBUG_FLAG -g)
else()
  set(KV_DEBUG_FLAG -g1)
endif()
add_compile_options("$<$<CONFIG:RelWithDebInfo>:${KV_DEBUG_FLAG}>")

# --- Precompiled headers ---------------------------------------------------------------------------
#
# Parsing Qt, nlohmann::json and QCoro is most of the time of a compile, so every target made with
# kv_add_library / kv_add_test includes one of four shared precompiled headers (built once each and
# reused with REUSE_FROM):
#
#   core          logic libraries (Qt Core/Network, JSON, QCoro, the standard library)
#   widgets       *_ui libraries and libraries that link Qt6::Widgets (core + Qt Widgets/Gui)
#   test          GoogleTest executables (core + GoogleTest/GoogleMock)
#   test_widgets  WIDGETS GoogleTest executables (test + Qt Widgets/Gui + Qt Test)
#
# The lists name system headers only, in <...> form: the generated header is then the same text in
# every clone, so ccache serves the precompiled header, and everything compiled with it, across
# clones. Project headers change too often to be worth precompiling.
#
# A precompiled header is only used with the flags it was made with, and every definition made on
# the command line when it was made must be made by its users too (GCC refuses it otherwise, and
# -Winvalid-pch with -Werror fails the build). So a kind's target links only what all its users
# link, and a header that reads a definition not all users make stays out (Qt HTTP Server's headers
# read QT_WEBSOCKETS_LIB, which only the users of the fake back office define). A target with flags
# or definitions of its own that the headers read passes NO_PCH; a library that links neither Qt nor
# another kv_ library gets none. *_ui libraries link Qt Widgets (through kv_core_ui or directly).
# -DKORTIVA_PCH=OFF builds without any (for example to check that every file includes what it uses).
option(KORTIVA_PCH "Precompile the common Qt, JSON, QCoro and GoogleTest headers" ON)

set(KV_PCH_HEADERS_core
  <algorithm> <chrono> <cstdint> <exception> <functional> <map> <memory> <optional> <set>
  <stdexcept> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QDir> <QFile> <QFileInfo> <QList>
  <QLoggingCategory> <QMap> <QObject> <QPointer> <QString> <QStringList> <QTimer> <QUrl>
  <QUrlQuery> <QVariant>
  <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>
  <nlohmann/json.hpp>
  <qcoro/qcorotask.h> <qcoro/qcorotimer.h> <qcoro/qcoronetworkreply.h>)
# Qt Network is seen (its headers), not linked: a library that links Qt Core only does not define
# QT_NETWORK_LIB and must still be able to use the header.
set(KV_PCH_LIBS_core Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
set(KV_PCH_INCLUDES_core $<TARGET_PROPERTY:Qt6::Network,INTERFACE_INCLUDE_DIRECTORIES>)

set(KV_PCH_HEADERS_widgets ${KV_PCH_HEADERS_core}
  <QApplication> <QColor> <QEvent> <QFont> <QHBoxLayout> <QImage> <QLabel> <QPainter>
  <QPainterPath> <QPushButton> <QVBoxLayout> <QWidget>)
set(KV_PCH_LIBS_widgets ${KV_PCH_LIBS_core} Qt6::Gui Qt6::Widgets)

set(KV_PCH_HEADERS_test ${KV_PCH_HEADERS_core} <gtest/gtest.h> <gmock/gmock.h> <QTcpServer>
  <QTcpSocket>)
# Every test links kv_test_support, hence kv_core and Qt Network (whose definition Qt Test reads).
set(KV_PCH_LIBS_test ${KV_PCH_LIBS_core} Qt6::Network GTest::gtest GTest::gmock)

set(KV_PCH_HEADERS_test_widgets ${KV_PCH_HEADERS_widgets} <gtest/gtest.h> <gmock/gmock.h>
  <QTcpServer> <QTcpSocket> <QSignalSpy> <QTest>)
set(KV_PCH_LIBS_test_widgets ${KV_PCH_LIBS_widgets} Qt6::Network kv_qt_test GTest::gtest
  GTest::gmock)

# The targets that hold the precompiled headers, one per kind. Called once from the top-level
# CMakeLists.txt after GTest is found, so they share the top-level directory's settings.
function(kv_add_pch_targets)
  if(NOT KORTIVA_PCH)
    return()
  endif()
  foreach(kind core widgets test test_widgets)
    set(source ${CMAKE_BINARY_DIR}/kv_pch/${kind}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Holds the precompiled header of the \"${kind}\" kind.\n")
    endif()
    add_library(kv_pch_${kind} OBJECT ${source})
    target_link_libraries(kv_pch_${kind} PRIVATE ${KV_PCH_LIBS_${kind}})
    target_include_directories(kv_pch_${kind} SYSTEM PRIVATE ${KV_PCH_INCLUDES_core})
    target_precompile_headers(kv_pch_${kind} PRIVATE ${KV_PCH_HEADERS_${kind}})
    set_target_properties(kv_pch_${kind} PROPERTIES AUTOMOC OFF)
    kv_warnings(kv_pch_${kind})
    if(kind MATCHES "^test")
      kv_test_code(kv_pch_${kind})
    endif()
  endforeach()
endfunction()

# How the file through which AUTOMOC compiles a target's moc output is built is decided once every
# target exists (kv_settle_moc).
function(kv_use_pch target kind)
  if(KORTIVA_PCH)
    target_precompile_headers(${target} REUSE_FROM kv_pch_${kind})
  endif()
endfunction()

# --- Test code ------------------------------------------------------------------------------------
#
# Test code is compiled for a quick compile in RelWithDebInfo builds, with the build's debug
# information: GoogleTest assertions, matchers and JSON literals cost most of their compile time in
# code generation, the tests wait on sockets, timers and files rather than on their own code, and
# failures still show file and line. The tests themselves compile without optimisation (the largest
# test files in about 60 % of their time at -O1); the libraries under tests/ at -O1, because they share
# the precompiled headers of the code under test, made optimised (GCC uses a precompiled header only
# where __OPTIMIZE__ is defined as when it was made). The code under test keeps the build type's
# flags. At -O1 GCC 12 reports "may be used uninitialized" inside std::optional<T>'s move assignment
# (a known false alarm of that level's flow analysis, absent at -O2); it is not reported there.
set(KV_TEST_CODE_OPTIONS "$<$<CONFIG:RelWithDebInfo>:-O0;${KV_DEBUG_FLAG}>")
set(KV_TEST_LIBRARY_OPTIONS "$<$<CONFIG:RelWithDebInfo>:-O1;${KV_DEBUG_FLAG};-Wno-maybe-uninitialized>")
if(KORTIVA_ASAN)
  # The sanitized build compiles everything, its precompiled headers too, without optimisation.
  set(KV_TEST_LIBRARY_OPTIONS ${KV_TEST_CODE_OPTIONS})
endif()

# kv_test_code(<target> [LIBRARY])
function(kv_test_code target)
  if("LIBRARY" IN_LIST ARGN)
    target_compile_options(${target} PRIVATE ${KV_TEST_LIBRARY_OPTIONS})
  else()
    target_compile_options(${target} PRIVATE ${KV_TEST_CODE_OPTIONS})
  endif()
endfunction()

# A test's sources are compiled together, a few files per compile ("unity" build): the headers,
# GoogleTest and JSON templates are then compiled once per group instead of once per file. The group
# files include the sources by paths relative to the build folder (CMake's own unity files use
# absolute paths, which would defeat ccache across clones). The files of one test then share one
# translation unit: helpers in their anonymous namespaces must have different names (or the test
# passes NO_UNITY). A file that includes its own moc output (a Q_OBJECT class in the .cpp) is
# compiled alone.
#
# Libraries are compiled the same way (the sources given to kv_add_library): loading the precompiled
# header and the project's headers is most of the cost of a small file, so a group costs little more
# than its largest file. Their file-local names then meet: scripts/check_file_locals (a test) keeps
# those names distinct within a library, so that no definition is made twice and no overload of one
# file can silently win a call in another. A library whose files cannot share a compile passes
# NO_UNITY. -DKORTIVA_UNITY_LIBS=OFF compiles each file alone (for example to check that every file
# includes what it uses).
option(KORTIVA_UNITY_TESTS "Compile each test's sources in groups" ON)
option(KORTIVA_UNITY_LIBS "Compile each library's sources in groups" ON)
set(KV_UNITY_GROUP_SIZE 12)

function(kv_unity_sources name out)
  set(cpp)
  set(other)
  foreach(source IN LISTS ARGN)
    set(alone FALSE)
    if(source MATCHES "\\.cpp$")
      # A file with a Q_OBJECT class of its own includes its moc output: it is compiled alone.
      get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(STRINGS ${absolute} moc_includes REGEX "^#include \".*\\.moc\"")
      if(moc_includes)
        set(alone TRUE)
      endif()
    endif()
    if(source MATCHES "\\.cpp$" AND NOT alone)
      list(APPEND cpp ${source})
    else()
      list(APPEND other ${source})
    endif()
  endforeach()
  list(LENGTH cpp count)
  if(count LESS 2)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(groups)
  set(content "")
  set(in_group 0)
  set(index 0)
  foreach(source IN LISTS cpp)
    get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR}/kv_unity ${absolute})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR in_group "${in_group} + 1")
    if(in_group EQUAL KV_UNITY_GROUP_SIZE)
      set(group ${CMAKE_CURRENT_BINARY_DIR}/kv_unity/${name}_${index}.cpp)
      file(CONFIGURE OUTPUT ${group} CONTENT "${content}" @ONLY)
      list(APPEND groups ${group})
      math(EXPR index "${index} + 1")
      set(content "")
      set(in_group 0)
    endif()
  endforeach()
  if(in_group GREATER 0)
    set(group ${CMAKE_CURRENT_BINARY_DIR}/kv_unity/${name}_${index}.cpp)
    file(CONFIGURE OUTPUT ${group} CONTENT "${content}" @ONLY)
    list(APPEND groups ${group})
  endif()
  # The sources stay in the target (for editors), compiled through their group only. Source file
  # properties belong to a folder: sources given from a subfolder of their target's (kv_add_sources)
  # are marked in the target's folder, where the target reads them.
  set_source_files_properties(${cpp} PROPERTIES HEADER_FILE_ONLY ON)
  if(KV_UNITY_TARGET_DIRECTORY)
    set_source_files_properties(${cpp} TARGET_DIRECTORY ${KV_UNITY_TARGET_DIRECTORY} PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  set(${out} ${groups} ${cpp} ${other} PARENT_SCOPE)
endfunction()

# --- AddressSanitizer ------------------------------------------------------------------------------
#
# -DKORTIVA_ASAN=ON builds everything with AddressSanitizer: scripts/test builds every target that way
# (build-test/) and runs every test there. Tests declared with ASAN (state machines, network, work
# that outlives its owner) also have their leaks checked at exit; the others only their memory
# errors, since a screen test may end with a dialog's coroutine still waiting. They carry the CTest
# label "asan" (ctest -L asan runs just them).
option(KORTIVA_ASAN "Build with AddressSanitizer" OFF)
# The sanitized build compiles without optimisation (tests wait more than they compute; a compile
# costs about three quarters of one at -O1), with the build's line tables for its reports.
if(KORTIVA_ASAN)
  add_compile_options(-fsanitize=address -fno-omit-frame-pointer
    "$<$<CONFIG:RelWithDebInfo>:-O0>")
  add_link_options(-fsanitize=address)
endif()

# --- Targets ---------------------------------------------------------------------------------------

# kv_add_library(<name> SOURCES ... [LIBS ...] [NO_PCH] [NO_UNITY])
# A static library whose headers are included as "core/...", "features/...", "platform/...".
function(kv_add_library name)
  cmake_parse_arguments(ARG "NO_PCH;NO_UNITY" "" "SOURCES;LIBS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(KORTIVA_UNITY_LIBS AND NOT ARG_NO_UNITY)
    kv_unity_sources(${name} sources ${ARG_SOURCES})
    # A coroutine frame may hold a file-local type (a logging category, a helper).
    set(unity_options -Wno-subobject-linkage)
  endif()
  add_library(${name} STATIC ${sources})
  target_compile_options(${name} PRIVATE ${unity_options})
  target_include_directories(${name} PUBLIC ${KORTIVA_SOURCE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  kv_warnings(${name})
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${PROJECT_SOURCE_DIR}/tests/" in_tests)
  if(in_tests EQUAL 0)
    kv_test_code(${name} LIBRARY)
  endif()
  # Every precompiled header is made with Qt Core's definitions, which a library without Qt lacks.
  set(links_qt FALSE)
  foreach(lib IN LISTS ARG_LIBS)
    if(lib MATCHES "^(Qt6::|kv_)")
      set(links_qt TRUE)
    endif()
  endforeach()
  if(links_qt AND NOT ARG_NO_PCH)
    if(name MATCHES "_ui$" OR "Qt6::Widgets" IN_LIST ARG_LIBS)
      kv_use_pch(${name} widgets)
    else()
      kv_use_pch(${name} core)
    endif()
  endif()
endfunction()

# kv_add_sources(<library> <sources>...)
# More sources of a library made with kv_add_library, given from one of its subfolders: they are
# compiled in groups of their own, as the library's are.
function(kv_add_sources target)
  set(sources ${ARGN})
  if(KORTIVA_UNITY_LIBS)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(KV_UNITY_TARGET_DIRECTORY ${target})
    kv_unity_sources(${target}_${folder} sources ${ARGN})
  endif()
  target_sources(${target} PRIVATE ${sources})
endfunction()

# kv_add_test(<name> SOURCES ... [LIBS ...] [WIDGETS | GUI] [ASAN] [NO_PCH] [NO_UNITY])
# A GoogleTest program registered with CTest under <name>. WIDGETS tests run on the offscreen
# platform; GUI tests get a QGuiApplication there (painting, fonts, images) without linking the
# widgets. ASAN tests also have their leaks checked in the AddressSanitizer build (state machines,
# network, work that outlives its owner).
#
# The tests of one area (tests/core, tests/app, tests/features/<feature>, ...) are built into one
# executable, kv_tests_<area>, with the application object its most demanding test needs (widgets,
# else painting), their sources compiled a few files per group across tests: a test file costs most
# of its compile in what every test file instantiates (GoogleTest, the containers, JSON, coroutines),
# so merged groups and fewer links halve the build of the tests. Each test stays its own CTest entry: its program runs with a filter naming the
# suites its files declare (TEST, TEST_F, TEST_P, TYPED_TEST), so one process runs what that test's
# program ran before, with that test's environment. A test of the executable that no filter claims
# (a suite declared through a macro of one's own) runs under <executable>_unclaimed. Files of one
# group share a translation unit: helpers in anonymous namespaces of the tests of one area must
# have different names.
#
# kv_test_properties(<name> [INCLUDES <dir>...] [DEFINITIONS <NAME=value>...] [DEPENDS <target>...])
# gives the test's executable include folders, definitions and build dependencies.
function(kv_add_test name)
  cmake_parse_arguments(ARG "WIDGETS;GUI;ASAN;NO_PCH;NO_UNITY" "" "SOURCES;LIBS" ${ARGN})
  list(TRANSFORM ARG_LIBS REPLACE "^Qt6::Test$" kv_qt_test)
  if(ARG_WIDGETS)
    set(kind widgets)
  elseif(ARG_GUI)
    set(kind gui)
  else()
    set(kind core)
  endif()
  file(RELATIVE_PATH area ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(area MATCHES "^features/([^/]+)")
    set(area ${CMAKE_MATCH_1})
  else()
    string(REGEX REPLACE "/.*" "" area "${area}")
  endif()
  set(bundle kv_tests_${area})
  if(ARG_NO_PCH)
    string(APPEND bundle _nopch)
  endif()
  _kv_absolute(sources ${ARG_SOURCES})

  get_property(bundles GLOBAL PROPERTY KV_TEST_BUNDLES)
  if(NOT bundle IN_LIST bundles)
    set_property(GLOBAL APPEND PROPERTY KV_TEST_BUNDLES ${bundle})
    set_property(GLOBAL PROPERTY KV_BUNDLE_${bundle}_NO_PCH ${ARG_NO_PCH})
  endif()
  # The executable's application object serves its most demanding test: widgets, else painting.
  get_property(had GLOBAL PROPERTY KV_BUNDLE_${bundle}_KIND)
  if(kind STREQUAL "widgets" OR NOT had OR (kind STREQUAL "gui" AND had STREQUAL "core"))
    set_property(GLOBAL PROPERTY KV_BUNDLE_${bundle}_KIND ${kind})
  endif()
  set_property(GLOBAL APPEND PROPERTY KV_BUNDLE_${bundle}_TESTS ${name})
  set_property(GLOBAL APPEND PROPERTY KV_BUNDLE_${bundle}_LIBS ${ARG_LIBS})
  set_property(GLOBAL PROPERTY KV_TEST_${name}_BUNDLE ${bundle})
  set_property(GLOBAL PROPERTY KV_TEST_${name}_SOURCES ${sources})
  set_property(GLOBAL PROPERTY KV_TEST_${name}_ALONE ${ARG_NO_UNITY})
  set_property(GLOBAL PROPERTY KV_TEST_${name}_ASAN ${ARG_ASAN})
  set_property(GLOBAL PROPERTY KV_TEST_${name}_DIR ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# The paths given, relative to the current source folder, made absolute.
function(_kv_absolute out)
  set(paths)
  foreach(path IN LISTS ARGN)
    get_filename_component(absolute ${path} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND paths ${absolute})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

function(kv_test_properties name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;DEFINITIONS;DEPENDS" ${ARGN})
  get_property(bundle GLOBAL PROPERTY KV_TEST_${name}_BUNDLE)
  if(NOT bundle)
    message(FATAL_ERROR "kv_test_properties: no test named ${name}")
  endif()
  _kv_absolute(includes ${ARG_INCLUDES})
  set_property(GLOBAL APPEND PROPERTY KV_BUNDLE_${bundle}_INCLUDES ${includes})
  set_property(GLOBAL APPEND PROPERTY KV_BUNDLE_${bundle}_DEFINITIONS ${ARG_DEFINITIONS})
  set_property(GLOBAL APPEND PROPERTY KV_BUNDLE_${bundle}_DEPENDS ${ARG_DEPENDS})
endfunction()

# The suites the test files declare, as a GoogleTest filter: plain and fixture suites (S.*), typed
# suites (S/0.*) and parameterised ones (Prefix/S.*).
function(_kv_test_filter out)
  set(suites)
  foreach(source IN LISTS ARGN)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    file(STRINGS ${source} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t]*[A-Za-z_0-9]+")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*[A-Z_]+\\([ \t]*([A-Za-z_0-9]+)")
        list(APPEND suites ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(patterns)
  foreach(suite IN LISTS suites)
    list(APPEND patterns "${suite}.*" "${suite}/*" "*/${suite}.*")
  endforeach()
  list(JOIN patterns ":" filter)
  set(${out} "${filter}" PARENT_SCOPE)
endfunction()

# Test files in groups of this many per compile (across the tests of one executable).
set(KV_UNITY_TEST_GROUP_SIZE 10)

# Makes the test executables declared with kv_add_test and registers their tests. Called once, after
# every test folder.
function(kv_finish_tests)
  get_property(bundles GLOBAL PROPERTY KV_TEST_BUNDLES)
  foreach(bundle IN LISTS bundles)
    get_property(kind GLOBAL PROPERTY KV_BUNDLE_${bundle}_KIND)
    get_property(no_pch GLOBAL PROPERTY KV_BUNDLE_${bundle}_NO_PCH)
    get_property(tests GLOBAL PROPERTY KV_BUNDLE_${bundle}_TESTS)
    get_property(libs GLOBAL PROPERTY KV_BUNDLE_${bundle}_LIBS)
    get_property(includes GLOBAL PROPERTY KV_BUNDLE_${bundle}_INCLUDES)
    get_property(definitions GLOBAL PROPERTY KV_BUNDLE_${bundle}_DEFINITIONS)
    get_property(depends GLOBAL PROPERTY KV_BUNDLE_${bundle}_DEPENDS)

    # The files of the tests that share groups (in the order of the tests), in groups of their own
    # size; the others compiled alone.
    set(candidates)
    set(alone)
    foreach(test IN LISTS tests)
      get_property(sources GLOBAL PROPERTY KV_TEST_${test}_SOURCES)
      get_property(test_alone GLOBAL PROPERTY KV_TEST_${test}_ALONE)
      if(test_alone OR NOT KORTIVA_UNITY_TESTS)
        list(APPEND alone ${sources})
      else()
        list(APPEND candidates ${sources})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES candidates)
    set(sources ${alone})
    if(candidates)
      set(KV_UNITY_GROUP_SIZE ${KV_UNITY_TEST_GROUP_SIZE})
      kv_unity_sources(${bundle} grouped ${candidates})
      list(APPEND sources ${grouped})
    endif()
    list(REMOVE_DUPLICATES sources)

    add_executable(${bundle} ${sources} $<TARGET_OBJECTS:kv_test_main_${kind}>)
    if(kind STREQUAL "widgets")
      target_link_libraries(${bundle} PRIVATE Qt6::Widgets kv_qt_test)
    elseif(kind STREQUAL "gui")
      target_link_libraries(${bundle} PRIVATE Qt6::Gui)
    endif()
    list(REMOVE_DUPLICATES libs)
    target_link_libraries(${bundle} PRIVATE kv_test_support ${libs})
    if(includes)
      list(REMOVE_DUPLICATES includes)
      target_include_directories(${bundle} PRIVATE ${includes})
    endif()
    if(definitions)
      list(REMOVE_DUPLICATES definitions)
      target_compile_definitions(${bundle} PRIVATE ${definitions})
    endif()
    if(depends)
      list(REMOVE_DUPLICATES depends)
      add_dependencies(${bundle} ${depends})
    endif()
    kv_warnings(${bundle})
    kv_test_code(${bundle})
    # A fixture in an anonymous namespace is fine in a test file, also when it is not the first file
    # of its group.
    target_compile_options(${bundle} PRIVATE -Wno-subobject-linkage)
    if(NOT no_pch)
      if(kind STREQUAL "widgets")
        kv_use_pch(${bundle} test_widgets)
      else()
        kv_use_pch(${bundle} test)
      endif()
    endif()

    set(claimed)
    foreach(test IN LISTS tests)
      get_property(sources GLOBAL PROPERTY KV_TEST_${test}_SOURCES)
      get_property(asan GLOBAL PROPERTY KV_TEST_${test}_ASAN)
      get_property(dir GLOBAL PROPERTY KV_TEST_${test}_DIR)
      _kv_test_filter(filter ${sources})
      if(NOT filter)
        message(FATAL_ERROR "kv_add_test(${test}): its files declare no test")
      endif()
      list(APPEND claimed ${filter})
      add_test(NAME ${test} COMMAND ${bundle} --gtest_filter=${filter} WORKING_DIRECTORY ${dir})
      _kv_test_environment(${test} ${asan})
    endforeach()
    list(JOIN claimed ":" claimed)
    add_test(NAME ${bundle}_unclaimed COMMAND ${bundle} --gtest_filter=-${claimed})
    _kv_test_environment(${bundle}_unclaimed FALSE)
  endforeach()
endfunction()

function(_kv_test_environment test asan)
  set(environment "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false")
  # A local's address kept past its function's return (a callback that outlives the test body that
  # made it) is caught too: returned frames stay poisoned.
  if(KORTIVA_ASAN AND NOT asan)
    list(APPEND environment "ASAN_OPTIONS=detect_stack_use_after_return=1:detect_leaks=0")
  elseif(KORTIVA_ASAN)
    list(APPEND environment "ASAN_OPTIONS=detect_stack_use_after_return=1")
  endif()
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  if(asan)
    set_tests_properties(${test} PROPERTIES LABELS asan)
  endif()
endfunction()

# Layers: platform <- core <- features <- app. kv_check_layer_links() (called once every target under
# src/ exists) stops the configuration when a target links a target of a higher layer, or when a
# logic target (not *_ui) links a widget target (*_ui). The layer of a target is the folder it is
# defined in. Includes are checked by scripts/check_layers, run as a test.
function(_kv_layer_of_dir dir out)
  file(RELATIVE_PATH rel ${KORTIVA_SOURCE_ROOT} ${dir})
  if(rel MATCHES "^platform(/|$)")
    set(${out} 0 PARENT_SCOPE)
  elseif(rel MATCHES "^core(/|$)")
    set(${out} 1 PARENT_SCOPE)
  elseif(rel MATCHES "^features(/|$)")
    set(${out} 2 PARENT_SCOPE)
  elseif(rel MATCHES "^app(/|$)")
    set(${out} 3 PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(_kv_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _kv_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(kv_check_layer_links)
  set(names platform core features app)
  _kv_targets_under(${KORTIVA_SOURCE_ROOT} targets)
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    _kv_layer_of_dir(${dir} layer)
    set(layer_${target} ${layer})
  endforeach()
  set(failures "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(NOT libs)
      continue()
    endif()
    foreach(lib IN LISTS libs)
      if(NOT DEFINED layer_${lib} OR "${layer_${lib}}" STREQUAL "")
        continue()
      endif()
      if(layer_${lib} GREATER layer_${target})
        list(GET names ${layer_${target}} from)
        list(GET names ${layer_${lib}} to)
        list(APPEND failures "${target} (${from}) links ${lib} (${to})")
      elseif(type STREQUAL "STATIC_LIBRARY" AND NOT target MATCHES "_ui$" AND lib MATCHES "_ui$")
        list(APPEND failures "${target} (logic) links the widget target ${lib}")
      endif()
    endforeach()
  endforeach()
  if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Targets link against the layers (platform <- core <- features <- app):\n  ${text}")
  endif()
endfunction()

# kv_add_link_probes(): a static library links what it uses, or a program that links it alone fails to
# link while every program linking it beside another library that happens to bring the missing one
# builds. For each static library under src/, a program of an empty main() links the library's every
# object (whole archive) with only what the library itself names, so a library that uses another
# without naming it stops the build at its probe. Probes are built with the tests
# (KORTIVA_BUILD_TESTS), into bin/link_probes/.
function(kv_add_link_probes)
  if(NOT KORTIVA_BUILD_TESTS)
    return()
  endif()
  set(main ${CMAKE_BINARY_DIR}/kv_link_probe_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  _kv_targets_under(${KORTIVA_SOURCE_ROOT} targets)
  add_library(kv_link_probe_main OBJECT ${main})
  set_target_properties(kv_link_probe_main PROPERTIES AUTOMOC OFF AUTORCC OFF)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    set(probe kv_link_probe_${target})
    add_executable(${probe} $<TARGET_OBJECTS:kv_link_probe_main>)
    set_target_properties(${probe} PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/link_probes AUTOMOC OFF AUTORCC OFF)
    target_link_libraries(${probe} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
  endforeach()
endfunction()

# --- moc ------------------------------------------------------------------------------------------
#
# AUTOMOC is on for every target, yet most targets (nearly every test) declare no Q_OBJECT class: for
# them it would still run a generator step and compile an empty file. kv_settle_moc(), called once
# every target exists, looks where AUTOMOC looks (a target's sources and the header beside each
# source) and turns it off for a target whose files name none of the macros moc reads. Where moc
# output does come from headers, that file holds a compile of real size (every moc output of the
# target): it is given the target's precompiled header. Where it does not (moc classes only in .cpp
# files, which include their own output), the file is empty and left without the header.
set(KV_MOC_MACROS "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA")

function(_kv_names_moc_macro file out)
  set(found FALSE)
  if(EXISTS ${file})
    file(STRINGS ${file} hits REGEX "(^|[^A-Za-z0-9_])(${KV_MOC_MACROS})([^A-Za-z0-9_]|$)" LIMIT_COUNT 1)
    if(hits)
      set(found TRUE)
    endif()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(kv_settle_moc)
  _kv_targets_under(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(in_headers FALSE)
    set(in_sources FALSE)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${dir})
      if(absolute MATCHES "/kv_unity/")
        continue()
      endif()
      if(absolute MATCHES "\\.(h|hpp)$")
        _kv_names_moc_macro(${absolute} hit)
        if(hit)
          set(in_headers TRUE)
        endif()
      elseif(absolute MATCHES "\\.cpp$")
        _kv_names_moc_macro(${absolute} hit)
        if(hit)
          set(in_sources TRUE)
        endif()
        string(REGEX REPLACE "\\.cpp$" ".h" header ${absolute})
        _kv_names_moc_macro(${header} hit)
        if(hit)
          set(in_headers TRUE)
        endif()
      endif()
    endforeach()
    if(NOT in_headers AND NOT in_sources)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    elseif(NOT in_headers)
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
