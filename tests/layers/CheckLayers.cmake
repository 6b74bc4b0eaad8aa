# Checks the layers of a source tree against the table the build writes:
#   cmake -DSOURCE_DIR=<src> -DLAYERS=<layers.cmake> -P CheckLayers.cmake
# Every .cpp and .h under the tree must
# - lie in a folder of some layer, and be listed in its folder's
#   CMakeLists.txt (a file left out would go unbuilt, or be found only when
#   something links it);
# - include only headers of its own layer and of the layers below it. An
#   include is told by its first folders ("engine/Display.h"); the longest
#   folder of the table that fits decides ("face/model" before "face").
cmake_minimum_required(VERSION 3.25)
include(${LAYERS})

set(folders "")
foreach(layer IN LISTS QXZTK_LAYERS)
    foreach(folder IN LISTS QXZTK_LAYER_${layer}_DIRS)
        list(APPEND folders ${folder})
        set(layer_of_${folder} ${layer})
    endforeach()
endforeach()

# The layer of a path relative to the tree, or "" when no folder holds it.
function(layer_of path out)
    set(best "")
    set(best_length 0)
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}/" length)
        string(SUBSTRING "${path}" 0 ${length} head)
        if(head STREQUAL "${folder}/" AND length GREATER best_length)
            set(best ${layer_of_${folder}})
            set(best_length ${length})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(faults 0)
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(SORT files)
foreach(file IN LISTS files)
    layer_of(${file} layer)
    if(layer STREQUAL "")
        message("${file} lies in no folder of a layer")
        math(EXPR faults "${faults} + 1")
        continue()
    endif()
    if(NOT "${SOURCE_DIR}/${file}" IN_LIST QXZTK_LISTED)
        message("${file} is in no list: add it to its folder's CMakeLists.txt")
        math(EXPR faults "${faults} + 1")
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        layer_of(${header} included)
        if(included STREQUAL "" OR included IN_LIST QXZTK_LAYER_${layer}_ALLOWED)
            continue()
        endif()
        message("${file} includes ${header}: ${layer} may not include ${included}, "
                "a layer it does not stand on")
        math(EXPR faults "${faults} + 1")
    endforeach()
endforeach()

if(faults EQUAL 1)
    message(FATAL_ERROR "1 fault")
elseif(faults GREATER 1)
    message(FATAL_ERROR "${faults} faults")
endif()
list(LENGTH files count)
message("${count} files checked")
