#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on), replays the kept inputs of
# fuzz/regressions/NAME/, then fuzzes every target for a bounded time. Any
# crash, leak, sanitizer report, timeout, oversized allocation or violated
# oracle (a converter that does not accept its own output, or writes it
# differently the second time: fuzz_support.h) fails the script.
#
#   FUZZ_SECONDS   seconds per target (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${FUZZ_SECONDS:-20}

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DW3X126_FUZZ=ON -DW3X126_BUILD_TESTS=OFF -DW3X126_WERROR=ON >/dev/null
cmake --build build-fuzz -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"

# Seeds: the sample map's files, before and after conversion, and the
# target's own descriptions in fuzz/seeds/NAME/, each behind every version
# selector byte that the converter targets read first.
seed_files() {
  ls fuzz/seeds/"$1"/*.desc 2>/dev/null || true
  case "$1" in
    mapinfo) echo samples/sample132/map/war3map.w3i.desc samples/sample132/expected/war3map.w3i.desc ;;
    triggers) echo samples/sample132/map/war3map.wtg.desc samples/sample132/expected/war3map.wtg.desc ;;
    customtext) echo samples/sample132/map/war3map.wct.desc samples/sample132/expected/war3map.wct.desc ;;
    doodads) echo samples/sample132/map/war3map.doo.desc samples/sample132/expected/war3map.doo.desc ;;
    units) echo samples/sample132/map/war3mapUnits.doo.desc samples/sample132/expected/war3mapUnits.doo.desc ;;
    cameras) echo samples/sample132/map/war3map.w3c.desc samples/sample132/expected/war3map.w3c.desc ;;
    unitobjects) echo samples/sample132/map/war3map.w3u.desc samples/sample132/expected/war3map.w3u.desc ;;
  esac
}

# The sound list target reads no selector byte. Its seeds: one sound in each
# format version, the tails of versions 2 and 3 in both orders of fields 27
# and 28, and the sample's sound list, before and after conversion, when it
# has one.
sound_seeds() {
  local common='text "gg_snd_QuestNew" "Sound/Interface/QuestNew.flac" "DefaultEAXON"
int 0x12 10 10 -1
floatbits 0x4f800000 0x4f800000
int 0 -1
floatbits 0 0x43b40000 0x44fa0000 0x7fc00001 0x80000000
int -1
floatbits 0 0 0x3f800000'
  local repeats='text "gg_snd_QuestNew" "QuestNew" "Sound/Interface/QuestNew.flac"'
  local int_first='int 7
text "u25"
int 8 5
text "after 27" "u28" "u29" "Talk" "Group" "Faces/Set.fsx"'
  local text_first='int 7
text "u25"
int 8
text "t27"
int 9
text "u29" "Talk" "Group" "Faces/Set.fsx"'
  local desc
  desc=$(mktemp)
  for seed in v1 v2-int-first v2-text-first v3-int-first v3-text-first; do
    case $seed in
      v1) printf 'int 1 1\n%s\n' "$common" ;;
      v2-int-first) printf 'int 2 1\n%s\n%s\n%s\n' "$common" "$repeats" "$int_first" ;;
      v2-text-first) printf 'int 2 1\n%s\n%s\n%s\n' "$common" "$repeats" "$text_first" ;;
      v3-int-first) printf 'int 3 1\n%s\n%s\n%s\nint 1\n' "$common" "$repeats" "$int_first" ;;
      v3-text-first) printf 'int 3 1\n%s\n%s\n%s\nint 1\n' "$common" "$repeats" "$text_first" ;;
    esac >"$desc"
    build-fuzz/w3x126-mapbuild encode "$desc" "$1/$seed"
  done
  rm -f "$desc"
  for side in map expected-full; do
    if [ -f "samples/sample132/$side/war3map.w3s.desc" ]; then
      build-fuzz/w3x126-mapbuild encode "samples/sample132/$side/war3map.w3s.desc" "$1/sample-$side"
    fi
  done
}

total_runs=0
for target in build-fuzz/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  if [ "$name" = catalogue ]; then
    cp samples/TriggerData_JNGP_32.txt samples/TriggerData_JNGP_26.txt "$corpus/"
  elif [ "$name" = sounds ]; then
    sound_seeds "$corpus"
  elif [ "$name" = terrain ] || [ "$name" = models ]; then
    # The terrain and model targets read no selector byte either: their own
    # descriptions.
    for desc in fuzz/seeds/"$name"/*.desc; do
      build-fuzz/w3x126-mapbuild encode "$desc" "$corpus/$(basename "$desc" .desc)"
    done
  elif [ "$name" = check ]; then
    # The check target takes an entry selector (the order of kEntries in
    # fuzz/check_fuzz.cpp) and a catalogue flag: the sample's files, before
    # and after conversion, with and without catalogues.
    index=0
    for entry in war3map.w3i war3map.wtg war3map.wct war3mapUnits.doo war3map.doo war3map.w3c war3map.w3u \
                 war3map.w3s war3map.j; do
      for side in map expected expected-full; do
        for file in "samples/sample132/$side/$entry.desc" "samples/sample132/$side/$entry"; do
          [ -f "$file" ] || continue
          bytes=$(mktemp)
          case $file in
            *.desc) build-fuzz/w3x126-mapbuild encode "$file" "$bytes" ;;
            *) cp "$file" "$bytes" ;;
          esac
          for flag in 0 1; do
            { printf "\\x$(printf %02x "$index")\\x0$flag"; cat "$bytes"; } > "$corpus/$entry-$side-$flag"
          done
          rm -f "$bytes"
        done
      done
      index=$((index + 1))
    done
    # Files of the newer editors, which the survey reads as the full
    # conversion does: map information of 1.31.0 and 2.0 (entry 0), terrain
    # of version 12 (entry 11).
    for seed in mapinfo:00 terrain:0b; do
      for desc in fuzz/seeds/${seed%%:*}/*.desc; do
        bytes=$(mktemp)
        build-fuzz/w3x126-mapbuild encode "$desc" "$bytes"
        { printf "\\x${seed##*:}\\x01"; cat "$bytes"; } > "$corpus/$(basename "$desc" .desc)"
        rm -f "$bytes"
      done
    done
  elif [ "$name" = archive ]; then
    # The archive target reads patches of a small archive that it builds
    # itself: its own seeds, the protectors' header fields among them.
    cp fuzz/seeds/archive/* "$corpus/"
  elif [ "$name" = script ]; then
    # The script target reads the script itself: the sample's and an
    # editor-style one, with each line end (LF, CR LF, a lone CR), behind
    # both selector bytes (slots removed or not).
    for script in samples/sample132/map/war3map.j fuzz/seeds/script/*.j; do
      [ -f "$script" ] || continue
      for selector in 0 1; do
        { printf "\\x0$selector"; tr -d '\r' <"$script"; } > "$corpus/$(basename "$script" .j)-lf-$selector"
        { printf "\\x0$selector"; tr -d '\r' <"$script" | sed 's/$/\r/'; } > "$corpus/$(basename "$script" .j)-crlf-$selector"
        { printf "\\x0$selector"; tr -d '\r' <"$script" | tr '\n' '\r'; } > "$corpus/$(basename "$script" .j)-cr-$selector"
      done
    done
  else
    for desc in $(seed_files "$name"); do
      bytes=$(mktemp)
      build-fuzz/w3x126-mapbuild encode "$desc" "$bytes"
      # The custom script target reads a trigger model description first:
      # five triggers, the third a comment, as in the sample.
      model=""
      [ "$name" = customtext ] && model='\x05\x00\x00\x00\x04'
      for selector in 0 1 2 3 4; do
        { printf "\\x0$selector$model"; cat "$bytes"; } > "$corpus/$(basename "$desc" .desc)-$selector-$(basename "$(dirname "$desc")")"
      done
      rm -f "$bytes"
    done
  fi

  options=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1)
  if [ -f "fuzz/$name.dict" ]; then options+=(-dict="fuzz/$name.dict"); fi
  if [ -d "fuzz/regressions/$name" ] && [ -n "$(ls -A "fuzz/regressions/$name")" ]; then
    echo "== $name: replaying kept inputs"
    "$target" "${options[@]}" "fuzz/regressions/$name"/*
  fi
  echo "== $name: fuzzing for $seconds s"
  log="build-fuzz/$name.log"
  if ! "$target" "${options[@]}" -max_total_time="$seconds" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed; the input is in $root (crash-*, leak-*, timeout-*, oom-*)"
    exit 1
  fi
  runs=$(grep -a 'stat::number_of_executed_units' "$log" | awk '{print $2}' | tail -n 1)
  echo "   $name: ${runs:-0} executions"
  total_runs=$((total_runs + ${runs:-0}))
done
echo "Fuzzing: $total_runs executions in all, no crash"
