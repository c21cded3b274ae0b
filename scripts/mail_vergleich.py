#!/usr/bin/env python3
"""Runs the mail readers over saved mails and HTML pages and compares them with peers.

    python3 scripts/mail_vergleich.py --werkzeug build/bin/mail_auszug --ordner /tmp/corpus-mail/corpus
        [--vorher ANDERES_WERKZEUG] [--zeigen]

eml/: each mail through the program's message class (mail_auszug eml) beside Python's email package
with policy=default: the subject, the sender's display name, the attachment names and the body (the
plain text, else the HTML source). html/: the text of the document import (DeTag) and of the mail's
HTML conversion beside html2text (references it leaves decoded by Python's html.unescape), compared
by their words (letters and digits). Prints, per format, how many files agree;
with --vorher also for a second build of the tool (e.g. one made before a change); --zeigen lists the
files that differ, with both sides.
"""
import argparse
import html
import email
import email.policy
import json
import pathlib
import re
import subprocess
import sys
import unicodedata


def leer(s):
    return re.sub(r"\s+", " ", s or "").strip()


def sicherer_name(name):
    # as the message class makes a file name safe: no folder, no control or reserved characters
    basis = re.split(r"[/\\]", name)[-1]
    basis = "".join(c for c in basis if unicodedata.category(c) not in ("Cc", "Cf") and c not in '<>:"|?*')
    basis = basis.strip().strip(".").strip()
    return basis or "Anlage"


def koerper(text):
    text = (text or "").replace("\r\n", "\n").replace("\r", "\n")
    return "\n".join(z.rstrip() for z in text.split("\n")).strip("\n")


def gleich_bis_auf_ersatz(peer, unser):
    # Where the peer has U+FFFD (bytes its charset did not hold) any character of ours agrees: we
    # read those bytes as Windows-1252 or as the UTF-8 they are.
    if "\ufffd" not in peer:
        return peer == unser
    # a run of U+FFFD stands for one to as many characters (one character of several bytes)
    teile = re.split("(\ufffd+)", peer)
    muster = "".join(f".{{1,{len(t)}}}" if t.startswith("\ufffd") else re.escape(t) for t in teile)
    return re.fullmatch(muster, unser, re.S) is not None


def teile(teil):
    # the mail's own parts; an attached message is one part (not gone into)
    if teil.get_content_maintype() == "multipart" and teil.is_multipart():
        for t in teil.iter_parts():
            yield from teile(t)
    else:
        yield teil


def python_mail(pfad):
    msg = email.message_from_bytes(pfad.read_bytes(), policy=email.policy.default)
    r = {}
    try:
        r["subject"] = leer(str(msg.get("subject", "") or ""))
    except Exception as e:  # noqa: BLE001 - the peer's own failure
        r["subject"] = None
    try:
        von = msg.get("from")
        adressen = von.addresses if von is not None else ()
        r["fromName"] = leer(adressen[0].display_name) if adressen else ""
    except Exception:  # noqa: BLE001
        r["fromName"] = None
    try:
        body = msg.get_body(preferencelist=("plain", "html"))
    except Exception:  # noqa: BLE001
        body = None
    try:
        if body is None:
            r["body"], r["bodyArt"] = "", ""
        else:
            r["body"], r["bodyArt"] = koerper(body.get_content()), body.get_content_subtype()
    except Exception:  # noqa: BLE001
        r["body"], r["bodyArt"] = None, ""
    namen = []
    try:
        for t in teile(msg):
            if t is body:
                continue
            name = t.get_filename()
            if name is not None:
                if t.get_content_type() == "message/rfc822" and not name.lower().endswith(".eml"):
                    name += ".eml"
                namen.append(sicherer_name(name))
            elif t.get_content_type() == "message/rfc822":
                innen = t.get_payload(0) if t.is_multipart() else None
                betreff = leer(str(innen.get("subject", "") or "")) if innen is not None else ""
                namen.append(sicherer_name((betreff or "Nachricht") + ".eml"))
            elif t.is_attachment():
                namen.append("Anlage")
        r["attachments"] = namen
    except Exception:  # noqa: BLE001
        r["attachments"] = None
    return r


