#!/usr/bin/env bash
# Compares the reading window's document import with other programs over a folder of documents:
# RTF and .docx with LibreOffice (headless, its plain-text export), .doc with LibreOffice, PDF with
# pdftotext. The folder holds the files in rtf/, docx/, doc/ and pdf/ (any of them; files of other
# projects stay outside this repository, e.g. unpacked to /tmp/corpus-docs).
#
# Usage: scripts/dokumente_vergleichen.sh FOLDER [OUTPUT-FOLDER]
#   DOKUMENT_TEXT: the import's text printer (default build/bin/dokument_text)
#
# For each format it prints the word overlap (the words both texts share, counted with their
# repetitions, over the words of the longer text) and, for the formats whose peer keeps
# paragraphs, the paragraph overlap (the peer's paragraphs found word for word in ours), and lists
# the files below 0.9. Both texts of each file stay in OUTPUT-FOLDER (default /tmp/dokumente-vergleich);
# the peers' texts there are kept for the next run (remove the folder to make them anew).
set -euo pipefail
cd "$(dirname "$0")/.."
quelle=${1:?Aufruf: scripts/dokumente_vergleichen.sh ORDNER [AUSGABEORDNER]}
aus=${2:-/tmp/dokumente-vergleich}
programm=${DOKUMENT_TEXT:-build/bin/dokument_text}
[ -x "$programm" ] || { echo "$programm fehlt (bauen: TP_TARGETS=dokument_text bash scripts/build.sh)" >&2; exit 1; }
mkdir -p "$aus"

for art in rtf docx doc pdf; do
  [ -d "$quelle/$art" ] || continue
  rm -rf "$aus/$art/eigen"
  mkdir -p "$aus/$art/eigen"
  # our import, one file at a time (a file that fails leaves an empty text and its message)
  for f in "$quelle/$art"/*; do
    [ -f "$f" ] || continue
    n=$(basename "$f")
    timeout 120 "$programm" "$f" >"$aus/$art/eigen/$n.txt" 2>"$aus/$art/eigen/$n.err" || true
  done
  # the peer (kept from an earlier run)
  if [ -d "$aus/$art/peer" ]; then
    :
  elif [ "$art" = pdf ]; then
    mkdir -p "$aus/$art/peer"
    for f in "$quelle/$art"/*; do
      n=$(basename "$f")
      timeout 120 pdftotext -enc UTF-8 "$f" "$aus/$art/peer/$n.txt" 2>/dev/null || : >"$aus/$art/peer/$n.txt"
    done
  else
    mkdir -p "$aus/$art/peer"
    profil=$(mktemp -d /tmp/lo-profil-XXXXXX)
    timeout 1200 soffice -env:UserInstallation=file://"$profil" --headless --convert-to "txt:Text (encoded):UTF8" \
      --outdir "$aus/$art/lo" "$quelle/$art"/* >/dev/null 2>&1 || true
    rm -rf "$profil"
    for f in "$quelle/$art"/*; do
      n=$(basename "$f")
      t="$aus/$art/lo/${n%.*}.txt"
      if [ -f "$t" ]; then cp "$t" "$aus/$art/peer/$n.txt"; else : >"$aus/$art/peer/$n.txt"; fi
    done
  fi
done

python3 - "$aus" <<'EOF'
import collections, os, re, sys, unicodedata
aus = sys.argv[1]

def woerter(t):
    t = unicodedata.normalize("NFKC", t).replace("\u00ad", "")
    return re.findall(r"\w+", t.lower())

def absaetze(t):
    t = unicodedata.normalize("NFKC", t).replace("\u00ad", "")
    return [" ".join(woerter(z)) for z in re.split(r"\r?\n|\f", t) if woerter(z)]

for art in ("rtf", "docx", "doc", "pdf"):
    d = os.path.join(aus, art)
    if not os.path.isdir(d):
        continue
    werte, awerte, schwach = [], [], []
    for n in sorted(os.listdir(os.path.join(d, "peer"))):
        peer = open(os.path.join(d, "peer", n), encoding="utf-8", errors="replace").read()
        eigen = open(os.path.join(d, "eigen", n), encoding="utf-8", errors="replace").read()
        a, b = collections.Counter(woerter(eigen)), collections.Counter(woerter(peer))
        na, nb = sum(a.values()), sum(b.values())
        if na == 0 and nb == 0:
            continue
        w = sum((a & b).values()) / max(na, nb)
        werte.append(w)
        zeile = f"  {n[:-4]}: Wörter {w:.2f}"
        if art != "pdf":
            pa, pb = set(absaetze(eigen)), absaetze(peer)
            if pb:
                p = sum(1 for x in pb if x in pa) / len(pb)
                awerte.append(p)
                zeile += f", Absätze {p:.2f}"
            if pb and p < 0.9:
                schwach.append(zeile)
                continue
        if w < 0.9:
            schwach.append(zeile)
    if not werte:
        continue
    mittel = sum(werte) / len(werte)
    text = f"{art}: {len(werte)} Dateien, Wortübereinstimmung im Mittel {mittel:.3f}"
    if awerte:
        text += f", Absätze {sum(awerte) / len(awerte):.3f}"
    text += f", {sum(1 for w in werte if w >= 0.99)} Dateien ≥ 0.99"
    print(text)
    for z in schwach:
        print(z)
EOF
