# langmod_embed_text(TARGET INPUT SYMBOL): compiles INPUT (a text file of the
# tree) into TARGET as `extern const std::string_view SYMBOL` in namespace
# speak, rebuilt whenever the file changes, so that a program carries its
# data with it and needs no path at run time.
set(LANGMOD_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed_text.cmake)

function(langmod_embed_text target input symbol)
  get_filename_component(name ${input} NAME)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${LANGMOD_EMBED_SCRIPT}
    DEPENDS ${input} ${LANGMOD_EMBED_SCRIPT}
    COMMENT "Embedding ${name}"
    VERBATIM
  )
  target_sources(${target} PRIVATE ${output})
endfunction()
