#!/usr/bin/env python3
"""Fails when a QML or JavaScript file of the settings window writes spread or rest syntax (...).

Qt 6.4's script engine prepares a call with spread arguments on a stack slot it has not cleared, and
a garbage collection at that moment follows a stale pointer and crashes the process. The window
passes arguments on with apply instead; rest parameters are refused with the spread, since the one
invites the other. Text in strings, template strings, comments and regular expressions is not code
and may hold three dots.

Usage: spread_syntax_check.py DIRECTORY...   (checks itself first on a table of cases)
"""

import pathlib
import sys

SCRIPT_SUFFIXES = (".qml", ".js", ".mjs")
# After one of these (or at the start) a slash begins a regular expression, not a division.
REGEX_PRECEDERS = set("(,=:[!&|?{};+-*%<>~^")


def code_only(text):
    """The text with every string, template text, comment and regular expression blanked out,
    line breaks kept so that positions keep their line."""
    out = []
    i = 0
    n = len(text)
    # Each open template string, with the depth of braces inside its current ${...}.
    templates = []
    last_significant = ""

    def blank(segment):
        out.append("".join(c if c == "\n" else " " for c in segment))

    while i < n:
        c = text[i]
        if templates and templates[-1] == 0 and c != "`" and not text.startswith("${", i):
            # Inside template text.
            j = i
            while j < n and text[j] != "`" and not text.startswith("${", j):
                j += 2 if text[j] == "\\" else 1
            blank(text[i:j])
            i = j
            continue
        if templates and templates[-1] == 0 and c == "`":
            templates.pop()
            out.append(" ")
            i += 1
            last_significant = "`"
            continue
        if templates and templates[-1] == 0 and text.startswith("${", i):
            templates[-1] = 1
            out.append("  ")
            i += 2
            last_significant = "{"
            continue
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(text[i:j])
            i = j
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(text[i:j])
            i = j
            continue
        if c in "'\"":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(text[i : j + 1])
            i = j + 1
            last_significant = c
            continue
        if c == "`":
            templates.append(0)
            out.append(" ")
            i += 1
            continue
        if c == "/" and (last_significant == "" or last_significant in REGEX_PRECEDERS):
            j = i + 1
            in_class = False
            while j < n and text[j] != "\n" and (in_class or text[j] != "/"):
                if text[j] == "\\":
                    j += 1
                elif text[j] == "[":
                    in_class = True
                elif text[j] == "]":
                    in_class = False
                j += 1
            blank(text[i : j + 1])
            i = j + 1
            last_significant = "/"
            continue
        if templates and c == "{":
            templates[-1] += 1
        if templates and c == "}":
            templates[-1] -= 1
            if templates[-1] == 0:
                out.append(" ")
                i += 1
                continue
        out.append(c)
        if not c.isspace():
            last_significant = c
        i += 1
    return "".join(out)


def spread_lines(text):
    if "..." not in text:
        return []
    code = code_only(text)
    lines = []
    start = 0
    while True:
        found = code.find("...", start)
        if found < 0:
            return lines
        lines.append(code.count("\n", 0, found) + 1)
        start = found + 3


# (what the text holds, the source, the lines that hold spread or rest syntax)
CASES = [
    ("a call with spread arguments", "f(...args)", [1]),
    ("a rest parameter", "const g = (...args) => f(args)", [1]),
    ("new with spread arguments", "x\nnew T(...args)", [2]),
    ("a spread into a list", "const all = [1, ...more]", [1]),
    ("a spread in a template's code", "const t = `a ${f(...args)} b`", [1]),
    ("dots in a string", 'text: "Loading..." + \'wait...\'', []),
    ("dots in a template's text", "const t = `more... ${n} left...`", []),
    ("dots in comments", "// call f(...args)\n/* or\n ...this */ f(a)", []),
    ("dots in a regular expression", "const r = /a...b/g; f(r)", []),
    ("a division is no regular expression", "const half = total / 2; f(...rest) / 3", [1]),
    ("an escaped quote in a string", 'const s = "say \\"...\\""; f(...x)', [1]),
    ("plain apply", "function() { return f.apply(null, arguments) }", []),
]


def self_check():
    failed = [
        f"{name}: expected lines {want}, found {spread_lines(source)}"
        for name, source, want in CASES
        if spread_lines(source) != want
    ]
    for failure in failed:
        print("spread check's own case failed: " + failure)
    return not failed


def main(directories):
    if not self_check():
        return 2
    found = []
    checked = 0
    for directory in directories:
        for path in sorted(pathlib.Path(directory).rglob("*")):
            if path.suffix in SCRIPT_SUFFIXES and path.is_file():
                checked += 1
                for line in spread_lines(path.read_text(encoding="utf-8")):
                    found.append(f"{path}:{line}")
    for place in found:
        print(f"{place}: spread or rest syntax (...); pass arguments on with apply: Qt 6.4's engine "
              "can crash in a call with spread arguments while it collects garbage")
    print(f"spread check: {checked} files, {len(found)} places")
    return 1 if found or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
