#!/usr/bin/env bash
# Fails when a C or C++ file is not laid out as the repository's .clang-format asks, listing each
# such file. Checks the working tree's tracked and new files, without what .gitignore leaves out
# (build trees). The layout is that of Debian 12's clang-format (14), which install-deps.sh
# installs; `clang-format -i FILE` fixes a listed file.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null ||
  { echo "check-format: clang-format is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }

readonly SOURCES=('*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.inc')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list_sources() { git ls-files --cached --others --exclude-standard -- "${SOURCES[@]}"; }
else
  # A copy without git: everything but the build trees and installed packages.
  list_sources() {
    local pattern names=()
    for pattern in "${SOURCES[@]}"; do names+=(-o -name "$pattern"); done
    find . \( -name .git -o -name build -o -name node_modules \) -prune -o \
      -type f \( "${names[@]:1}" \) -print | sed 's|^\./||'
  }
fi
files=()
while IFS= read -r file; do
  [[ -f $file ]] && files+=("$file") # a tracked file deleted in the working tree is not checked
done < <(list_sources)
((${#files[@]} > 0)) || { echo "check-format: no C/C++ files found" >&2; exit 1; }

if output=$(clang-format --style=file --dry-run --Werror "${files[@]}" 2>&1); then
  echo "check-format: all ${#files[@]} C/C++ files are formatted"
  exit 0
fi
# Each misplaced line is reported as "FILE:LINE:COLUMN: error: code should be clang-formatted".
misformatted=$(sed -n -E 's/^(.*):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' \
  <<<"$output" | sort -u)
if [[ -z $misformatted ]]; then
  echo "$output" >&2
  echo "check-format: clang-format failed" >&2
  exit 1
fi
echo "$misformatted"
echo "check-format: $(wc -l <<<"$misformatted") file(s) differ from .clang-format;" \
  "clang-format -i FILE fixes one"
exit 1
