# Run with cmake -P: writes OUTPUT, a C++ source that holds the bytes of
# INPUT as `speak::SYMBOL`, a std::string_view.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# One line of bytes for every 32 of them, to keep the lines short.
string(REGEX REPLACE "(('[^']+',){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <string_view>\n"
  "namespace speak {\n"
  "extern const std::string_view ${SYMBOL};\n"
  "namespace {\n"
  "const char kBytes[] = {\n${bytes}'\\0'};\n"
  "}  // namespace\n"
  "const std::string_view ${SYMBOL}(kBytes, ${size});\n"
  "}  // namespace speak\n")
