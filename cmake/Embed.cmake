# Build-time embedding of text files (page scripts) into C++ as constant std::string_view.
#
#   embed_text(TARGET <lib> NAMESPACE <ns> SYMBOL <name> FILE <path>)
# adds a generated source defining `extern const std::string_view <ns>::<name>` to <lib>.
function(embed_text)
    cmake_parse_arguments(ARG "" "TARGET;NAMESPACE;SYMBOL;FILE" "" ${ARGN})
    get_filename_component(input "${ARG_FILE}" ABSOLUTE)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded_${ARG_SYMBOL}.cpp")
    add_custom_command(
        OUTPUT "${output}"
        COMMAND embed_text "${input}" "${output}" "${ARG_NAMESPACE}" "${ARG_SYMBOL}"
        DEPENDS embed_text "${input}"
        COMMENT "Embedding ${ARG_FILE}"
        VERBATIM)
    target_sources(${ARG_TARGET} PRIVATE "${output}")
endfunction()
