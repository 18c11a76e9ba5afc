# Writes a C++ source holding the bytes of INPUT as `rollway::<SYMBOL>()`, run at build time.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
     "// Generated from ${INPUT}; do not edit.\n"
     "#include <cstddef>\n#include <span>\n\n"
     "namespace rollway {\nnamespace {\nconst unsigned char kBytes[] = {${bytes}};\n}  // namespace\n\n"
     "std::span<const unsigned char> ${SYMBOL}() { return kBytes; }\n\n}  // namespace rollway\n")
