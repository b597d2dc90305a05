#!/usr/bin/env python3
"""Signed program files for the updater tests: a test root, code-signing
certificates for the publisher "Korvel" and for "Other", and copies of a PE
image signed by each (osslsigncode), plus the root's DER form for the test
to trust while it runs.

    make_signed_fixtures.py OUT_DIR INPUT_PE
"""
import os
import shutil
import subprocess
import sys

TIMEOUT = 60


def run(*args):
    subprocess.run(list(args), check=True, timeout=TIMEOUT, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def main():
    out, source = sys.argv[1], sys.argv[2]
    work = os.path.join(out, "pki")
    os.makedirs(work, exist_ok=True)
    p = lambda name: os.path.join(work, name)  # noqa: E731
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", p("root.key"), "-out", p("root.pem"),
        "-days", "3650", "-subj", "/CN=ZQ Updater Test Root",
        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    run("openssl", "x509", "-in", p("root.pem"), "-outform", "DER", "-out", os.path.join(out, "root.der"))
    with open(p("leaf.ext"), "w") as f:
        f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n")
    for publisher in ("Korvel", "Other"):
        run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", p(publisher + ".key"),
            "-out", p(publisher + ".csr"), "-subj", "/CN=" + publisher)
        run("openssl", "x509", "-req", "-in", p(publisher + ".csr"), "-CA", p("root.pem"), "-CAkey", p("root.key"),
            "-CAcreateserial", "-out", p(publisher + ".pem"), "-days", "3650", "-extfile", p("leaf.ext"))
        target = os.path.join(out, "signed_%s.dll" % publisher.lower())
        if os.path.exists(target):
            os.remove(target)
        run("osslsigncode", "sign", "-certs", p(publisher + ".pem"), "-key", p(publisher + ".key"),
            "-h", "sha256", "-n", "ZQ updater test", "-in", source, "-out", target)
    # The Korvel file with one byte of its code changed after signing.
    with open(os.path.join(out, "signed_korvel.dll"), "rb") as f:
        data = bytearray(f.read())
    data[0x400] ^= 0xFF
    with open(os.path.join(out, "changed_korvel.dll"), "wb") as f:
        f.write(data)
    shutil.copyfile(source, os.path.join(out, "unsigned.dll"))


if __name__ == "__main__":
    main()