def auszug(werkzeug, art, dateien):
    aus = subprocess.run([werkzeug, art, *map(str, dateien)], capture_output=True, check=True).stdout
    zeilen = [z for z in aus.decode().split("\n") if z.strip()]  # not splitlines: texts hold U+2028
    return {pathlib.Path(o["datei"]).name: o for o in map(json.loads, zeilen)}


def mail_vergleich(werkzeug, dateien, peer, zeigen):
    unser = auszug(werkzeug, "eml", dateien)
    felder = ("subject", "fromName", "attachments", "body")
    zaehler = {f: [0, 0] for f in felder}  # agree, compared
    alle = 0
    for d in dateien:
        p, u = peer[d.name], unser[d.name]
        ganz = True
        for f in felder:
            if p.get(f) is None:
                continue  # the peer failed on it
            zaehler[f][1] += 1
            if not u.get("ok"):
                ok = False
            elif f == "body":
                if p["bodyArt"] == "html":
                    ok = not u["text"] and gleich_bis_auf_ersatz(p["body"], koerper(u["html"]))
                else:
                    ok = gleich_bis_auf_ersatz(p["body"], koerper(u["text"]))
            elif f == "attachments":
                ok = p[f] == u[f]
            else:
                ok = gleich_bis_auf_ersatz(p[f], leer(u[f]))
            zaehler[f][0] += ok
            ganz &= ok
            if not ok and zeigen:
                uw = u.get(f) if f != "body" else (u.get("text") or u.get("html") or "")
                print(f"  {d.name} {f}:\n    peer:  {str(p[f])[:300]!r}\n    unser: {str(uw)[:300]!r}")
        alle += ganz
    return zaehler, alle


def woerter(text):
    return re.findall(r"[^\W_]+", text or "")


def html2text(pfad):
    # html2text 1.3.2a leaves the references it does not know ("&lrm;", "&#x80;") as they stand;
    # Python's html.unescape decodes them as HTML does
    aus = subprocess.run(["html2text", "-utf8", "-nobs", str(pfad)], capture_output=True).stdout
    return html.unescape(aus.decode("utf-8", "replace"))


def html_vergleich(werkzeug, dateien, peer, zeigen):
    unser = auszug(werkzeug, "html", dateien)
    zaehler = {"detag": 0, "htmltotext": 0}
    for d in dateien:
        for f in zaehler:
            ok = woerter(unser[d.name][f]) == peer[d.name]
            zaehler[f] += ok
            if not ok and zeigen:
                print(f"  {d.name} {f}: peer {' '.join(peer[d.name])[:200]!r}\n    unser {' '.join(woerter(unser[d.name][f]))[:200]!r}")
    return zaehler


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("--werkzeug", required=True, help="mail_auszug of the build to judge")
    a.add_argument("--vorher", help="mail_auszug of another build (e.g. before a change)")
    a.add_argument("--ordner", required=True, help="folder holding eml/ and html/")
    a.add_argument("--zeigen", action="store_true", help="list what differs")
    args = a.parse_args()
    ordner = pathlib.Path(args.ordner)
    mails = sorted((ordner / "eml").glob("*.eml"))
    seiten = sorted((ordner / "html").glob("*.htm*"))
    peer_mail = {d.name: python_mail(d) for d in mails}
    peer_html = {d.name: woerter(html2text(d)) for d in seiten}
    werkzeuge = [("vorher", args.vorher)] if args.vorher else []
    werkzeuge.append(("jetzt", args.werkzeug))
    for name, w in werkzeuge:
        print(f"== {name}: {w}")
        zaehler, alle = mail_vergleich(w, mails, peer_mail, args.zeigen)
        print(f"eml ({len(mails)} mails) beside Python's email package (policy=default):")
        for f, (ja, von) in zaehler.items():
            print(f"  {f:12} {ja:4} of {von} agree")
        print(f"  {'all four':12} {alle:4} of {len(mails)}")
        h = html_vergleich(w, seiten, peer_html, args.zeigen)
        print(f"html ({len(seiten)} pages) beside html2text, same words:")
        for f, ja in h.items():
            print(f"  {f:12} {ja:4} of {len(seiten)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
