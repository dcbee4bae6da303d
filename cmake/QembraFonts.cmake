# The label fonts are freely licensed fonts of Debian's font packages (scripts/install-deps.sh installs them),
# copied into build/assets/fonts under the file names the program knows them by; they are not kept in git.
set(QEMBRA_LABEL_FONTS
  "simsun.ttf=/usr/share/fonts/truetype/arphic/uming.ttc"             # fonts-arphic-uming: Song (Ming) face
  "simkai.ttf=/usr/share/fonts/truetype/arphic/ukai.ttc"              # fonts-arphic-ukai: Kai face
  "msyh.ttf=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"           # fonts-wqy-microhei: sans-serif face
  "simfang.ttf=/usr/share/fonts/truetype/cwtex/cwfs.ttf"              # fonts-cwtex-fs: FangSong face
  "DejaVuSans.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"    # fonts-dejavu-core: the default face
  "DejaVuSans-Bold.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

set(font_outputs)
foreach(entry ${QEMBRA_LABEL_FONTS})
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "Font ${source} is missing: run scripts/install-deps.sh")
  endif()
  set(output "${PROJECT_BINARY_DIR}/assets/fonts/${name}")
  add_custom_command(OUTPUT "${output}" COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${output}" DEPENDS "${source}"
    COMMENT "Copying font ${name}")
  list(APPEND font_outputs "${output}")
endforeach()
add_custom_target(qembra_fonts ALL DEPENDS ${font_outputs})
