#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the test
# suite, the same suite in a Release build and under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Debian package (built, unpacked, run), the
# Windows compile check, a bounded fuzzing run and the Windows suite (built
# with mingw-w64, run under Wine). Warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
summary=$(mktemp)
unpacked=$(mktemp -d)
trap 'rm -rf "$summary" "$unpacked"' EXIT

scripts/setup.sh

echo "== Tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DW3X126_BUILD_TESTS=ON -DW3X126_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" | tee -a "$summary"

echo "== Tests in a Release build"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DW3X126_BUILD_TESTS=ON -DW3X126_WERROR=ON >/dev/null
cmake --build build-release -j "$jobs"
ctest --test-dir build-release --output-on-failure --no-tests=error -j "$jobs" | tee -a "$summary"

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DW3X126_BUILD_TESTS=ON -DW3X126_SANITIZE=ON \
  -DW3X126_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" | tee -a "$summary"

echo "== Debian package"
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DW3X126_BUILD_TESTS=OFF -DW3X126_WERROR=ON \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-package -j "$jobs" --target w3x126
(cd build-package && cpack -G DEB >/dev/null)
package=$(ls build-package/w3x126_*.deb)
depends=$(dpkg-deb --field "$package" Depends)
[[ "$depends" == *libstorm9* ]] || { echo "the package does not depend on StormLib: $depends"; exit 1; }
dpkg-deb -x "$package" "$unpacked"
for installed in usr/bin/w3x126 usr/share/man/man1/w3x126.1.gz usr/share/doc/w3x126/README.md \
  usr/share/doc/w3x126/LICENSE usr/share/doc/w3x126/copyright usr/share/doc/w3x126/changelog.gz; do
  [ -f "$unpacked/$installed" ] || { echo "the package lacks $installed"; exit 1; }
done
if find "$unpacked" -name 'TriggerData_JNGP_*' | grep -q .; then
  echo "the package installs a sample catalogue"
  exit 1
fi
version=$(sed -n 's/^project(w3x126 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
said=$("$unpacked/usr/bin/w3x126" --version)
[ "${said%%$'\n'*}" = "w3x126 $version" ] || { echo "the packaged tool says: $said"; exit 1; }
latest=$(gzip -dc "$unpacked/usr/share/doc/w3x126/changelog.gz" | sed -n 1p)
[[ "$latest" == "w3x126 ($version) "* ]] || { echo "the changelog's latest entry is not $version: $latest"; exit 1; }
# Debian's package checker: any error or warning fails (as root it says so on
# standard error, which is no finding).
lintian --fail-on error,warning "$package"
echo "$package: installs its files, runs, says $version"

echo "== Windows compile check"
scripts/windows-check.sh

echo "== Fuzzing"
scripts/fuzz.sh

echo "== Windows tests under Wine"
cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DW3X126_BUILD_TESTS=ON -DW3X126_WERROR=ON >/dev/null
cmake --build build-windows -j "$jobs"
ctest --test-dir build-windows --output-on-failure --no-tests=error -j "$jobs" | tee -a "$summary"

# Every suite passed (a failure stops the script above): one closing line.
total=$(grep -aoE 'tests failed out of [0-9]+' "$summary" | awk '{s += $5} END {print s + 0}')
echo "tests: $total passed, 0 failed"
