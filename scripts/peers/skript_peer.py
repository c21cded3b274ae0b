#!/usr/bin/python3
"""A scripted POP3 or SMTP server for fault cases, on 127.0.0.1. Prints "port N" when it listens,
serves connections one after another and ends after the last one the scenario allows (or SIGTERM).

skript_peer.py pop3 SCENARIO [MESSAGE.eml ...]
  SCENARIO is one or more of these, joined by commas (e.g. "number-uids,changed,drop-in-retr2"):
  ok             USER/PASS accepted (any), STAT/LIST/UIDL/TOP/RETR/DELE/QUIT over the messages;
                 deletions take effect at QUIT and hold for later sessions
  login-refused  every PASS gets -ERR
  drop-in-retr   RETR sends half of the message, then the connection is closed
  drop-in-retr2  the same for RETR 2 only
  stall          the greeting comes, then nothing more is answered
  changed        from the second login on, another client has deleted the first message
  extra-status   every RETR answer is followed by one status line too many
  unescaped-dot  messages go out without dot-stuffing (a "." line inside ends them early)
  dup-list       LIST names message 1 twice
  number-uids    UIDL gives the message number as the id
  same-uids      UIDL gives every message the same id
  slow           RETR sends its answer in pieces of 100 bytes, 5 ms apart
  Every command goes to stderr as "C<session>: <line>" (PASS without its argument), every
  deletion at QUIT as "DELETED <n>" (n: the message's place on the command line, from 1).
skript_peer.py smtp SCENARIO
  ok             a plain SMTP server (no AUTH) that accepts every message
  refuse-rcpt    RCPT TO gets 550
  drop-in-data   the connection closes after DATA
  stall          the greeting comes, then nothing more is answered
  starttls-refused  EHLO offers STARTTLS and AUTH PLAIN, STARTTLS gets 454
  slow           takes the data at about 100 KB/s through a small receive buffer
  late-ok        answers the end of the data only after 3 s
  (several joined by commas)
Every command an SMTP session receives goes to stderr as "C: <line>"; a message whose end of data
arrived as "DELIVERED <bytes>", a connection's end as "CLOSED".
"""
import socket
import sys
import threading
import time

proto, scenario = sys.argv[1], sys.argv[2]
flags = set(scenario.split(','))
messages = [open(p, 'rb').read() for p in sys.argv[3:]]
alive = list(enumerate(messages, 1))  # what the mailbox holds between sessions
state = threading.Lock()
changed_done = [False]
logins = [0]


def log(text):
    print(text, file=sys.stderr, flush=True)


srv = socket.socket()
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
if 'slow' in flags and proto == 'smtp':
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
srv.bind(('127.0.0.1', 0))
srv.listen(8)
print('port', srv.getsockname()[1], flush=True)


def lines(conn):
    buf = b''
    while True:
        while b'\r\n' not in buf:
            try:
                d = conn.recv(2048 if 'slow' in flags else 4096)
            except OSError:
                return
            if not d:
                return
            buf += d
            if 'slow' in flags:
                time.sleep(0.02)
        line, buf = buf.split(b'\r\n', 1)
        yield line.decode('latin-1')


def stuffed(data):
    out = []
    data = data.replace(b'\r\n', b'\n')
    if data.endswith(b'\n'):
        data = data[:-1]
    for l in data.split(b'\n'):
        out.append((b'.' + l) if l.startswith(b'.') else l)
    return b'\r\n'.join(out) + b'\r\n.\r\n'


