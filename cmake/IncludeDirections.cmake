# The include-direction check: the link checks of CMakeLists.txt see only what a library links, not a header it
# uses without linking (a struct, an inline function, an enum). This reads the #include lines of every source of
# the program and fails the configure step when
# - a file includes a header of a later layer (TAVRIN_INCLUDE_LAYERS, in order; folders named together in one
#   entry, "a|b", are one layer and may not include each other);
# - a logic file (outside every ui/ folder) includes a window header (from a ui/ folder); the painting helpers
#   of platform/gui need no widgets and are open to logic;
# - the main program includes the updater, or the updater includes the main program but for core/Constants.h;
# - a file includes by a path with "../": project sources include from the source folder.
# Both forms are read, "…" and <…>; an angle include counts when its path starts with a folder of the project
# (the others are Qt's and the system's). A program's main.cpp (app/, updater/main.cpp) wires everything and is
# left out.

# Source files of the script engine that still call up into a later layer of it: the running engine makes the
# function sets and data classes a script asks for, and the function table frees what native rows hold. Their
# headers stack; these calls are named one by one, a new one fails the check, and an entry no longer needed
# must go.
set(TAVRIN_INCLUDE_UPWARD_KNOWN
    expr/parse/FuncRegistry.cpp>expr/run/NativeBridge.h
    expr/run/ExPars.cpp>expr/classes/DataClasses.h
    expr/run/ExPars.cpp>expr/classes/ExFuncs.h
    expr/run/UserLib.cpp>expr/classes/ExFuncs.h
    expr/run/Variable.cpp>expr/classes/DataClasses.h
    expr/run/Variable.cpp>expr/classes/ExFuncs.h
    expr/run/Vars.cpp>expr/classes/ExFuncs.h
    expr/value/EngineResources.cpp>expr/parse/FuncRegistry.h)

# The layer (index into TAVRIN_INCLUDE_LAYERS) of a path relative to the source folder, -1 when none holds it.
# The entry with the longest matching folder wins, so a capability folder may have a layer of its own.
function(tavrin_include_layer path out)
    set(_best -1)
    set(_bestLength 0)
    set(_index 0)
    foreach(_entry ${TAVRIN_INCLUDE_LAYERS})
        string(REPLACE "|" ";" _folders "${_entry}")
        foreach(_folder ${_folders})
            string(LENGTH "${_folder}/" _length)
            string(SUBSTRING "${path}" 0 ${_length} _head)
            if(_head STREQUAL "${_folder}/" AND _length GREATER _bestLength)
                set(_best ${_index})
                set(_bestLength ${_length})
            endif()
        endforeach()
        math(EXPR _index "${_index} + 1")
    endforeach()
    set(${out} ${_best} PARENT_SCOPE)
endfunction()

function(tavrin_check_include_directions)
    set(_problems)
    set(_knownSeen)
    set(_projectFolders platform updater app ${TAVRIN_SUBSYSTEMS})
    file(GLOB_RECURSE _files RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/platform/*.h ${CMAKE_SOURCE_DIR}/platform/*.cpp
         ${CMAKE_SOURCE_DIR}/updater/*.h ${CMAKE_SOURCE_DIR}/updater/*.cpp)
    foreach(_sub ${TAVRIN_SUBSYSTEMS})
        file(GLOB_RECURSE _subFiles RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/${_sub}/*.h ${CMAKE_SOURCE_DIR}/${_sub}/*.cpp)
        list(APPEND _files ${_subFiles})
    endforeach()
    foreach(_file ${_files})
        if(_file STREQUAL "updater/main.cpp")
            continue()
        endif()
        file(STRINGS ${CMAKE_SOURCE_DIR}/${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        if(NOT _includes)
            continue()
        endif()
        tavrin_include_layer(${_file} _fileLayer)
        string(REGEX MATCH "(^|/)ui/" _fileIsUi "${_file}")
        string(REGEX MATCH "^updater/" _fileIsUpdater "${_file}")
        foreach(_line ${_includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" _header "${_line}")
            if(_header MATCHES "(^|/)\\.\\./")
                list(APPEND _problems "${_file} includes ${_header} by a ../ path: include from the source folder")
                continue()
            endif()
            if(_line MATCHES "^[ \t]*#[ \t]*include[ \t]*<")
                string(REGEX REPLACE "/.*" "" _top "${_header}")
                if(NOT _header MATCHES "/" OR NOT _top IN_LIST _projectFolders)
                    continue()
                endif()
            endif()
            if(NOT _header MATCHES "/")
                continue()
            endif()
            tavrin_include_layer(${_header} _headerLayer)
            if(_fileLayer GREATER_EQUAL 0 AND _headerLayer GREATER _fileLayer)
                if("${_file}>${_header}" IN_LIST TAVRIN_INCLUDE_UPWARD_KNOWN)
                    list(APPEND _knownSeen "${_file}>${_header}")
                else()
                    list(APPEND _problems "${_file} includes ${_header} of a later layer")
                endif()
            endif()
            if(_fileLayer GREATER_EQUAL 0 AND _headerLayer EQUAL _fileLayer)
                # One entry "a|b": its folders may not include each other.
                list(GET TAVRIN_INCLUDE_LAYERS ${_fileLayer} _entry)
                if(_entry MATCHES "\\|")
                    string(REGEX MATCH "^[^/]+/[^/]+/" _fileFolder "${_file}")
                    string(REGEX MATCH "^[^/]+/[^/]+/" _headerFolder "${_header}")
                    if(NOT _fileFolder STREQUAL _headerFolder)
                        list(APPEND _problems "${_file} includes ${_header} of a layer beside its own")
                    endif()
                endif()
            endif()
            if(NOT _fileIsUi AND _header MATCHES "(^|/)ui/")
                list(APPEND _problems "${_file} is logic and includes the window header ${_header}")
            endif()
            if(_fileIsUpdater AND _headerLayer GREATER 0 AND NOT _header STREQUAL "core/Constants.h")
                list(APPEND _problems "${_file} of the updater includes ${_header} of the main program")
            endif()
            if(NOT _fileIsUpdater AND _header MATCHES "^updater/")
                list(APPEND _problems "${_file} of the main program includes ${_header} of the updater")
            endif()
        endforeach()
    endforeach()
    foreach(_known ${TAVRIN_INCLUDE_UPWARD_KNOWN})
        if(NOT _known IN_LIST _knownSeen)
            list(APPEND _problems "${_known} is listed as a known call up but no longer made: drop it from the list")
        endif()
    endforeach()
    if(_problems)
        list(JOIN _problems "\n  " _text)
        message(FATAL_ERROR "Includes against the direction of the layers:\n  ${_text}")
    endif()
endfunction()
