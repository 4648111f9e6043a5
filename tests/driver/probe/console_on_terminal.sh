#!/usr/bin/env bash
# The probe on a terminal through Wine's console, as a person at a console
# window meets it: the Windows-1251 bytes shown as their Cyrillic letters,
# and the pause waiting for a key, the run going on once one is pressed.
#
#   console_on_terminal.sh EMULATOR... PROBE.exe
#
# (The pause's prompt is the command processor's, in Wine's language.)
set -euo pipefail
command=$(printf '%q ' "$@")
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
mkfifo "$work/keys"
script -qefc "$command console" /dev/null <"$work/keys" >"$work/raw" &
exec 3>"$work/keys"

# What the terminal shows: the console's cursor moves made text again.
shown() { sed 's/\x1b\[1C/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g; s/\r//g' "$work/raw"; }
for _ in $(seq 300); do
  shown | grep -q 'Копирование карты\.\.\.' && break
  sleep 0.1
done
sleep 2
if shown | grep -q 'after the pause'; then
  echo "the pause did not wait for a key:"; shown; exit 1
fi
printf x >&3
wait
echo "$(shown)"
shown | grep -qx 'Копирование карты\.\.\.' || { echo "the line is not shown as Cyrillic"; exit 1; }
shown | grep -q 'after the pause' || { echo "the run did not go on after the key"; exit 1; }
