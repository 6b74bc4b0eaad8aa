# Installs the build in BUILD into a fresh PREFIX and checks that the desktop
# finds everything there: the program, its menu entry and its icon at every
# size (each PNG of the size its folder names).
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

if(NOT EXISTS "${PREFIX}/bin/qxztk")
    message(FATAL_ERROR "no bin/qxztk")
endif()
file(GLOB media "${PREFIX}/lib*/qxztk/libqxztk_media.so" "${PREFIX}/lib/*/qxztk/libqxztk_media.so")
if(NOT media)
    message(FATAL_ERROR "no libqxztk_media.so in the library folder")
endif()

set(desktop "${PREFIX}/share/applications/qxztk.desktop")
file(READ "${desktop}" entry)
# One main category, so that menus list the program once.
foreach(line "Exec=qxztk" "Icon=qxztk" "Type=Application" "Name=qxztk simulation"
        "Categories=Utility;Calculator;")
    string(FIND "${entry}" "${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${desktop} lacks ${line}")
    endif()
endforeach()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
    # Hints count too: the validator passes an entry it still warns about.
    execute_process(COMMAND "${VALIDATE}" "${desktop}" RESULT_VARIABLE result
                    OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT result EQUAL 0 OR NOT said STREQUAL "")
        message(FATAL_ERROR "desktop-file-validate: ${desktop}: ${said}")
    endif()
endif()

foreach(size 16 22 24 32 48 64 128 256 512)
    set(png "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/qxztk.png")
    if(NOT EXISTS "${png}")
        message(FATAL_ERROR "no ${png}")
    endif()
    # The PNG signature, then the IHDR chunk with the width and height.
    file(READ "${png}" head LIMIT 24 HEX)
    string(SUBSTRING "${head}" 0 16 signature)
    string(SUBSTRING "${head}" 32 8 width)
    string(SUBSTRING "${head}" 40 8 height)
    math(EXPR w "0x${width}")
    math(EXPR h "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT w EQUAL size OR NOT h EQUAL size)
        message(FATAL_ERROR "${png} is not a ${size} x ${size} PNG")
    endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
