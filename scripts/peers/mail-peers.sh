#!/usr/bin/env bash
# Sourced by scripts/test-env.sh: starts the mail and network peers on 127.0.0.1 for the tests and
# stops them again (tp_mail_peers_stop, called on exit). Each peer that cannot start is reported
# and its variables stay unset; the tests that need it are then skipped.
#
#   TORMANDPRO_CA_FILE            the test CA that signed the servers' certificate (host 127.0.0.1)
#   TP_POP3_HOST                  127.0.0.1
#   TP_POP3_PORT, TP_POP3S_PORT   Dovecot POP3: plain (STARTTLS offered), and TLS from the start
#   TP_POP3_USER, TP_POP3_PASS    a fixed mailbox; any other user name logs in with TP_POP3_ANYPASS
#   TP_POP3_MAILDIR               the Maildirs, one folder per user (deliver with peers/deliver.sh)
#   TP_SMTP_PORT, TP_SMTPS_PORT   aiosmtpd: plain with STARTTLS, and TLS from the start; AUTH as
#   TP_SMTP_USER, TP_SMTP_PASS    this user; what it receives lands in TP_SMTP_DIR (NNNN.eml/.json)
#   DBUS_SYSTEM_BUS_ADDRESS       a private system bus with the fake NetworkManager (peers/nm_fake.py)
#   TP_NM_FAKE=1                  when that is running

TP_PEERS_SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TP_PY=/usr/bin/python3

tp_free_ports() {
  "$TP_PY" - "$1" <<'PY'
import socket, sys
socks = [socket.socket() for _ in range(int(sys.argv[1]))]
for s in socks:
    s.bind(('127.0.0.1', 0))
print(' '.join(str(s.getsockname()[1]) for s in socks))
PY
}

