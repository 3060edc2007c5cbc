"""A bare X session manager (XSMP through libSM and libICE) for the end-to-end tests.

Usage: session_manager.py <address file> <trigger file>
Writes the address for SESSION_MANAGER to the address file once it listens; once the trigger
file exists, asks every client to save itself for a shutdown, as a logout does. Runs until it
is stopped.
"""
import ctypes
import os
import select
import sys

ice = ctypes.cdll.LoadLibrary("libICE.so.6")
sm = ctypes.cdll.LoadLibrary("libSM.so.6")
P = ctypes.c_void_p

ice.IceListenForConnections.argtypes = [ctypes.POINTER(ctypes.c_int), ctypes.POINTER(P),
                                        ctypes.c_int, ctypes.c_char_p]
ice.IceComposeNetworkIdList.restype = ctypes.c_char_p
ice.IceComposeNetworkIdList.argtypes = [ctypes.c_int, P]
ice.IceGetListenConnectionNumber.argtypes = [P]
ice.IceSetHostBasedAuthProc.argtypes = [P, P]
ice.IceAcceptConnection.restype = P
ice.IceAcceptConnection.argtypes = [P, ctypes.POINTER(ctypes.c_int)]
ice.IceConnectionNumber.argtypes = [P]
ice.IceProcessMessages.argtypes = [P, P, P]
ice.IceSetIOErrorHandler.argtypes = [P]
ice.IceCloseConnection.argtypes = [P]
sm.SmsInitialize.argtypes = [ctypes.c_char_p, ctypes.c_char_p, P, P, P, ctypes.c_int,
                             ctypes.c_char_p]
sm.SmsGenerateClientID.restype = P
sm.SmsGenerateClientID.argtypes = [P]
sm.SmsRegisterClientReply.argtypes = [P, P]
sm.SmsSaveYourself.argtypes = [P, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int]

SmSaveBoth, SmInteractStyleNone = 2, 0

clients = []


def ignore(*_):
    return None


Allow = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_char_p)
allow = Allow(lambda host: 1)
IoError = ctypes.CFUNCTYPE(None, P)
io_error = IoError(ignore)

Register = ctypes.CFUNCTYPE(ctypes.c_int, P, P, ctypes.c_char_p)
Void2 = ctypes.CFUNCTYPE(None, P, P)
Void3 = ctypes.CFUNCTYPE(None, P, P, ctypes.c_int)
Void4 = ctypes.CFUNCTYPE(None, P, P, ctypes.c_int, P)
Request = ctypes.CFUNCTYPE(None, P, P, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                           ctypes.c_int)


def register(conn, _data, _previous):
    sm.SmsRegisterClientReply(conn, sm.SmsGenerateClientID(conn))
    clients.append(conn)
    return 1


handlers = [Register(register), Void3(ignore), Void3(ignore), Request(ignore), Void2(ignore),
            Void3(ignore), Void4(ignore), Void4(ignore), Void4(ignore), Void2(ignore)]

NewClient = ctypes.CFUNCTYPE(ctypes.c_int, P, P, ctypes.POINTER(ctypes.c_ulong),
                             ctypes.POINTER(P * 20), ctypes.POINTER(P))


def new_client(_conn, _data, mask, callbacks, _failure):
    mask[0] = (1 << len(handlers)) - 1
    for i, handler in enumerate(handlers):
        callbacks[0][2 * i] = ctypes.cast(handler, P)
        callbacks[0][2 * i + 1] = None
    return 1


new_client_proc = NewClient(new_client)

error = ctypes.create_string_buffer(256)
if not sm.SmsInitialize(b"plindar-tests", b"1", new_client_proc, None, allow, 256, error):
    sys.exit("SmsInitialize: " + error.value.decode())
ice.IceSetIOErrorHandler(io_error)
count = ctypes.c_int()
listeners = P()
if not ice.IceListenForConnections(ctypes.byref(count), ctypes.byref(listeners), 256, error):
    sys.exit("IceListenForConnections: " + error.value.decode())
listen = [ctypes.cast(listeners, ctypes.POINTER(P))[i] for i in range(count.value)]
for obj in listen:
    ice.IceSetHostBasedAuthProc(obj, allow)
address = ice.IceComposeNetworkIdList(count, listeners).decode()
with open(sys.argv[1] + ".part", "w") as out:
    out.write(address)
os.rename(sys.argv[1] + ".part", sys.argv[1])

connections = {}
asked = False
while True:
    fds = {ice.IceGetListenConnectionNumber(obj): obj for obj in listen}
    readable, _, _ = select.select(list(fds) + list(connections), [], [], 0.05)
    for fd in readable:
        if fd in fds:
            status = ctypes.c_int()
            conn = ice.IceAcceptConnection(fds[fd], ctypes.byref(status))
            if conn:
                connections[ice.IceConnectionNumber(conn)] = conn
        elif ice.IceProcessMessages(connections[fd], None, None) != 0:
            ice.IceCloseConnection(connections.pop(fd))
    if not asked and clients and os.path.exists(sys.argv[2]):
        asked = True
        for conn in clients:
            sm.SmsSaveYourself(conn, SmSaveBoth, 1, SmInteractStyleNone, 0)
