#!/usr/bin/python3
"""A loopback SMTP server for the mail sender's tests (aiosmtpd).

Usage: smtp_stub.py DIR MODE [CERT KEY]   (QLM_SMTP_STUB_MAX_PORT, _MIN_PORT: the port's bounds)
MODE: "starttls" offers STARTTLS and a login (moi / pw), required after TLS;
      "plain" offers neither STARTTLS nor TLS.
Writes its port to DIR/port, each message to DIR/messages/N.eml and each
envelope line (MAIL FROM, RCPT TO, AUTH result) to DIR/envelope.
"""
import os
import signal
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, mode = sys.argv[1], sys.argv[2]
os.makedirs(os.path.join(folder, "messages"), exist_ok=True)


def log(line):
    with open(os.path.join(folder, "envelope"), "a") as f:
        f.write(line + "\n")


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        # A recipient whose address begins with "refuse" is refused, as a server refuses a mailbox it lacks.
        if address.startswith("refuse"):
            return "550 5.1.1 <%s>: boite inconnue" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        # Numbered from 1 again once the test has emptied the folder.
        messages = os.path.join(folder, "messages")
        count = sum(1 for name in os.listdir(messages) if name.endswith(".eml"))
        path = os.path.join(messages, "%d.eml" % (count + 1))
        with open(path + ".part", "wb") as f:
            f.write(envelope.original_content)
        os.rename(path + ".part", path)
        log("FROM %s TO %s" % (envelope.mail_from, ",".join(envelope.rcpt_tos)))
        return "250 OK"


def authenticator(server, session, envelope, mechanism, data):
    ok = isinstance(data, LoginPassword) and data.login == b"moi" and data.password == b"pw"
    log("AUTH %s %s" % (mechanism, "ok" if ok else "refused"))
    return AuthResult(success=ok, handled=False)


kwargs = {}
if mode == "starttls":
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(sys.argv[3], sys.argv[4])
    kwargs = dict(tls_context=context, require_starttls=True, authenticator=authenticator,
                  auth_required=True, auth_require_tls=True)
else:
    kwargs = dict(authenticator=authenticator, auth_require_tls=False)

# Blocked before the server's thread starts, so that SIGTERM waits for sigwait.
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})
# QLM_SMTP_STUB_MAX_PORT keeps the port below a bound.
highest = int(os.environ.get("QLM_SMTP_STUB_MAX_PORT", "0"))
# QLM_SMTP_STUB_MIN_PORT keeps it above one (a port beyond 16 signed bits).
lowest = int(os.environ.get("QLM_SMTP_STUB_MIN_PORT", "0"))
probe = socket.socket()
if highest or lowest:
    import random
    while True:
        try:
            probe.bind(("127.0.0.1", random.randint(lowest or 20000, highest or 65000)))
            break
        except OSError:
            continue
else:
    probe.bind(("127.0.0.1", 0))
port = probe.getsockname()[1]
probe.close()
controller = Controller(Handler(), hostname="127.0.0.1", port=port, server_kwargs=kwargs)
controller.start()
with open(os.path.join(folder, "port.part"), "w") as f:
    f.write(str(port))
os.rename(os.path.join(folder, "port.part"), os.path.join(folder, "port"))
try:
    signal.sigwait({signal.SIGTERM})
finally:
    controller.stop()
