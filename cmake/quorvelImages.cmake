# quorvel_add_images(TARGET target PICTURES picture... [FORMAT form] [OPTIONS option...]
#                    [OUTPUT file] [FOLDER dir])
# Converts the pictures with quorvel-image as a step of target's build: into FOLDER (default
# quorvel_images/<target> in the current build folder), one file each named after its picture,
# or all into the one file OUTPUT. The outputs join target's sources and FOLDER its include
# folders; each is made again only when its pictures or the program change (a depfile says which).
include_guard(GLOBAL)
if(CMAKE_VERSION VERSION_LESS 3.20)
  message(FATAL_ERROR "quorvel_add_images needs CMake 3.20 or later, for DEPFILE with the Makefile generators")
endif()
# The function keeps the policies of this file (include() gives it its own), whatever the project's.
cmake_policy(VERSION 3.20)

function(quorvel_add_images)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;FORMAT;OUTPUT;FOLDER" "PICTURES;OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quorvel_add_images: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TARGET OR NOT TARGET "${arg_TARGET}")
    message(FATAL_ERROR "quorvel_add_images: TARGET must name a target, not '${arg_TARGET}'")
  endif()
  if(NOT arg_PICTURES)
    message(FATAL_ERROR "quorvel_add_images: no PICTURES for ${arg_TARGET}")
  endif()
  if(NOT arg_FORMAT)
    set(arg_FORMAT c)
  endif()
  # What quorvel-image names a file it writes into a folder, by form.
  set(extension_c .h)
  set(extension_bytes .h)
  set(extension_raw .raw)
  set(extension_micropython .py)
  set(extension_lvgl9 .c)
  set(extension_lvgl9-bin .bin)
  set(extension_lvgl8 .c)
  string(TOLOWER "${arg_FORMAT}" form)
  if(NOT DEFINED "extension_${form}")
    message(FATAL_ERROR "quorvel_add_images: FORMAT ${arg_FORMAT} is none of c, bytes, raw, micropython, lvgl9, lvgl9-bin, lvgl8")
  endif()
  if(NOT arg_FOLDER)
    set(arg_FOLDER "quorvel_images/${arg_TARGET}")
  endif()
  cmake_path(ABSOLUTE_PATH arg_FOLDER BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE)
  file(MAKE_DIRECTORY "${arg_FOLDER}")

  set(pictures "")
  foreach(picture IN LISTS arg_PICTURES)
    cmake_path(ABSOLUTE_PATH picture BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    list(APPEND pictures "${picture}")
  endforeach()

  set(outputs "")
  if(arg_OUTPUT)
    cmake_path(ABSOLUTE_PATH arg_OUTPUT BASE_DIRECTORY "${arg_FOLDER}" NORMALIZE)
    _quorvel_convert("${arg_OUTPUT}" "${form}" "${arg_OPTIONS}" ${pictures})
    list(APPEND outputs "${arg_OUTPUT}")
  else()
    foreach(picture IN LISTS pictures)
      cmake_path(GET picture STEM LAST_ONLY stem)
      set(output "${arg_FOLDER}/${stem}${extension_${form}}")
      _quorvel_convert("${output}" "${form}" "${arg_OPTIONS}" "${picture}")
      list(APPEND outputs "${output}")
    endforeach()
  endif()
  target_sources("${arg_TARGET}" PRIVATE ${outputs})
  # PUBLIC: the targets that link a library of pictures include its headers too.
  target_include_directories("${arg_TARGET}" PUBLIC "${arg_FOLDER}")
endfunction()

# One run of quorvel-image: the pictures after `options` into `output`, beside its depfile.
function(_quorvel_convert output form options)
  cmake_path(GET output FILENAME shown)
  add_custom_command(OUTPUT "${output}"
    COMMAND quorvel::image --format "${form}" ${options} --depfile "${output}.d" -o "${output}" ${ARGN}
    DEPENDS quorvel::image ${ARGN}
    DEPFILE "${output}.d"
    COMMENT "quorvel-image: ${shown}"
    VERBATIM)
endfunction()
