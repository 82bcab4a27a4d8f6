# Fails when a file includes a header of a layer above its own, or of a sibling it may
# not use. Run by the build (target quorvel_layer_check): cmake -DSOURCE_DIR=... -P this.
# A layer is a top folder, or one of platform's sub-folders and its header platform/platform.h;
# each lists the layers of ours it may include besides itself.
cmake_minimum_required(VERSION 3.25)
# The program sees the desktop through platform.h alone, never a toolkit of its own choosing.
set(may_use_app                  picker info colour palette platform/platform.h)
set(may_use_picker               colour palette platform/platform.h)
set(may_use_info                 colour palette platform/platform.h)
# quorvel-convert talks to the X server itself and shares only its plain helpers;
# quorvel-image needs no X at all.
set(may_use_convert              cli colour palette text platform/x11)
set(may_use_picture              cli colour text)
# quorvel-font writes its files, C names and glyph bits through quorvel-image's own code,
# named file by file until that code has a folder of its own.
set(may_use_font                 cli colour text picture/output/output_file.h picture/forms/form_writer.h picture/forms/form_text.h
                                 picture/forms/c_forms.h picture/pixels/pixel_format.h picture/pixels/row_encoder.h picture/pixels/channel_levels.h
                                 picture/output/png_writer.h picture/decode/picture_rows.h)
set(may_use_cli                  "")
set(may_use_colour               "")
set(may_use_text                 "")
set(may_use_palette              colour)
set(may_use_platform/platform.h  "")
set(may_use_platform/fltk        platform/platform.h platform/x11 text)
set(may_use_platform/headless    platform/platform.h)
set(may_use_platform/x11         text)
set(may_use_packaging            palette)

# The layer of a path inside the source tree: platform/<sub-folder or header>, else the top folder.
function(layer_of path result)
  string(REGEX MATCH "^platform/[^/]+" layer "${path}")
  if(NOT layer)
    string(REGEX REPLACE "/.*$" "" layer "${path}")
  endif()
  set(${result} "${layer}" PARENT_SCOPE)
endfunction()

set(violations "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/app/*.[hc]*" "${SOURCE_DIR}/cli/*.[hc]*" "${SOURCE_DIR}/convert/*.[hc]*" "${SOURCE_DIR}/picture/*.[hc]*" "${SOURCE_DIR}/font/*.[hc]*"
     "${SOURCE_DIR}/picker/*.[hc]*" "${SOURCE_DIR}/info/*.[hc]*" "${SOURCE_DIR}/colour/*.[hc]*"
     "${SOURCE_DIR}/palette/*.[hc]*" "${SOURCE_DIR}/text/*.[hc]*" "${SOURCE_DIR}/platform/*.[hc]*" "${SOURCE_DIR}/packaging/*.[hc]*")
list(FILTER sources INCLUDE REGEX "\\.(h|cpp)$")
foreach(source IN LISTS sources)
  layer_of("${source}" own)
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    layer_of("${included}" used)
    string(REGEX REPLACE "/.*$" "" top "${included}")
    if(used STREQUAL own OR NOT IS_DIRECTORY "${SOURCE_DIR}/${top}")
      continue()
    endif()
    if(NOT used IN_LIST may_use_${own} AND NOT included IN_LIST may_use_${own})
      string(STRIP "${line}" line)
      list(APPEND violations "${source}: ${line} (${own} may not use ${used})")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " report)
  message(FATAL_ERROR "Includes that reach up or sideways:\n  ${report}")
endif()