def pop3(conn, session):
    with state:
        box = list(alive)
    send = lambda s: conn.sendall(s.encode('latin-1') + b'\r\n')
    send('+OK skript peer ready')
    if 'stall' in flags:
        time.sleep(3600)
    deleted = set()

    def uid(n, m):
        if 'number-uids' in flags:
            return str(n)
        if 'same-uids' in flags:
            return 'gleich'
        return 'uid-%d' % dict((k, i) for k, (i, _) in enumerate(box, 1))[n]

    def put(data):
        if 'slow' in flags:
            for i in range(0, len(data), 100):
                conn.sendall(data[i:i + 100])
                time.sleep(0.005)
        else:
            conn.sendall(data)

    numbered = [(n, m) for n, (_, m) in enumerate(box, 1)]
    for line in lines(conn):
        cmd, _, arg = line.partition(' ')
        cmd = cmd.upper()
        log('C%d: %s' % (session, 'PASS' if cmd == 'PASS' else line))
        if cmd == 'USER':
            send('+OK')
        elif cmd == 'PASS':
            if 'login-refused' in flags:
                send('-ERR [AUTH] Anmeldung abgelehnt')
                continue
            with state:
                logins[0] += 1
                if 'changed' in flags and logins[0] > 1 and not changed_done[0] and alive:
                    changed_done[0] = True
                    log('GONE %d' % alive[0][0])
                    alive.pop(0)
                box = list(alive)
            numbered = [(n, m) for n, (_, m) in enumerate(box, 1)]
            send('+OK angemeldet')
        elif cmd == 'CAPA':
            send('+OK\r\nUSER\r\nUIDL\r\nTOP\r\n.')
        elif cmd == 'STAT':
            live = [(n, m) for n, m in numbered if n not in deleted]
            send('+OK %d %d' % (len(live), sum(len(m) for _, m in live)))
        elif cmd in ('LIST', 'UIDL'):
            items = [(n, m) for n, m in numbered if n not in deleted and (not arg or n == int(arg))]
            val = (lambda n, m: len(m)) if cmd == 'LIST' else uid
            if arg:
                send('+OK %d %s' % (items[0][0], val(*items[0])) if items else '-ERR no such message')
            else:
                if cmd == 'LIST' and 'dup-list' in flags and items:
                    items = items[:1] + items
                send('+OK\r\n' + ''.join('%d %s\r\n' % (n, val(n, m)) for n, m in items) + '.')
        elif cmd in ('RETR', 'TOP'):
            num = int(arg.split()[0])
            m = dict(numbered).get(num)
            if m is None or num in deleted:
                send('-ERR no such message')
                continue
            if cmd == 'TOP':
                m = m.replace(b'\r\n', b'\n').split(b'\n\n', 1)[0] + b'\n'
            if cmd == 'RETR' and ('drop-in-retr' in flags or ('drop-in-retr2' in flags and num == 2)):
                conn.sendall(b'+OK\r\n' + m[:len(m) // 2])
                conn.close()
                return
            if cmd == 'RETR' and 'unescaped-dot' in flags:
                body = m + (b'' if m.endswith(b'\r\n') else b'\r\n') + b'.\r\n'
            else:
                body = stuffed(m)
            extra = b'+OK %d octets\r\n' % len(m) if cmd == 'RETR' and 'extra-status' in flags else b''
            put(b'+OK %d octets\r\n' % len(m) + body + extra)
        elif cmd == 'DELE':
            n = int(arg)
            if n in dict(numbered) and n not in deleted:
                deleted.add(n)
                send('+OK')
            else:
                send('-ERR no such message')
        elif cmd == 'NOOP':
            send('+OK')
        elif cmd == 'RSET':
            deleted.clear()
            send('+OK')
        elif cmd == 'QUIT':
            with state:
                for n in sorted(deleted):
                    i = box[n - 1][0]
                    log('DELETED %d' % i)
                    alive[:] = [(k, x) for k, x in alive if k != i]
            send('+OK bye')
            return
        else:
            send('-ERR unknown')


def smtp(conn, session):
    send = lambda s: conn.sendall(s.encode('latin-1') + b'\r\n')
    send('220 skript peer ESMTP')
    if 'stall' in flags:
        time.sleep(3600)
    it = lines(conn)
    for line in it:
        print('C: ' + line, file=sys.stderr, flush=True)
        cmd = line[:4].upper()
        if cmd == 'EHLO' and 'starttls-refused' in flags:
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
            send('550 Empfaenger unbekannt' if 'refuse-rcpt' in flags else '250 OK')
        elif cmd == 'DATA':
            if 'drop-in-data' in flags:
                conn.close()
                return
            send('354 go on')
            size = 0
            complete = False
            for l in it:
                if l == '.':
                    complete = True
                    break
                size += len(l) + 2
            if not complete:
                break
            log('DELIVERED %d' % size)
            if 'late-ok' in flags:
                time.sleep(3)
            try:
                send('250 OK')
            except OSError:
                break
        elif cmd == 'QUIT':
            send('221 bye')
            break
        else:
            send('250 OK')
    log('CLOSED')


session = 0
while True:
    conn, _ = srv.accept()
    t = threading.Thread(target=(pop3 if proto == 'pop3' else smtp), args=(conn, session), daemon=True)
    t.start()
    session += 1
