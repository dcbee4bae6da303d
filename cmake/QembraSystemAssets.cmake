# Fonts and pictures of the program are freely licensed files of Debian packages (scripts/install-deps.sh
# installs them), copied into build/assets under the names the program knows them by; they are not kept in git.

# qembra_system_assets(<target> <folder under assets> "name=/system/path" ...): each file copied when it changes
# (also the project's own assets, from the top CMakeLists).
function(qembra_system_assets target folder)
  set(outputs)
  foreach(entry ${ARGN})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 source)
    if(NOT EXISTS "${source}")
      message(FATAL_ERROR "${source} is missing: run scripts/install-deps.sh")
    endif()
    cmake_path(APPEND PROJECT_BINARY_DIR assets ${folder} ${name} OUTPUT_VARIABLE output)
    cmake_path(NORMAL_PATH output)
    add_custom_command(OUTPUT "${output}" COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${output}" DEPENDS "${source}"
      COMMENT "Copying ${folder}/${name}")
    list(APPEND outputs "${output}")
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  add_dependencies(qembra_every_asset ${target})
  set(${target}_files ${outputs} PARENT_SCOPE)
endfunction()

qembra_system_assets(qembra_fonts fonts
  "simsun.ttf=/usr/share/fonts/truetype/arphic/uming.ttc"             # fonts-arphic-uming: Song (Ming) face
  "simkai.ttf=/usr/share/fonts/truetype/arphic/ukai.ttc"              # fonts-arphic-ukai: Kai face
  "msyh.ttf=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"           # fonts-wqy-microhei: sans-serif face
  "simfang.ttf=/usr/share/fonts/truetype/cwtex/cwfs.ttf"              # fonts-cwtex-fs: FangSong face
  "DejaVuSans.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"    # fonts-dejavu-core: the default face
  "DejaVuSans-Bold.ttf=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

# fontconfig's cache of the fonts folder lets a start know the shipped fonts without reading their 54 MB.
find_program(QEMBRA_FC_CACHE fc-cache)
if(QEMBRA_FC_CACHE)
  set(stamp "${PROJECT_BINARY_DIR}/fonts_cached.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${QEMBRA_FC_CACHE}" -f "${PROJECT_BINARY_DIR}/assets/fonts"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${qembra_fonts_files} COMMENT "Caching the font folder for fontconfig")
  add_custom_target(qembra_fonts_cache ALL DEPENDS "${stamp}")
  add_dependencies(qembra_every_asset qembra_fonts_cache)
endif()

# Canvas handle and zoom icons from adwaita-icon-theme.
set(adwaita /usr/share/icons/Adwaita/64x64)
qembra_system_assets(qembra_icons icon
  "default.png=${adwaita}/actions/zoom-original-symbolic.symbolic.png"
  "zoom.png=${adwaita}/actions/zoom-fit-best-symbolic.symbolic.png"
  "magnify.png=${adwaita}/actions/zoom-in-symbolic.symbolic.png"
  "reduce.png=${adwaita}/actions/zoom-out-symbolic.symbolic.png"
  "label_del.png=${adwaita}/actions/edit-delete-symbolic.symbolic.png"
  "label_copying.png=${adwaita}/actions/edit-copy-symbolic.symbolic.png"
  "label_roate.png=${adwaita}/actions/object-rotate-right-symbolic.symbolic.png"
  "label_com_lock.png=${adwaita}/status/changes-prevent-symbolic.symbolic.png"
  "label_expand.png=${adwaita}/actions/view-fullscreen-symbolic.symbolic.png"
  "stretch.png=${adwaita}/actions/view-restore-symbolic.symbolic.png"
  "stickers/label_stickers.png=${adwaita}/emotes/face-smile-big-symbolic.symbolic.png")

# The editor's bars, from adwaita-icon-theme as well.
qembra_system_assets(qembra_editor_icons icon
  "label_file.png=${adwaita}/places/folder-symbolic.symbolic.png"
  "label_new.png=${adwaita}/actions/document-new-symbolic.symbolic.png"
  "label_open.png=${adwaita}/actions/document-open-symbolic.symbolic.png"
  "label_save.png=${adwaita}/actions/document-save-symbolic.symbolic.png"
  "label_print.png=${adwaita}/actions/document-print-symbolic.symbolic.png"
  "label_rotate.png=${adwaita}/actions/object-rotate-right-symbolic.symbolic.png"
  "label_undo.png=${adwaita}/actions/edit-undo-symbolic.symbolic.png"
  "label_redo.png=${adwaita}/actions/edit-redo-symbolic.symbolic.png"
  "label_cut.png=${adwaita}/actions/edit-cut-symbolic.symbolic.png"
  "label_copy.png=${adwaita}/actions/edit-copy-symbolic.symbolic.png"
  "label_paste.png=${adwaita}/actions/edit-paste-symbolic.symbolic.png"
  "label_delete.png=${adwaita}/actions/edit-delete-symbolic.symbolic.png"
  "label_top.png=${adwaita}/actions/go-top-symbolic.symbolic.png"
  "label_bottom.png=${adwaita}/actions/go-bottom-symbolic.symbolic.png"
  "label_text_bold.png=${adwaita}/actions/format-text-bold-symbolic.symbolic.png"
  "label_text_italic.png=${adwaita}/actions/format-text-italic-symbolic.symbolic.png"
  "label_text_underline.png=${adwaita}/actions/format-text-underline-symbolic.symbolic.png"
  "label_text_cross.png=${adwaita}/actions/format-text-strikethrough-symbolic.symbolic.png"
  "label_text_filling.png=${adwaita}/actions/color-select-symbolic.symbolic.png"
  "label_align_left.png=${adwaita}/actions/format-justify-left-symbolic.symbolic.png"
  "label_align_hor.png=${adwaita}/actions/format-justify-center-symbolic.symbolic.png"
  "label_align_right.png=${adwaita}/actions/format-justify-right-symbolic.symbolic.png"
  "label_align_top.png=${adwaita}/actions/go-up-symbolic.symbolic.png"
  "label_align_ver.png=${adwaita}/actions/object-flip-vertical-symbolic.symbolic.png"
  "label_align_bottom.png=${adwaita}/actions/go-down-symbolic.symbolic.png"
  "label_align_all_hor.png=${adwaita}/actions/object-flip-horizontal-symbolic.symbolic.png"
  "label_align_all_ver.png=${adwaita}/actions/view-list-symbolic.symbolic.png"
  "label_com_rotate.png=${adwaita}/actions/object-rotate-left-symbolic.symbolic.png"
  "label_com_unlock.png=${adwaita}/status/changes-allow-symbolic.symbolic.png"
  "label_add_text.png=${adwaita}/actions/insert-text-symbolic.symbolic.png"
  "label_add_image.png=${adwaita}/actions/insert-image-symbolic.symbolic.png"
  "label_add_code.png=${adwaita}/actions/view-app-grid-symbolic.symbolic.png"
  "label_add_barcode.png=${adwaita}/actions/view-continuous-symbolic.symbolic.png"
  "label_add_form.png=${adwaita}/mimetypes/x-office-spreadsheet-symbolic.symbolic.png"
  "label_add_time.png=${adwaita}/mimetypes/x-office-calendar-symbolic.symbolic.png"
  "label_add_stickers.png=${adwaita}/emotes/face-smile-symbolic.symbolic.png"
  "label_add_rect.png=${adwaita}/actions/media-playback-stop-symbolic.symbolic.png"
  "number.png=${adwaita}/actions/view-list-ordered-symbolic.symbolic.png"
  "rect/label_ellipse.png=${adwaita}/actions/media-record-symbolic.symbolic.png")

# File browser pictures: adwaita symbolic icons, tinted where they are drawn.
qembra_system_assets(qembra_browser_icons images/home
  "MoreLists.png=${adwaita}/actions/view-more-symbolic.symbolic.png"
  "Refresh.png=${adwaita}/actions/view-refresh-symbolic.symbolic.png"
  "Clear.png=${adwaita}/actions/edit-clear-all-symbolic.symbolic.png"
  "BigPictureDisplay.png=${adwaita}/actions/view-grid-symbolic.symbolic.png"
  "List.png=${adwaita}/actions/view-list-symbolic.symbolic.png"
  "Search.png=${adwaita}/actions/system-search-symbolic.symbolic.png"
  "QA.png=${adwaita}/legacy/help-faq-symbolic.symbolic.png"
  "Document.png=/usr/share/icons/Adwaita/512x512/mimetypes/text-x-generic.png"
  "NOTags.png=/usr/share/icons/Adwaita/512x512/places/folder-documents.png")
qembra_system_assets(qembra_browser_cloud_icons images/home/mycloud
  "CreateFiles.png=${adwaita}/actions/folder-new-symbolic.symbolic.png"
  "Sort.png=${adwaita}/actions/view-sort-ascending-symbolic.symbolic.png"
  "Filter.png=${adwaita}/actions/format-justify-center-symbolic.symbolic.png"
  "CloudTag.png=${adwaita}/places/user-bookmarks-symbolic.symbolic.png")
