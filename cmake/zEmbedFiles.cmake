# Writes a C++ include file holding the bytes of files, for programs that must carry data of the
# source tree: cmake -DOUT=<file.inc> -DFILES=<a;b;...> -P zEmbedFiles.cmake
# Each file becomes one row {name, bytes, size} of a table the includer names kEmbeddedFiles, in the
# order given (callers sort, so that the output does not depend on the folder listing's order).
string(REPLACE "|" ";" FILES "${FILES}")
set(arrays "")
set(rows "")
set(index 0)
foreach(path IN LISTS FILES)
  get_filename_component(name "${path}" NAME)
  file(READ "${path}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # A trailing zero keeps empty files legal C++; the size leaves it out.
  string(APPEND arrays "static const unsigned char kEmbeddedFile${index}[] = {${bytes}0};\n")
  string(APPEND rows "    {\"${name}\", kEmbeddedFile${index}, ${size}u},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUT}.tmp" "// Written by cmake/zEmbedFiles.cmake; do not edit.\n${arrays}static const zSEmbeddedFile kEmbeddedFiles[] = {\n${rows}};\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
