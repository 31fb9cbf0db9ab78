#!/usr/bin/env bash
# Fails when a source or header file includes a header of a layer it may not depend on, listing
# each such include as file:line. Only `#include "..."` of files of the project count; a quoted
# include that names no file of a layer (a system or library header) is not checked.
# docs/architecture.md explains the layers and why they point the way they do.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each layer (a folder and everything below it) and the layers it may include besides itself.
# "platform/*" stands for every platform layer, "framework/*" for every framework layer, "*" for
# everything. A file's layer is the longest folder of the table its path starts with; a source
# file in no layer fails the check, so that a new folder gets its row here.
#
# platform/isapi and platform/httpd are the hosting side: the framework and the application are
# served by any ISAPI server and know nothing of either.
readonly LAYERS=(
  "platform/rtl       :"
  "platform/web       : platform/rtl"
  "platform/gdi       : platform/rtl"
  "platform/isapi     : platform/rtl platform/web"
  "platform/httpd     : platform/rtl platform/web platform/isapi"
  "platform/script    : platform/rtl"
  "platform/webappdbg : platform/rtl platform/web platform/httpd"
  "platform/script/jscript : platform/rtl platform/script"
  "platform/script/vbscript : platform/rtl platform/script"
  "framework/intf     : platform/rtl platform/web platform/gdi"
  "framework/render   : platform/rtl platform/web platform/gdi framework/intf"
  "framework/services : platform/rtl platform/web platform/gdi framework/intf framework/render"
  "framework/controls : platform/rtl platform/web platform/gdi framework/intf framework/render framework/services"
  "framework/pages    : platform/rtl platform/web platform/gdi framework/intf framework/render framework/services framework/controls"
  "framework/scripting : platform/rtl platform/web platform/gdi platform/script framework/intf framework/render framework/services framework/controls framework/pages"
  "app                : platform/rtl platform/web platform/gdi framework/*"
  "hosts              : platform/* framework/* app"
  "tools              : platform/rtl"
  "tests              : *"
  "bench              : *"
)

declare -A allowed=()
layers=()
for row in "${LAYERS[@]}"; do
  name=${row%%:*}
  name=${name%"${name##*[! ]}"}
  layers+=("$name")
  allowed[$name]=" ${row#*:} "
done

# The layer of a project path, in `layer`; empty when the path lies in none.
layer_of() {
  local path=$1 candidate
  layer=""
  for candidate in "${layers[@]}"; do
    if [[ $path == "$candidate" || $path == "$candidate"/* ]] && ((${#candidate} > ${#layer})); then
      layer=$candidate
    fi
  done
}

# Whether layer $1 may include layer $2.
may_include() {
  local from=$1 to=$2 rule=${allowed[$1]}
  [[ $from == "$to" || $rule == *" * "* || $rule == *" $to "* ]] && return 0
  [[ $rule == *" ${to%%/*}/* "* ]]
}

# $1 with "." and ".." segments resolved, in `normal`.
normalize() {
  local part
  local -a kept=()
  IFS=/ read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    case $part in
      "" | .) ;;
      ..) ((${#kept[@]})) && unset 'kept[-1]' ;;
      *) kept+=("$part") ;;
    esac
  done
  local IFS=/
  normal="${kept[*]}"
}

readonly PATTERN='^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"'
readonly SOURCES=('*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.inc')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The working tree's tracked and new files, without what .gitignore leaves out (build trees).
  list_includes() { git grep --untracked -n -E "$PATTERN" -- "${SOURCES[@]}" || true; }
  list_sources() { git ls-files --cached --others --exclude-standard -- "${SOURCES[@]}"; }
else
  # A copy without git: everything but the build trees and installed packages.
  readonly SKIPPED=(.git build node_modules)
  list_includes() {
    grep -rn -E "${SKIPPED[@]/#/--exclude-dir=}" "${SOURCES[@]/#/--include=}" "$PATTERN" . |
      sed 's|^\./||' || true
  }
  list_sources() {
    local pattern names=() skipped=()
    for pattern in "${SOURCES[@]}"; do names+=(-o -name "$pattern"); done
    for pattern in "${SKIPPED[@]}"; do skipped+=(-o -name "$pattern"); done
    find . \( "${skipped[@]:1}" \) -prune -o -type f \( "${names[@]:1}" \) -print | sed 's|^\./||'
  }
fi

failures=0
while IFS= read -r file; do
  layer_of "$file"
  if [[ -z $layer ]]; then
    echo "$file: lies in no layer of scripts/check-layering.sh"
    failures=$((failures + 1))
  fi
done < <(list_sources)

while IFS= read -r match; do
  file=${match%%:*}
  rest=${match#*:}
  line=${rest%%:*}
  text=${rest#*:}
  included=${text#*\"}
  included=${included%%\"*}
  layer_of "$file"
  from=$layer
  [[ -z $from ]] && continue # reported above
  # A quoted include is looked up beside the including file first, then from the project root.
  directory=${file%/*}
  [[ $directory == "$file" ]] && directory=.
  if [[ -f $directory/$included ]]; then
    normalize "$directory/$included"
  else
    normalize "$included"
  fi
  layer_of "$normal"
  to=$layer
  [[ -z $to ]] && continue
  if ! may_include "$from" "$to"; then
    echo "$file:$line: #include \"$included\" ($from may not include $to)"
    failures=$((failures + 1))
  fi
done < <(list_includes)

if ((failures > 0)); then
  echo "check-layering: $failures violation(s); the allowed layers are in scripts/check-layering.sh"
  exit 1
fi
echo "check-layering: every include points down the layers"
