#!/usr/bin/env bash
# Compiler launcher of the library's layer targets: runs the compile, then reads the dependency
# file the compiler wrote (-MD) and fails the compile when the object depends on a header its
# layer may not include, however the include was spelled (angle brackets, a path relative to
# the including file). A header outside the layer's include tree is not found at all; then the
# include chain the compiler printed is checked the same way, and the rule is named.
# Usage: check_includes.sh SOURCE_DIR BINARY_DIR LAYER ALLOWED_FOLDERS(comma-separated) -- COMPILER...
set -u
source_dir=$1 binary_dir=$2 layer=$3 allowed=$4
shift 4
if [ "${1:-}" = "--" ]; then shift; fi

rule="sync/layers.cmake: the $layer layer includes only sync/{$allowed}/, and library code no test support"

depfile="" object="" source="" previous=""
for arg in "$@"; do
  case "$previous" in
    -MF) depfile=$arg ;;
    -o) object=$arg ;;
    -c) source=$arg ;;
  esac
  previous=$arg
done

# Reads paths (a dependency file, or one path a line) and prints, relative to the repository,
# each one the layer may not include. The compiled source itself is not checked.
forbidden_headers() {
  awk -v source_dir="$source_dir" -v binary_dir="$binary_dir" -v allowed=",$allowed," \
    -v trees="$binary_dir/sync/layer_headers/" -v here="$PWD" -v source="$source" '
    function normalize(path,    parts, count, i, out, n) {
      if (substr(path, 1, 1) != "/") path = here "/" path
      count = split(path, parts, "/")
      n = 0
      for (i = 1; i <= count; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (n > 0) n--; continue }
        out[++n] = parts[i]
      }
      path = ""
      for (i = 1; i <= n; i++) path = path "/" out[i]
      return path
    }
    function under(path, dir) { return substr(path, 1, length(dir) + 1) == dir "/" }
    function check(word,    path, relative, folder) {
      path = normalize(word)
      if (path == own || path in reported) return
      if (substr(path, 1, length(trees)) == trees) {
        relative = substr(path, length(trees) + 1)
        sub(/^[^\/]+\//, "", relative)
      } else if (under(path, binary_dir)) {
        return
      } else if (under(path, source_dir)) {
        relative = substr(path, length(source_dir) + 2)
      } else {
        return
      }
      if (relative ~ /^sync\/[^\/]+\//) {
        folder = relative; sub(/^sync\//, "", folder); sub(/\/.*/, "", folder)
        if (index(allowed, "," folder ",") != 0 && relative !~ /(_test\.h|test_support\.h)$/) return
      } else if (relative == "dogear/dogear.h") {
        return
      }
      reported[path] = 1
      print relative
    }
    BEGIN { own = normalize(source) }
    {
      sub(/\\$/, "")
      for (i = 1; i <= NF; i++) if ($i !~ /:$/) check($i)
    }'
}

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
"$@" 2>"$errors"
status=$?
cat "$errors" >&2
if [ $status -ne 0 ]; then
  missing=$(sed -n 's/.*fatal error: \([^:]*\): No such file.*/\1/p' "$errors" | head -n 1)
  if [ -n "$missing" ]; then
    chain=$(sed -n -e 's/^\(In file included\)\{0,1\} *from \(.*\):[0-9][0-9]*[:,]$/\2/p' \
      -e 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: fatal error: .*No such file.*/\1/p' "$errors")
    for header in $(printf '%s\n' "$chain" | forbidden_headers); do
      echo "${source#"$source_dir"/}: layer check: includes $header ($rule)" >&2
    done
    echo "${source#"$source_dir"/}: layer check: $missing is not visible to the $layer layer ($rule)" >&2
  fi
  exit $status
fi
if [ -z "$depfile" ] || [ ! -f "$depfile" ]; then
  exit 0
fi
problems=$(forbidden_headers <"$depfile")
if [ -n "$problems" ]; then
  for header in $problems; do
    echo "${source#"$source_dir"/}: layer check: includes $header ($rule)" >&2
  done
  rm -f "$object" "$depfile"
  exit 1
fi
