#!/usr/bin/env bash
# Installs what the project needs from Debian's packages, when it is missing.
#
#   scripts/setup.sh           everything the tests need: the compilers (g++
#                              for the tool, clang for the fuzzers, mingw-w64
#                              for the Windows compile check and the Windows
#                              tests, which run under Wine), CMake, StormLib,
#                              GoogleTest, Google Benchmark, StormLib's smpq,
#                              GNU time for the memory tests, dpkg-dev for
#                              the package's dependencies and lintian for
#                              checking the package
#   scripts/setup.sh --tool    only what building the tool needs
set -euo pipefail

packages=(g++ cmake make libstorm-dev)
if [ "${1:-}" != "--tool" ]; then
  packages+=(libgtest-dev libbenchmark-dev smpq time dpkg-dev lintian clang-14 libclang-rt-14-dev g++-mingw-w64-x86-64
    g++-mingw-w64-x86-64-posix wine wine64)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
