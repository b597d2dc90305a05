#!/usr/bin/env bash
# Test signatures for the check of downloaded programs.
# Usage: make_signed_files.sh PROGRAM OUTPUT_FOLDER
# Makes a test root (root.cer, DER, for the test prefix to trust), leaves
# "Korvel" and "Other" under it, a second root nobody trusts with its own
# "Korvel" leaf, and signed copies of PROGRAM: good.exe, other.exe,
# untrusted.exe, tampered.exe (good.exe with one byte changed after signing)
# and unsigned.exe; under the trusted root also good2.exe (good.exe's signer,
# other bytes), noname.exe (no CN, O=Korvel),
# foreignorg.exe (CN=Korvel, O of another organisation), sha1.exe (SHA-1
# digests), expired.exe (a leaf whose validity has ended) and serverauth.exe
# (a leaf for server authentication only). The two roots are made once and kept in
# OUTPUT_FOLDER/roots: every later run signs under the same root, so the
# prefix that trusts it holds one copy however often the tests are built.
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat >leaf.ext <<'EXT'
basicConstraints=CA:FALSE
keyUsage=digitalSignature
extendedKeyUsage=codeSigning
EXT
cat >ca.ext <<'EXT'
basicConstraints=critical,CA:TRUE
keyUsage=critical,keyCertSign,cRLSign
EXT
make_root() {  # name subject
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.pem" -days 3650 \
    -subj "/CN=$2" -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}
make_leaf() {  # name subject root [extension file]
  local subject=$2
  case "$subject" in /*) ;; *) subject="/CN=$subject" ;; esac
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$subject" 2>/dev/null
  openssl x509 -req -in "$1.csr" -CA "$3.pem" -CAkey "$3.key" -CAcreateserial -out "$1.pem" -days 3650 \
    -extfile "${4:-leaf.ext}" 2>/dev/null
}
make_expired_leaf() {  # name subject root: valid in 2020 only
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=$2" 2>/dev/null
  mkdir -p ca && : >ca/index.txt && echo 1000 >ca/serial
  cat >ca.cnf <<'CNF'
[ca]
default_ca = d
[d]
database = ca/index.txt
new_certs_dir = ca
serial = ca/serial
default_md = sha256
policy = p
unique_subject = no
copy_extensions = none
[p]
commonName = supplied
CNF
  openssl ca -batch -config ca.cnf -cert "$3.pem" -keyfile "$3.key" -in "$1.csr" -out "$1.pem" -notext \
    -startdate 20200101000000Z -enddate 20201231000000Z -extfile leaf.ext >/dev/null 2>&1
}
sign() {  # leaf root output [digest [description]]
  cat "$1.pem" "$2.pem" >chain.pem
  rm -f "$3"  # osslsigncode writes no file that exists
  osslsigncode sign -certs chain.pem -key "$1.key" -h "${4:-sha256}" -n "${5:-HallPatcher}" -in "$program" \
    -out "$3" >/dev/null
}
keep=$out/roots
mkdir -p "$keep"
for r in root:"Korvel Test Root" stranger:"Stranger Root"; do
  name=${r%%:*}
  if [ -s "$keep/$name.key" ] && [ -s "$keep/$name.pem" ]; then
    cp "$keep/$name.key" "$keep/$name.pem" .
  else
    make_root "$name" "${r#*:}"
    for f in "$name.key" "$name.pem"; do  # whole files only, even if cut off
      cp "$f" "$keep/$f.tmp" && mv "$keep/$f.tmp" "$keep/$f"
    done
  fi
done
make_leaf korvel "Korvel" root
make_leaf other "Other Publisher" root
make_leaf fake "Korvel" stranger
cat >server.ext <<'EXT'
basicConstraints=CA:FALSE
keyUsage=digitalSignature
extendedKeyUsage=serverAuth
EXT
make_leaf noname "/O=Korvel" root
make_leaf foreignorg "/CN=Korvel/O=Other Organisation" root
make_leaf server "Korvel" root server.ext
make_expired_leaf expired "Korvel" root
sign korvel root "$out/good.exe"
sign korvel root "$out/good2.exe" sha256 "HallPatcher 2"
sign other root "$out/other.exe"
sign fake stranger "$out/untrusted.exe"
sign noname root "$out/noname.exe"
sign foreignorg root "$out/foreignorg.exe"
sign korvel root "$out/sha1.exe" sha1
sign expired root "$out/expired.exe"
sign server root "$out/serverauth.exe"
cp "$program" "$out/unsigned.exe"
cp "$out/good.exe" "$out/tampered.exe"
# One byte of the first section's data (inside the hashed part).
python3 - "$out/tampered.exe" <<'PY'
import struct, sys
p = sys.argv[1]
b = bytearray(open(p, "rb").read())
pe = struct.unpack_from("<I", b, 0x3C)[0]
nsec = struct.unpack_from("<H", b, pe + 6)[0]
opt = struct.unpack_from("<H", b, pe + 20)[0]
sec = pe + 24 + opt
raw = struct.unpack_from("<I", b, sec + 20)[0]
b[raw + 16] ^= 0xFF
open(p, "wb").write(bytes(b))
PY
openssl x509 -in root.pem -outform DER -out "$out/root.cer"
