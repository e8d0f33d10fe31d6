# Precompiled headers: the Qt and standard headers nearly every file includes, compiled once per kind of
# target and shared by every target of that kind (REUSE_FROM): the program's libraries and the fuzz targets.
# A compiler takes a shared PCH only when the user defines every macro the PCH was made with: each kind's PCH
# target links just the Qt modules that all its users link, and never a library of ours (which would also make
# the libraries wait for it). Logic code gets QtCore-level headers only, since it includes no QtGui or
# QtWidgets; windows add the widgets. Tests use none: they are compiled a folder at a time (tests/CMakeLists.txt).
# Whether they pay depends on the compiler and on how many compilers run at once. Clang maps its PCH and reads
# only what a file uses: always on. gcc reads the whole PCH (160-210 MB) into every compile, whose page faults cost
# far more when many compile at once: the whole gcc build took 10.2 min with and 12.7 min without on 2 cores,
# but 7.7 min with and 5.0 min without on 8. AUTO turns it on for gcc on machines of up to 4 processors.
# -DTAVRIN_PCH=OFF builds without them, to check that every file includes what it uses.
set(TAVRIN_PCH AUTO CACHE STRING "Share precompiled Qt and standard headers between targets: AUTO, ON or OFF")
if(TAVRIN_PCH STREQUAL "AUTO")
    # The processors this process may run on (nproc follows the CPU affinity, as the Makefile's job count does).
    execute_process(COMMAND nproc OUTPUT_VARIABLE _processors OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _nprocFailed)
    if(_nprocFailed)
        cmake_host_system_information(RESULT _processors QUERY NUMBER_OF_LOGICAL_CORES)
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR _processors LESS_EQUAL 4)
        set(TAVRIN_PCH ON)
    else()
        set(TAVRIN_PCH OFF)
    endif()
    message(STATUS "Precompiled headers: ${TAVRIN_PCH} (${CMAKE_CXX_COMPILER_ID}, ${_processors} processors)")
endif()

set(TAVRIN_PCH_LOGIC_HEADERS
    <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <span> <string> <string_view>
    <unordered_map> <utility> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QSet> <QString> <QStringList>
    <QStringView> <QVariant> <QtGlobal>)
set(TAVRIN_PCH_UI_HEADERS
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QFrame> <QGridLayout> <QGroupBox> <QHBoxLayout>
    <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPlainTextEdit> <QPushButton> <QRadioButton>
    <QTabWidget> <QToolButton> <QVBoxLayout> <QWidget>)

if(TAVRIN_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC silently ignores a PCH it cannot use; the warning keeps the build from getting slow unnoticed.
    add_compile_options(-Winvalid-pch)
endif()

# The PCH target of one kind: an object library of an empty file.
function(tavrin_pch_target name)
    cmake_parse_arguments(PARSE_ARGV 1 _pch "" "" "LINKS;HEADERS")
    if(NOT TAVRIN_PCH)
        return()
    endif()
    add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/platform/Empty.cpp)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${name} PRIVATE ${_pch_LINKS})
    target_precompile_headers(${name} PRIVATE ${_pch_HEADERS})
endfunction()

# Makes the targets use the PCH of that kind.
function(tavrin_use_pch kind)
    if(NOT TAVRIN_PCH)
        return()
    endif()
    foreach(_target ${ARGN})
        target_precompile_headers(${_target} REUSE_FROM tavrin_pch_${kind})
        # The file moc's output gathers in is mostly empty (a test includes its own moc file), and loading a
        # PCH costs seconds of CPU even for an empty file: it compiles without.
        get_target_property(_bin ${_target} BINARY_DIR)
        set_source_files_properties(${_bin}/${_target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${_target}
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
endfunction()
