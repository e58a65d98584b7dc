# SPDX-License-Identifier: GPL-3.0-or-later
# The window on Windows: veltrim.exe on the static Qt that scripts/windows builds into its cache,
# a program of the Windows subsystem (no console) with nothing but system DLLs beside it, the logo
# as its file icon, an application manifest and a version resource.
set(VELTRIM_QT "" CACHE PATH "Prefix of the static Qt built for Windows")
if(NOT VELTRIM_GUI)
    return()
endif()
if(NOT EXISTS ${VELTRIM_QT}/lib/cmake/Qt6/Qt6Config.cmake)
    message(FATAL_ERROR "Static Qt for Windows not found in '${VELTRIM_QT}': run scripts/windows deps")
endif()
# As Qt's own toolchain file does: the prefix is one more root for the cross build's search, and
# Debian's Qt gives the tools that run on this machine (moc, rcc).
list(PREPEND CMAKE_PREFIX_PATH ${VELTRIM_QT}/lib/cmake)
list(PREPEND CMAKE_FIND_ROOT_PATH ${VELTRIM_QT})
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# The Windows parts of a target of the window, called where it is made.
function(veltrim_janela_windows alvo)
    set_target_properties(${alvo} PROPERTIES WIN32_EXECUTABLE ON)
    # A static Qt finds its plugins only when the program links them in: the windows platform,
    # offscreen for runs without a screen, and the ICO image format of the window icon. The
    # style is Fusion, which is part of the widgets library.
    qt_import_plugins(${alvo}
        INCLUDE_BY_TYPE platforms Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin
        INCLUDE_BY_TYPE imageformats Qt6::QICOPlugin)

    set(VELTRIM_VERSAO_NUMEROS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    configure_file(${PROJECT_SOURCE_DIR}/windows/versao.h.in ${PROJECT_BINARY_DIR}/windows/versao.h @ONLY)
    target_sources(${alvo} PRIVATE ${PROJECT_SOURCE_DIR}/windows/veltrim.rc)
    # windres also looks for the icon and the manifest in the include folders.
    target_include_directories(${alvo} PRIVATE ${PROJECT_BINARY_DIR}/windows ${PROJECT_SOURCE_DIR}/resources
                               ${PROJECT_SOURCE_DIR}/windows)
endfunction()