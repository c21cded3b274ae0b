#!/bin/bash
# The link graph of all libraries (cmake --graphviz) and, for every library on the "no widgets"
# list, whether Qt Widgets can be reached through its links. Usage: scripts/layers-graph.sh [outdir]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-graph}"
mkdir -p "$out"
cmake -S . -B "$out/cmake" -G Ninja --graphviz="$out/deps.dot" > "$out/configure.log"
/usr/bin/python3 - "$out/deps.dot" CMakeLists.txt <<'PY'
import re, sys
dot = open(sys.argv[1]).read()
names = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', dot))
ids = {v: k for k, v in names.items()}
links = {}
for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', dot):
    links.setdefault(a, set()).add(b)
def reached(n):
    seen, todo = set(), [n]
    while todo:
        for m in links.get(todo.pop(), ()):
            if m not in seen:
                seen.add(m)
                todo.append(m)
    return seen
liste = re.search(r'tp_check_no_widgets\((.*?)\)', open(sys.argv[2]).read(), re.S).group(1).split()
bad = 0
for lib in liste:
    hits = ids.get('Qt6::Widgets') in reached(ids[lib])
    bad += hits
    print(f'{lib:22} {"reaches Qt6::Widgets" if hits else "Core/Gui only"}')
sys.exit(1 if bad else 0)
PY
echo "graph: $out/deps.dot"
