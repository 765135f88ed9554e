# Checks that the source folders form layers: every `#include "folder/..."` in Sources/ (.h, .cpp, .mm)
# names the including file's own folder or a folder that the table below lets that folder include.
# Prints each forbidden include with its file and line and fails when there is one.
#
#     cmake -P scripts/layers.cmake                 (checks the Sources/ beside this script)
#     cmake -DSOURCES=DIR -P scripts/layers.cmake   (checks DIR, laid out as Sources/)
#
# ctest runs it as the test "layers".

cmake_minimum_required(VERSION 3.25)

# The table, bottom layer first: "folder: the folders it may include". A folder may include only
# folders listed before it (lower layers), so the layers cannot form a circle. In the application's table
# "core" stands for every folder of the core.
set(CORE_LIBRARY CleanerCore)
set(CORE_LAYERS
    "text:"
    "rules: text"
    "system: text rules"
    "entries: text rules"
    "sizing: text"
    "clean: text system entries"
    "devices: text rules system entries sizing clean"
    "docker: text rules system entries sizing clean"
    "sessions: text rules system entries sizing clean"
    "worktrees: text rules system entries sizing clean sessions"
    "scan: text rules system entries sizing clean devices docker sessions worktrees"
)
set(APP_LIBRARY BrimwellApp)
set(APP_LAYERS
    "strings: core"
    "platform: core"
    "model: core strings"
    "theme: core strings model"
    "chart: core strings model theme"
    "panels: core strings platform model theme"
    "app: core strings platform model theme chart panels"
)

if(NOT SOURCES)
    get_filename_component(SOURCES "${CMAKE_CURRENT_LIST_DIR}/../Sources" ABSOLUTE)
endif()

# Reads a table into <prefix>_FOLDERS (in order) and <prefix>.<folder> (what it may include); a
# table that lets a folder include one not listed before it stops the check.
function(read_layers prefix library_core)
    set(folders)
    foreach(row IN LISTS ARGN)
        if(NOT row MATCHES "^([A-Za-z0-9_]+):(.*)$")
            message(FATAL_ERROR "layer table: \"${row}\" is not \"folder: folders\"")
        endif()
        set(folder ${CMAKE_MATCH_1})
        separate_arguments(allowed UNIX_COMMAND "${CMAKE_MATCH_2}")
        set(expanded)
        foreach(name IN LISTS allowed)
            if(name STREQUAL "core" AND library_core)
                list(APPEND expanded ${library_core})
            elseif(name IN_LIST folders)
                list(APPEND expanded ${name})
            else()
                message(FATAL_ERROR "layer table: ${folder} may include ${name}, which is not listed before it")
            endif()
        endforeach()
        list(APPEND folders ${folder})
        set(${prefix}.${folder} ${expanded} PARENT_SCOPE)
    endforeach()
    set(${prefix}_FOLDERS ${folders} PARENT_SCOPE)
endfunction()

read_layers(CORE "" ${CORE_LAYERS})
read_layers(APP "${CORE_FOLDERS}" ${APP_LAYERS})

set(broken FALSE)
foreach(prefix CORE APP)
    set(root "${SOURCES}/${${prefix}_LIBRARY}")
    get_filename_component(top "${SOURCES}" DIRECTORY)
    file(GLOB_RECURSE files RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp" "${root}/*.mm")
    list(SORT files)
    foreach(file IN LISTS files)
        string(REGEX MATCH "^[^/]*" folder "${file}")
        if(folder STREQUAL file)
            set(folder "")
        endif()
        file(READ "${root}/${file}" text)
        if(NOT text MATCHES "#[ \t]*(include|import)[ \t]*\"[A-Za-z0-9_]+/")
            continue()
        endif()
        # One list element per line; brackets, backslashes and semicolons would bend the list.
        string(REGEX REPLACE "[][\\;]" "_" text "${text}")
        string(REPLACE "\n" ";" lines "${text}")
        set(number 0)
        foreach(line IN LISTS lines)
            math(EXPR number "${number} + 1")
            if(NOT line MATCHES "^[ \t]*#[ \t]*(include|import)[ \t]*\"(([A-Za-z0-9_]+)/[^\"]*)\"")
                continue()
            endif()
            set(included "${CMAKE_MATCH_2}")
            set(target "${CMAKE_MATCH_3}")
            if(target STREQUAL folder)
                continue()
            endif()
            if(NOT folder IN_LIST ${prefix}_FOLDERS)
                set(reason "${folder}/ is no folder of the layer table")
            elseif(target IN_LIST ${prefix}.${folder})
                continue()
            else()
                set(reason "${folder}/ may not include ${target}/")
            endif()
            file(RELATIVE_PATH shown "${top}" "${root}/${file}")
            message(NOTICE "${shown}:${number}: #include \"${included}\": ${reason}")
            set(broken TRUE)
        endforeach()
    endforeach()
endforeach()

if(broken)
    message(FATAL_ERROR "Includes above break the layers of Sources/ (the table is in scripts/layers.cmake)")
endif()
