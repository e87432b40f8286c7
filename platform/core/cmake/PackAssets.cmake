# Build-time packing of local pages and images into C++ sources.
#
#   pack_assets(TARGET <lib> NAMESPACE <ns> FUNCTION <fn> DIR <dir> FILES <files...>)
# adds a generated source defining `std::span<const shell::AssetEntry> <ns>::<fn>()` to
# <lib>: one Brotli-compressed entry per file, keyed "/" + its path relative to <dir>.
# FILES may be relative to DIR. <lib> must link shell_core (the source includes its header).
#
#   embed_png_pixels(TARGET <lib> NAMESPACE <ns> SYMBOL <sym> FILE <png>)
# adds a generated source defining <ns>::<sym>_width, <sym>_height and <sym>_rgba (see
# tools/png_pixels.cpp) from an 8-bit RGBA PNG.
#
# Both run the generators `pack_assets` and `png_pixels` built from tools/.

function(pack_assets)
    cmake_parse_arguments(ARG "" "TARGET;NAMESPACE;FUNCTION;DIR" "FILES" ${ARGN})
    get_filename_component(dir "${ARG_DIR}" ABSOLUTE)
    set(inputs "")
    foreach(file IN LISTS ARG_FILES)
        get_filename_component(input "${file}" ABSOLUTE BASE_DIR "${dir}")
        list(APPEND inputs "${input}")
    endforeach()
    set(output "${CMAKE_CURRENT_BINARY_DIR}/packed_${ARG_FUNCTION}.cpp")
    add_custom_command(
        OUTPUT "${output}"
        COMMAND pack_assets "${output}" "${ARG_NAMESPACE}" "${ARG_FUNCTION}" "${dir}" ${inputs}
        DEPENDS pack_assets ${inputs}
        COMMENT "Packing assets of ${dir}"
        VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE "${output}")
endfunction()

function(embed_png_pixels)
    cmake_parse_arguments(ARG "" "TARGET;NAMESPACE;SYMBOL;FILE" "" ${ARGN})
    get_filename_component(input "${ARG_FILE}" ABSOLUTE)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/pixels_${ARG_SYMBOL}.cpp")
    add_custom_command(
        OUTPUT "${output}"
        COMMAND png_pixels "${input}" "${output}" "${ARG_NAMESPACE}" "${ARG_SYMBOL}"
        DEPENDS png_pixels "${input}"
        COMMENT "Embedding the pixels of ${ARG_FILE}"
        VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE "${output}")
endfunction()
