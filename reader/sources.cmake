# The reader's portable sources, layer by layer, written once: this folder's
# CMakeLists.txt builds its libraries from these lists, and the native
# sanitizer projects (tests/native, tests/reliability/native) include this
# file to build the same sources. Portable: no Windows, and the host's
# layout only through the host library (host/), which those projects build
# natively too. Every include is from the repository's root.
set(READER_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})

# Text: UTF-8 and UTF-16, JSON strings, carets, counted nouns; the bytes of
# an input as UTF-8, whatever its byte order mark says.
set(READER_TEXT_SOURCES
  ${READER_SOURCE_DIR}/text/text.cpp
  ${READER_SOURCE_DIR}/text/input_decoding.cpp
)

# Syntax: the element tree and the LaTeX-like parser, which need nothing
# else; then the MathML front end and batches, which need the XML parsers
# (expat for the document, pugixml for each formula) and the generated
# entity table (reader_entity_table below).
set(READER_SYNTAX_CORE_SOURCES
  ${READER_SOURCE_DIR}/syntax/element.cpp
  ${READER_SOURCE_DIR}/syntax/characters.cpp
  ${READER_SOURCE_DIR}/syntax/nesting.cpp
  ${READER_SOURCE_DIR}/syntax/latex_parser.cpp
  ${READER_SOURCE_DIR}/syntax/linear_writer.cpp
)
set(READER_SYNTAX_MATHML_SOURCES
  ${READER_SOURCE_DIR}/syntax/mathml/document.cpp
  ${READER_SOURCE_DIR}/syntax/mathml/places.cpp
  ${READER_SOURCE_DIR}/syntax/mathml/elements.cpp
  ${READER_SOURCE_DIR}/syntax/mathml/tokens.cpp
  ${READER_SOURCE_DIR}/syntax/mathml/references.cpp
  ${READER_SOURCE_DIR}/syntax/mathml/fences.cpp
  ${READER_SOURCE_DIR}/syntax/mathml/applications.cpp
  ${READER_SOURCE_DIR}/syntax/mathml/entities.cpp
  ${READER_SOURCE_DIR}/syntax/batch.cpp
)
set(READER_SYNTAX_SOURCES ${READER_SYNTAX_CORE_SOURCES} ${READER_SYNTAX_MATHML_SOURCES})

# Module: the host objects of a tree, the two speech passes, the reading.
# Needs the host library.
set(READER_MODULE_SOURCES
  ${READER_SOURCE_DIR}/module/host_formula.cpp
  ${READER_SOURCE_DIR}/module/speech.cpp
  ${READER_SOURCE_DIR}/module/reading.cpp
)

# Bank: the probes of the inventory, the names of clip files, WAV.
set(READER_BANK_SOURCES
  ${READER_SOURCE_DIR}/bank/inventory.cpp
  ${READER_SOURCE_DIR}/bank/clip_names.cpp
  ${READER_SOURCE_DIR}/bank/wav.cpp
)

# expat, the XML parser that reads a MathML document as a stream, from
# Debian's source package (tools/setup-debian.sh unpacks it): its C sources,
# its include folders (the build settings in syntax/mathml/expat) and the
# definitions that every user of its header shares (a static library; byte
# offsets of 64 bits, for documents of any size).
set(LANGMOD_EXPAT_SOURCE "/usr/src/expat/expat" CACHE PATH "expat source tree")
set(READER_EXPAT_SOURCES
  ${LANGMOD_EXPAT_SOURCE}/lib/xmlparse.c
  ${LANGMOD_EXPAT_SOURCE}/lib/xmlrole.c
  ${LANGMOD_EXPAT_SOURCE}/lib/xmltok.c
)
set(READER_EXPAT_INCLUDES ${LANGMOD_EXPAT_SOURCE}/lib ${READER_SOURCE_DIR}/syntax/mathml/expat)
set(READER_EXPAT_DEFINITIONS XML_STATIC XML_LARGE_SIZE)

# reader_entity_table(VAR DIR): the named character references of HTML and
# MathML generated into DIR/mathml_entities.inc by LANGMOD_ENTITY_PYTHON
# (Debian's interpreter by default, whose standard library holds the
# authoritative list on the machine); VAR is set to the file, a source of
# the syntax layer, and DIR goes on that target's include path.
set(LANGMOD_ENTITY_PYTHON "/usr/bin/python3" CACHE FILEPATH
    "Python interpreter whose html.entities.html5 gives the named character references")
function(reader_entity_table var dir)
  set(generator ${READER_SOURCE_DIR}/syntax/mathml/generate_entities.py)
  set(table ${dir}/mathml_entities.inc)
  add_custom_command(
    OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${LANGMOD_ENTITY_PYTHON} ${generator} ${table}
    DEPENDS ${generator}
    COMMENT "Generating the named character references"
    VERBATIM)
  set(${var} ${table} PARENT_SCOPE)
endfunction()
