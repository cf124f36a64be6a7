#!/usr/bin/env bash
# Checks that the code folders include one another only downwards:
#   engine; markup; units; board; then battle_ui, online, services (side by side, none of
#   them reaching another); meta; app.
# A code folder never includes tools/, and only app/ reaches the desktop backend in
# engine/sdl/. tests/, bench/, fuzz/ and tools/ may include anything.
# Usage: scripts/check_layers.sh [REPO_ROOT]; prints one line per wrong include, exits 1
# when there is any.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

declare -A rank=(
  [engine]=0 [markup]=1 [units]=2 [board]=3
  [battle_ui]=4 [online]=4 [services]=4
  [meta]=5 [app]=6
)
code_folders=(engine markup units board battle_ui online services meta app)

# Sets `to` to the folder an included path belongs to: its first component, or, for a path
# relative to the including file, the first component of where it resolves; empty for a
# system or third-party header.
folder_of() {
  local from_dir="$1" path="$2" top="${2%%/*}"
  if [ "$top" != "$path" ] && { [ -n "${rank[$top]+x}" ] || [ "$top" = tools ]; }; then
    to="$top"
    return
  fi
  to=""
  if [ -e "$from_dir/$path" ]; then
    local resolved
    resolved=$(realpath -m --relative-to=. "$from_dir/$path")
    to="${resolved%%/*}"
    included="$resolved"
  fi
}

failures=0
while IFS= read -r match; do
  file="${match%%:*}"
  rest="${match#*:}"
  line="${rest%%:*}"
  text="${rest#*:}"
  [[ "$text" =~ \"([^\"]*)\" ]] || continue
  included="${BASH_REMATCH[1]}"
  from="${file%%/*}"
  folder_of "${file%/*}" "$included"
  [ -z "$to" ] && continue
  problem=""
  if [ "$to" = tools ]; then
    problem="a code folder never includes tools/"
  elif [[ "$included" == engine/sdl/* ]] &&
       [ "$from" != app ] && [[ "$file" != engine/sdl/* ]]; then
    problem="only app/ reaches the desktop backend in engine/sdl/"
  elif [ "$from" != "$to" ]; then
    if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
      problem="$from/ is below $to/ and may not include it"
    elif [ "${rank[$to]}" -eq "${rank[$from]}" ]; then
      problem="$from/ and $to/ stand side by side and may not include each other"
    fi
  fi
  if [ -n "$problem" ]; then
    echo "$file:$line: includes \"$included\": $problem"
    failures=$((failures + 1))
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
           --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' \
           "${code_folders[@]}" 2>/dev/null || true)

if [ "$failures" -gt 0 ]; then
  echo "layer check: $failures include(s) against the layer order" \
       "(engine; markup; units; board; battle_ui, online, services; meta; app)"
  exit 1
fi
echo "layer check: every include of the code folders points down the layer order"
