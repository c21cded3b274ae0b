#!/usr/bin/python3
"""Sets up the fake NetworkManager (python3-dbusmock's template on the test system bus).

nm_fake.py reset                        no connections; connectivity full
nm_fake.py connectivity N               NetworkManager's connectivity (1 none ... 4 full)
nm_fake.py dialup NAME IFACE [KIND]     an active dial-up connection (KIND gsm, cdma, pppoe, bluetooth)
nm_fake.py lan NAME IFACE               an active wired connection
nm_fake.py config NAME KIND             a stored connection that is not active
nm_fake.py active                       prints the active connections: path, id, type
"""
import re
import sys
import uuid

import dbus

NM = 'org.freedesktop.NetworkManager'
MOCK = 'org.freedesktop.DBus.Mock'
bus = dbus.SystemBus()
nm = bus.get_object(NM, '/org/freedesktop/NetworkManager')
mock = dbus.Interface(bus.get_object(NM, '/org/freedesktop'), MOCK)
settings = dbus.Interface(bus.get_object(NM, '/org/freedesktop/NetworkManager/Settings'), NM + '.Settings')
props = dbus.Interface(nm, 'org.freedesktop.DBus.Properties')
cmd = sys.argv[1]


def config(name, kind):
    return settings.AddConnection(dbus.Dictionary({
        'connection': dbus.Dictionary({'id': name, 'type': kind, 'uuid': str(uuid.uuid4()),
                                       'autoconnect': False}, signature='sv')}, signature='sa{sv}'))


def active(name, iface, kind):
    dev = mock.AddEthernetDevice(re.sub('[^A-Za-z0-9_]', '_', name + '_' + iface) + '_' + uuid.uuid4().hex[:6],
                                 iface, dbus.UInt32(100))
    conn = config(name, kind)
    n = str(len(props.Get(NM, 'ActiveConnections')) + len(sys.argv)) + '_' + uuid.uuid4().hex[:8]
    path = mock.AddActiveConnection([dev], conn, '/', n, dbus.UInt32(2))
    print(path)


if cmd == 'reset':
    mock.Reset()
elif cmd == 'connectivity':
    mock.SetConnectivity(dbus.UInt32(int(sys.argv[2])))
elif cmd == 'dialup':
    active(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else 'gsm')
elif cmd == 'lan':
    active(sys.argv[2], sys.argv[3], '802-3-ethernet')
elif cmd == 'config':
    print(config(sys.argv[2], sys.argv[3]))
elif cmd == 'active':
    for p in props.Get(NM, 'ActiveConnections'):
        a = dbus.Interface(bus.get_object(NM, p), 'org.freedesktop.DBus.Properties')
        print(p, a.Get(NM + '.Connection.Active', 'Id'), a.Get(NM + '.Connection.Active', 'Type'))
else:
    sys.exit('unknown command ' + cmd)
