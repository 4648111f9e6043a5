#!/usr/bin/env bash
# Installs what is missing, builds the tool and converts the bundled sample
# map. The tool runs in a scratch working folder that holds the two trigger
# catalogues, as it would on a modder's machine; the converted map lands next
# to the sample as samples/Sample132_CONVERTED.w3x.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/setup.sh --tool
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DW3X126_BUILD_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target w3x126

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp samples/TriggerData_JNGP_32.txt samples/TriggerData_JNGP_26.txt "$work/"
cd "$work"
"$root/build/w3x126" "$root/samples/Sample132.w3x" </dev/null
echo
echo "Converted map: $root/samples/Sample132_CONVERTED.w3x"
