#!/usr/bin/python3
"""SMTP server for the mail tests: AUTH PLAIN/LOGIN against one user, STARTTLS on the plain port,
TLS from the start on the second port; every message received is kept as NNNN.eml in the folder,
with its envelope in NNNN.json. Runs until it gets SIGTERM.

smtp_peer.py FOLDER PORT TLS_PORT CERT KEY USER PASSWORD
"""
import json
import os
import signal
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, port, tls_port, cert, key, user, password = sys.argv[1:8]
os.makedirs(folder, exist_ok=True)
lock = threading.Lock()


class Keeper:
    async def handle_DATA(self, server, session, envelope):
        with lock:
            n = len([f for f in os.listdir(folder) if f.endswith('.eml')]) + 1
            base = os.path.join(folder, '%04d' % n)
            with open(base + '.eml.tmp', 'wb') as f:
                f.write(envelope.original_content or envelope.content)
            os.rename(base + '.eml.tmp', base + '.eml')
            with open(base + '.json', 'w') as f:
                json.dump({'from': envelope.mail_from, 'to': envelope.rcpt_tos,
                           'login': getattr(session, 'auth_data', None) and user}, f)
        return '250 OK'


def authenticator(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user \
            and auth_data.password.decode() == password:
        return AuthResult(success=True)
    return AuthResult(success=False, handled=False)


context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
common = dict(authenticator=authenticator, auth_require_tls=False, decode_data=False)
plain = Controller(Keeper(), hostname='127.0.0.1', port=int(port), tls_context=context,
                   require_starttls=False, **common)
tls = Controller(Keeper(), hostname='127.0.0.1', port=int(tls_port), ssl_context=context,
                 server_hostname='127.0.0.1', **common)
plain.start()
tls.start()
print('ready', flush=True)
stop = threading.Event()
signal.signal(signal.SIGTERM, lambda *_: stop.set())
signal.signal(signal.SIGINT, lambda *_: stop.set())
stop.wait()
plain.stop()
tls.stop()