tp_wait_port() {
  local port=$1
  for _ in $(seq 1 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

tp_mail_peers_stop() {
  [ -n "${TP_SMTP_PID:-}" ] && kill "$TP_SMTP_PID" >/dev/null 2>&1
  [ -n "${TP_NM_PID:-}" ] && kill "$TP_NM_PID" >/dev/null 2>&1
  [ -n "${TP_SYSBUS_PID:-}" ] && kill "$TP_SYSBUS_PID" >/dev/null 2>&1
  if [ -n "${TP_DOVECOT_CONF:-}" ]; then
    doveadm -c "$TP_DOVECOT_CONF" stop >/dev/null 2>&1 || true
    for _ in $(seq 1 30); do
      [ -e "$TP_MAIL_DIR/run/master.pid" ] || break
      sleep 0.1
    done
  fi
  [ -n "${TP_MAIL_DIR:-}" ] && rm -rf "$TP_MAIL_DIR"
  return 0
}

tp_mail_peers_start() {
  # The login processes run as dovenull and must reach the folder: not under the private test folder.
  TP_MAIL_DIR=$(mktemp -d /tmp/tp-mailpeers-XXXXXX)
  chmod 755 "$TP_MAIL_DIR"
  local d=$TP_MAIL_DIR

  # A CA made now, and the servers' certificate for 127.0.0.1 and localhost.
  if openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=TormandPRO Test CA" \
       -keyout "$d/ca.key" -out "$d/ca.pem" >/dev/null 2>&1 &&
     openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
       -keyout "$d/server.key" -out "$d/server.csr" >/dev/null 2>&1 &&
     printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' >"$d/ext.cnf" &&
     openssl x509 -req -in "$d/server.csr" -CA "$d/ca.pem" -CAkey "$d/ca.key" -CAcreateserial \
       -days 2 -extfile "$d/ext.cnf" -out "$d/server.pem" >/dev/null 2>&1; then
    chmod 644 "$d/server.key"
    export TORMANDPRO_CA_FILE="$d/ca.pem"
  else
    echo "test-env: no test certificates (openssl failed); TLS peers not started"
  fi

  # Dovecot POP3 (needs root: its login processes change to dovenull).
  if command -v dovecot >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ] && [ -n "${TORMANDPRO_CA_FILE:-}" ]; then
    local ports; ports=$(tp_free_ports 2)
    local p=${ports% *} ps=${ports#* }
    mkdir -p "$d/run" "$d/state" "$d/maildir"
    chown dovecot:dovecot "$d/maildir"
    chmod 755 "$d/maildir"
    printf 'anna:{PLAIN}Geheim 42:::::\n' >"$d/users"
    chmod 644 "$d/users"
    TP_DOVECOT_CONF="$d/dovecot.conf"
    cat >"$TP_DOVECOT_CONF" <<CONF
base_dir = $d/run
state_dir = $d/state
log_path = $d/dovecot.log
protocols = pop3
listen = 127.0.0.1
ssl = yes
ssl_cert = <$d/server.pem
ssl_key = <$d/server.key
disable_plaintext_auth = no
auth_mechanisms = plain login
default_login_user = dovenull
default_internal_user = dovecot
default_internal_group = dovecot
first_valid_uid = 1
mail_location = maildir:$d/maildir/%u
pop3_uidl_format = %08Xu%08Xv
passdb {
  driver = passwd-file
  args = scheme=PLAIN username_format=%u $d/users
}
passdb {
  driver = static
  args = password=tp-test
}
userdb {
  driver = static
  args = uid=dovecot gid=dovecot home=$d/maildir/%u
}
service pop3-login {
  inet_listener pop3 {
    address = 127.0.0.1
    port = $p
  }
  inet_listener pop3s {
    address = 127.0.0.1
    port = $ps
    ssl = yes
  }
}
service imap-login {
  inet_listener imap {
    port = 0
  }
  inet_listener imaps {
    port = 0
  }
}
CONF
    if dovecot -c "$TP_DOVECOT_CONF" >"$d/dovecot.start.log" 2>&1 && tp_wait_port "$p" && tp_wait_port "$ps"; then
      export TP_POP3_HOST=127.0.0.1 TP_POP3_PORT=$p TP_POP3S_PORT=$ps
      export TP_POP3_USER=anna TP_POP3_PASS="Geheim 42" TP_POP3_ANYPASS=tp-test
      export TP_POP3_MAILDIR="$d/maildir"
      echo "test-env: Dovecot POP3 on 127.0.0.1:$p (TLS :$ps)"
    else
      echo "test-env: Dovecot could not be started; POP3 tests will be skipped"
      cat "$d/dovecot.start.log" "$d/dovecot.log" 2>/dev/null | tail -5 || true
      unset TP_DOVECOT_CONF
    fi
  fi

  # SMTP on aiosmtpd.
  if "$TP_PY" -c 'import aiosmtpd' 2>/dev/null && [ -n "${TORMANDPRO_CA_FILE:-}" ]; then
    local ports; ports=$(tp_free_ports 2)
    local p=${ports% *} ps=${ports#* }
    "$TP_PY" "$TP_PEERS_SRC/smtp_peer.py" "$d/smtp" "$p" "$ps" "$d/server.pem" "$d/server.key" \
      tp-sender "Post 7" >"$d/smtp.log" 2>&1 &
    TP_SMTP_PID=$!
    if tp_wait_port "$p" && tp_wait_port "$ps"; then
      export TP_SMTP_PORT=$p TP_SMTPS_PORT=$ps TP_SMTP_USER=tp-sender TP_SMTP_PASS="Post 7"
      export TP_SMTP_DIR="$d/smtp"
      echo "test-env: SMTP on 127.0.0.1:$p (TLS :$ps)"
    else
      echo "test-env: the SMTP server could not be started; SMTP tests will be skipped"
      tail -5 "$d/smtp.log" || true
    fi
  fi

  # A private system bus with the fake NetworkManager.
  if "$TP_PY" -c 'import dbusmock' 2>/dev/null && command -v dbus-daemon >/dev/null 2>&1; then
    cat >"$d/systembus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$d/systembus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$d/systembus.conf" --nofork --nopidfile >"$d/systembus.log" 2>&1 &
    TP_SYSBUS_PID=$!
    for _ in $(seq 1 50); do [ -S "$d/systembus" ] && break; sleep 0.1; done
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$d/systembus"
    "$TP_PY" -m dbusmock --system --template networkmanager >"$d/nm.log" 2>&1 &
    TP_NM_PID=$!
    for _ in $(seq 1 50); do
      "$TP_PY" "$TP_PEERS_SRC/nm_fake.py" active >/dev/null 2>&1 && break
      sleep 0.1
    done
    if "$TP_PY" "$TP_PEERS_SRC/nm_fake.py" active >/dev/null 2>&1; then
      export TP_NM_FAKE=1
      echo "test-env: fake NetworkManager on $DBUS_SYSTEM_BUS_ADDRESS"
    else
      echo "test-env: the fake NetworkManager could not be started; network tests will be skipped"
      tail -5 "$d/nm.log" || true
    fi
  fi
}
