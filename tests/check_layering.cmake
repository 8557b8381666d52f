# Fails when a folder includes a header from a folder above it, or when a
# plain C++ folder includes Qt. Run by CTest:
#   cmake -DSOURCE_DIR=<repository> -P check_layering.cmake
# Each folder lists the folders whose headers it may include (its own
# included); system headers <...> are allowed except Qt's outside the Qt
# folders.
cmake_minimum_required(VERSION 3.25)

set(allowed_design   design platform)
set(allowed_editor   editor design helperlib platform)
set(allowed_plan     plan design platform)
set(allowed_layout   layout plan design helperlib platform)
set(allowed_commands commands editor layout plan design helperlib platform)
set(allowed_testing  testing plan design platform)
set(allowed_dialogs  dialogs design platform)
set(allowed_app      app dialogs commands editor layout plan design helperlib platform)
set(qt_folders app dialogs)

set(problems "")
foreach(folder design plan editor layout commands testing dialogs app)
  file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "<(Q[A-Za-z]*|qt[A-Za-z]*/)")
        if(NOT folder IN_LIST qt_folders)
          string(APPEND problems "${f}: Qt in a plain C++ folder: ${line}\n")
        endif()
      elseif(line MATCHES "\"([^\"/]+)/[^\"]*\"")
        if(NOT CMAKE_MATCH_1 IN_LIST allowed_${folder})
          string(APPEND problems "${f}: ${folder}/ may not include ${CMAKE_MATCH_1}/: ${line}\n")
        endif()
      elseif(line MATCHES "\"[^\"]*\"")
        string(APPEND problems "${f}: include with the folder named, as everywhere else: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Layering broken:\n${problems}")
endif()
