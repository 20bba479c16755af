# ccache settings for this clone, independent of the user's ccache.conf.
#
# When the compiler launcher is ccache (scripts/lib/common.sh configures it so), it runs with:
#   - base_dir = the clone's root: paths inside the clone are hashed relative to it, so another clone
#     of the repository on the same machine hits the same cache entries;
#   - hash_dir = false: the build folder is not hashed either (objects taken from another clone keep
#     that clone's folder as the working directory in their debug information);
#   - sloppiness pch_defines,time_macros: needed to cache files compiled with a precompiled header;
#     include_file_mtime,include_file_ctime: a header is judged by its content, not its dates (ccache
#     otherwise refuses to record headers written moments before the compile, such as the generated
#     precompiled header and moc output).
# The settings travel in the launcher's environment, so they hold for builds started by hand too.

set(KORTIVA_CCACHE_SLOPPINESS "pch_defines,time_macros,include_file_mtime,include_file_ctime")

if(CMAKE_CXX_COMPILER_LAUNCHER)
  list(GET CMAKE_CXX_COMPILER_LAUNCHER 0 kv_launcher)
  get_filename_component(kv_launcher_name "${kv_launcher}" NAME)
  if(kv_launcher_name STREQUAL "ccache")
    find_program(KORTIVA_ENV_PROGRAM env REQUIRED)
    # A normal variable over the cache entry: the targets of this project take the wrapped launcher.
    set(CMAKE_CXX_COMPILER_LAUNCHER
      ${KORTIVA_ENV_PROGRAM}
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=${KORTIVA_CCACHE_SLOPPINESS}
      ${CMAKE_CXX_COMPILER_LAUNCHER})
    message(STATUS "ccache: base dir ${PROJECT_SOURCE_DIR}, sloppiness ${KORTIVA_CCACHE_SLOPPINESS}")
  endif()
  unset(kv_launcher)
  unset(kv_launcher_name)
endif()
