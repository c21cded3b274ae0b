#!/usr/bin/env bash
# Puts messages into a test mailbox of the Dovecot peer: deliver.sh USER FILE...
# (the Maildir belongs to dovecot, as the server expects).
set -euo pipefail
user=$1; shift
box="$TP_POP3_MAILDIR/$user"
mkdir -p "$box/new" "$box/cur" "$box/tmp"
n=0
for f in "$@"; do
  n=$((n + 1))
  name="$(date +%s).$$_$n.tp-test"
  cp "$f" "$box/tmp/$name"
  mv "$box/tmp/$name" "$box/new/$name"
done
chown -R dovecot:dovecot "$box"
