#!/usr/bin/python3
"""A scripted POP3 server on 127.0.0.1 for the fault cases of the receiving tests.

Usage: pop3_fehlerpeer.py SCENARIO.json PORTFILE LOGFILE
The scenario: {"user": "u", "pass": "p",
               "boxes": [[{"uid": "a", "data": "..."}, ...], ...],   # box of session 1, 2, ... (the last repeats)
               "drop_retr": 0,                                     # RETR of this number drops the line halfway
               "stls": "refuse",         # CAPA offers STLS, STLS gets -ERR
               "slow_retr": 2,           # RETR sends this many bytes a second
               "endless_list": true,     # LIST never ends
               "no_top": true,           # TOP is unknown (and not in CAPA)
               "answer_ahead": true}     # RETR's last read also holds the answer to the next command
The chosen port is written to PORTFILE; every command received goes to LOGFILE as
"<session> <command>". Deletions take effect at QUIT only. A session sees the box of its login
(the first login sees the first box), so connections that never log in do not count.
"""
import json
import socket
import sys
import threading
import time

scenario = json.load(open(sys.argv[1]))
logfile = open(sys.argv[3], "a", buffering=1)
sessions = [0]
logins = [0]
lock = threading.Lock()


def serve(conn):
    with lock:
        sessions[0] += 1
        nr = sessions[0]
    boxes = scenario["boxes"]
    box = []
    deleted = set()
    ahead = [False]
    f = conn.makefile("rb")

    def send(line):
        conn.sendall(line.encode() + b"\r\n")

    def body(data):
        out = []
        for l in data.split("\r\n"):
            out.append("." + l if l.startswith(".") else l)
        conn.sendall(("\r\n".join(out) + ".\r\n").encode())

    send("+OK ready")
    user = None
    authed = False
    while True:
        raw = f.readline()
        if not raw:
            return
        line = raw.decode(errors="replace").rstrip("\r\n")
        logfile.write("%d %s\n" % (nr, line if not line.upper().startswith("PASS") else "PASS *"))
        cmd, _, arg = line.partition(" ")
        cmd = cmd.upper()
        if ahead[0]:
            # Answered already, with the end of the message before.
            ahead[0] = False
            if cmd == "DELE":
                deleted.add(int(arg))
            continue
        if cmd == "CAPA":
            send("+OK")
            capa = b"USER\r\nUIDL\r\n"
            if not scenario.get("no_top"):
                capa += b"TOP\r\n"
            if scenario.get("stls"):
                capa += b"STLS\r\n"
            conn.sendall(capa + b".\r\n")
        elif cmd == "STLS":
            send("-ERR TLS ist gerade nicht verfuegbar")
        elif cmd == "USER":
            user = arg
            send("+OK")
        elif cmd == "PASS":
            if user == scenario["user"] and arg == scenario["pass"]:
                authed = True
                with lock:
                    logins[0] += 1
                    box = [dict(m) for m in boxes[min(logins[0], len(boxes)) - 1]]
                send("+OK logged in")
            else:
                send("-ERR [AUTH] Anmeldung abgelehnt")
        elif cmd == "QUIT":
            if authed:
                with lock:
                    for i in sorted(deleted, reverse=True):
                        uid = box[i - 1]["uid"]
                        for b in boxes:
                            b[:] = [m for m in b if m["uid"] != uid]
            send("+OK bye")
            conn.close()
            return
        elif not authed:
            send("-ERR not logged in")
        elif cmd == "NOOP" or cmd == "RSET":
            if cmd == "RSET":
                deleted.clear()
            send("+OK")
        elif cmd == "STAT":
            live = [m for i, m in enumerate(box, 1) if i not in deleted]
            send("+OK %d %d" % (len(live), sum(len(m["data"]) for m in live)))
        elif cmd == "LIST" and not arg and scenario.get("endless_list"):
            send("+OK")
            line = b"".join(b"%d 1000\r\n" % i for i in range(1, 20001))
            try:
                while True:
                    conn.sendall(line)
            except OSError:
                return
        elif cmd == "TOP" and scenario.get("no_top"):
            send("-ERR unknown command")
        elif cmd in ("LIST", "UIDL"):
            if arg:
                n = int(arg)
                if n < 1 or n > len(box) or n in deleted:
                    send("-ERR no such message")
                else:
                    send("+OK %d %s" % (n, len(box[n - 1]["data"]) if cmd == "LIST" else box[n - 1]["uid"]))
                continue
            send("+OK")
            for i, m in enumerate(box, 1):
                if i not in deleted:
                    conn.sendall(("%d %s\r\n" % (i, len(m["data"]) if cmd == "LIST" else m["uid"])).encode())
            conn.sendall(b".\r\n")
        elif cmd in ("RETR", "TOP"):
            n = int(arg.split()[0])
            if n < 1 or n > len(box) or n in deleted:
                send("-ERR no such message")
                continue
            data = box[n - 1]["data"]
            send("+OK")
            if cmd == "TOP":
                data = data.split("\r\n\r\n")[0] + "\r\n\r\n"
            elif scenario.get("drop_retr") == n:
                conn.sendall(data[: len(data) // 2].encode())
                conn.shutdown(socket.SHUT_RDWR)
                conn.close()
                return
            elif scenario.get("slow_retr"):
                try:
                    for ch in data.encode():
                        conn.sendall(bytes([ch]))
                        time.sleep(1.0 / scenario["slow_retr"])
                except OSError:
                    return
            elif scenario.get("answer_ahead"):
                ahead[0] = True
                out = []
                for l in data.split("\r\n"):
                    out.append("." + l if l.startswith(".") else l)
                conn.sendall(("\r\n".join(out) + ".\r\n+OK marked\r\n").encode())
                continue
            body(data)
        elif cmd == "DELE":
            n = int(arg)
            if n < 1 or n > len(box) or n in deleted:
                send("-ERR no such message")
            else:
                deleted.add(n)
                send("+OK marked")
        else:
            send("-ERR unknown command")


srv = socket.socket()
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", 0))
srv.listen(8)
with open(sys.argv[2] + ".tmp", "w") as pf:
    pf.write(str(srv.getsockname()[1]))
import os
os.rename(sys.argv[2] + ".tmp", sys.argv[2])
while True:
    c, _ = srv.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
