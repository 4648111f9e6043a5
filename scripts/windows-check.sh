#!/usr/bin/env bash
# Compiles every source of the tool for Windows with mingw-w64, so that the
# Windows half of the platform layer keeps compiling, as the Windows build
# compiles it: wide arguments (wmain, -municode) and the wide calls and
# StormLib's Unicode build (UNICODE, _UNICODE). Compile only: there is
# no Windows StormLib to link against here. The cross compiler sees a folder
# holding only StormLib's two headers, not the Linux system headers.
set -euo pipefail
cd "$(dirname "$0")/.."

headers=$(mktemp -d)
trap 'rm -rf "$headers"' EXIT
cp /usr/include/StormLib.h /usr/include/StormPort.h "$headers/"

# What CMake defines for the run: the project's version and the data folder.
version=$(sed -n 's/^project(w3x126 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
defines=(-DW3X126_VERSION="\"$version\"" -DW3X126_DATADIR="\"C:/Program Files/w3x126/share/w3x126\"")

# The script rewriter's name table, which the build generates from its lists.
cmake -DDATA_DIR=src/script/data -DOUTPUT="$headers/jass_names_table.inc" -P src/script/generate_jass_names.cmake

count=0
# Every folder of the tool: a new one is compiled without being named here.
for source in src/main.cpp src/*/*.cpp; do
  [ -f "$source" ] || continue
  x86_64-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Wpedantic -Werror -municode -DUNICODE -D_UNICODE \
    "${defines[@]}" -Isrc -I"$headers" -c "$source" -o /dev/null
  count=$((count + 1))
done
echo "Windows compile check: $count sources compiled"
