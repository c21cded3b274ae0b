#!/usr/bin/python3
"""A scripted POP3 or SMTP server for fault cases, on 127.0.0.1. Prints "port N" when it listens,
serves connections one after another and ends after the last one the scenario allows (or SIGTERM).

skript_peer.py pop3 SCENARIO [MESSAGE.eml ...]
  ok             USER/PASS accepted (any), STAT/LIST/UIDL/TOP/RETR/DELE/QUIT over the messages
  login-refused  every PASS gets -ERR
  drop-in-retr   RETR sends half of the message, then the connection is closed
  stall          the greeting comes, then nothing more is answered
  changed        the second session sees the mailbox without its first message
skript_peer.py smtp SCENARIO
  ok             a plain SMTP server (no AUTH) that accepts every message
  refuse-rcpt    RCPT TO gets 550
  drop-in-data   the connection closes after DATA
  stall          the greeting comes, then nothing more is answered
  starttls-refused  EHLO offers STARTTLS and AUTH PLAIN, STARTTLS gets 454
Every command an SMTP session receives goes to stderr as "C: <line>".
"""
import socket
import sys
import threading
import time

proto, scenario = sys.argv[1], sys.argv[2]
messages = [open(p, 'rb').read() for p in sys.argv[3:]]

srv = socket.socket()
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(('127.0.0.1', 0))
srv.listen(8)
print('port', srv.getsockname()[1], flush=True)


def lines(conn):
    buf = b''
    while True:
        while b'\r\n' not in buf:
            d = conn.recv(4096)
            if not d:
                return
            buf += d
        line, buf = buf.split(b'\r\n', 1)
        yield line.decode('latin-1')


def stuffed(data):
    out = []
    for l in data.replace(b'\r\n', b'\n').split(b'\n'):
        out.append((b'.' + l) if l.startswith(b'.') else l)
    return b'\r\n'.join(out) + b'\r\n.\r\n'


def pop3(conn, session):
    box = list(enumerate(messages, 1))
    if scenario == 'changed' and session > 0:
        box = box[1:]
    send = lambda s: conn.sendall(s.encode('latin-1') + b'\r\n')
    send('+OK skript peer ready')
    if scenario == 'stall':
        time.sleep(3600)
    deleted = set()
    for line in lines(conn):
        cmd, _, arg = line.partition(' ')
        cmd = cmd.upper()
        if cmd == 'USER':
            send('+OK')
        elif cmd == 'PASS':
            send('-ERR [AUTH] Anmeldung abgelehnt' if scenario == 'login-refused' else '+OK angemeldet')
        elif cmd == 'CAPA':
            send('+OK\r\nUSER\r\nUIDL\r\nTOP\r\n.')
        elif cmd == 'STAT':
            send('+OK %d %d' % (len(box), sum(len(m) for _, m in box)))
        elif cmd in ('LIST', 'UIDL'):
            items = [(n, m) for n, m in box if not arg or n == int(arg)]
            val = (lambda n, m: len(m)) if cmd == 'LIST' else (lambda n, m: 'uid-%d' % n)
            if arg:
                send('+OK %d %s' % (items[0][0], val(*items[0])) if items else '-ERR no such message')
            else:
                send('+OK\r\n' + ''.join('%d %s\r\n' % (n, val(n, m)) for n, m in items) + '.')
        elif cmd in ('RETR', 'TOP'):
            num = int(arg.split()[0])
            m = dict(box).get(num)
            if m is None:
                send('-ERR no such message')
                continue
            if cmd == 'TOP':
                m = m.replace(b'\r\n', b'\n').split(b'\n\n', 1)[0] + b'\n'
            if cmd == 'RETR' and scenario == 'drop-in-retr':
                conn.sendall(b'+OK\r\n' + m[:len(m) // 2])
                conn.close()
                return
            conn.sendall(b'+OK\r\n' + stuffed(m))
        elif cmd == 'DELE':
            deleted.add(int(arg))
            send('+OK')
        elif cmd == 'NOOP':
            send('+OK')
        elif cmd == 'QUIT':
            send('+OK bye')
            return
        else:
            send('-ERR unknown')


def smtp(conn, session):
    send = lambda s: conn.sendall(s.encode('latin-1') + b'\r\n')
    send('220 skript peer ESMTP')
    if scenario == 'stall':
        time.sleep(3600)
    it = lines(conn)
    for line in it:
        print('C: ' + line, file=sys.stderr, flush=True)
        cmd = line[:4].upper()
        if cmd == 'EHLO' and scenario == 'starttls-refused':
            send('250-skript peer\r\n250-STARTTLS\r\n250 AUTH PLAIN')
        elif cmd == 'STAR':
            send('454 TLS ist gerade nicht verfuegbar')
        elif cmd == 'AUTH':
            send('235 OK')
        elif cmd in ('EHLO', 'HELO'):
            send('250 skript peer')
        elif cmd == 'MAIL':
            send('250 OK')
        elif cmd == 'RCPT':
            send('550 Empfaenger unbekannt' if scenario == 'refuse-rcpt' else '250 OK')
        elif cmd == 'DATA':
            if scenario == 'drop-in-data':
                conn.close()
                return
            send('354 go on')
            for l in it:
                if l == '.':
                    break
            send('250 OK')
        elif cmd == 'QUIT':
            send('221 bye')
            return
        else:
            send('250 OK')


session = 0
while True:
    conn, _ = srv.accept()
    t = threading.Thread(target=(pop3 if proto == 'pop3' else smtp), args=(conn, session), daemon=True)
    t.start()
    session += 1
