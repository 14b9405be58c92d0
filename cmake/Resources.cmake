# Builds the resource folder that the game reads at run time: scenes, static tables, pictures
# rasterised from SVG, fonts from the system's Noto packages, synthesised sound and the level
# files.

set(FONT_FILES NotoSans-Regular.ttf NotoSans-Bold.ttf NotoSansThai-Regular.ttf
    NotoSansThai-Bold.ttf NotoSansCJK-Regular.ttc NotoSansCJK-Bold.ttc)
set(FONT_OUTPUTS "")
foreach(font ${FONT_FILES})
    string(MAKE_C_IDENTIFIER ${font} var)
    find_file(FONT_${var} ${font} PATHS /usr/share/fonts
              PATH_SUFFIXES truetype/noto opentype/noto REQUIRED NO_DEFAULT_PATH)
    add_custom_command(OUTPUT ${FINDLET_RESOURCES_DIR}/fonts/${font}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FONT_${var}}
                ${FINDLET_RESOURCES_DIR}/fonts/${font}
        DEPENDS ${FONT_${var}} VERBATIM)
    list(APPEND FONT_OUTPUTS ${FINDLET_RESOURCES_DIR}/fonts/${font})
endforeach()

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB_RECURSE ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/art/*.svg)
set(ART_OUTPUTS "")
foreach(svg ${ART_SOURCES})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/content/art ${svg})
    string(REGEX REPLACE "\\.svg$" ".png" png ${rel})
    set(out ${FINDLET_RESOURCES_DIR}/art/${png})
    get_filename_component(outdir ${out} DIRECTORY)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
        COMMAND ${RSVG_CONVERT} -o ${out} ${svg}
        DEPENDS ${svg} VERBATIM)
    list(APPEND ART_OUTPUTS ${out})
endforeach()

# Scenes and tables are small: copy each file so that an edit re-copies only that file.
set(DATA_OUTPUTS "")
function(copy_content srcdir destdir)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${srcdir}/*.json)
    foreach(f ${files})
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/${srcdir} ${f})
        set(out ${FINDLET_RESOURCES_DIR}/${destdir}/${rel})
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out}
            DEPENDS ${f} VERBATIM)
        list(APPEND DATA_OUTPUTS ${out})
    endforeach()
    set(DATA_OUTPUTS ${DATA_OUTPUTS} PARENT_SCOPE)
endfunction()
copy_content(content/scenes scenes)
copy_content(content/statics text/statics)
copy_content(content/anim anim)
copy_content(content/art art)
copy_content(content/build .)

add_subdirectory(tools/soundgen)
# The level files of every market, generated from content/words by tools/levelgen.
add_subdirectory(tools/levelgen)

add_custom_target(resources ALL DEPENDS ${FONT_OUTPUTS} ${ART_OUTPUTS} ${DATA_OUTPUTS})
add_dependencies(resources sound_resources level_resources)
