# Precompiled headers: the Qt and standard headers nearly every file includes, compiled once per kind of
# target and shared by every target of that kind (REUSE_FROM). A compiler takes a shared PCH only when the
# user defines every macro the PCH was made with: each kind's PCH target links just the Qt modules that all
# its users link, and never a library of ours (which would also make the libraries wait for it). Logic code gets QtCore-level headers only, since it includes no
# QtGui or QtWidgets; windows add the widgets; tests add QtTest. -DTAVRIN_PCH=OFF builds without them, to
# check that every file includes what it uses.
option(TAVRIN_PCH "Share precompiled Qt and standard headers between targets" ON)

set(TAVRIN_PCH_LOGIC_HEADERS
    <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <span> <string> <string_view>
    <unordered_map> <utility> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QSet> <QString> <QStringList>
    <QStringView> <QVariant> <QtGlobal>)
set(TAVRIN_PCH_UI_HEADERS
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QFrame> <QGridLayout> <QGroupBox> <QHBoxLayout>
    <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPlainTextEdit> <QPushButton> <QRadioButton>
    <QTabWidget> <QToolButton> <QVBoxLayout> <QWidget>)

set(TAVRIN_PCH_TEST_HEADERS <QtTest>)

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
