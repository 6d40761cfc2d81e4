#!/usr/bin/env bash
# Formats every C and C++ file git tracks with the project's .clang-format;
# with --check, changes nothing and fails when any file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.h' '*.cpp' '*.hpp')
if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run --Werror "${files[@]}"
    echo "formatting: ${#files[@]} files as .clang-format wants"
else
    clang-format -i "${files[@]}"
fi
