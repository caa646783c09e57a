# Writes a C++ source that holds the bytes of a file, for what the program
# carries inside itself. Run with -DINPUT=file -DOUTPUT=source -DNAMESPACE=ns
# -DFUNCTION=name: the source defines std::span<const std::uint8_t> ns::name().

file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n    "
       bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
     "// Generated from ${INPUT} by embed_file.cmake.\n"
     "#include <cstdint>\n#include <span>\n\n"
     "namespace ${NAMESPACE} {\nnamespace {\n\n"
     "constexpr std::uint8_t kBytes[] = {\n    ${bytes}\n};\n\n"
     "}  // namespace\n\n"
     "std::span<const std::uint8_t> ${FUNCTION}() { return kBytes; }\n\n"
     "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
