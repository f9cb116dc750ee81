#!/usr/bin/env bash
# Makes a throwaway code-signing key for the 32-bit lane's signed release, in
# a folder of the build tree (never in the source tree): a CA, and a signing
# certificate it issues (extendedKeyUsage codeSigning, subject "Ludobox").
# Nothing when the folder already holds them.
#
#   make-test-signer.sh FOLDER
#
# FOLDER/ca.pem        the CA's certificate, to verify with (osslsigncode verify -CAfile)
# FOLDER/other-ca.pem  a second CA, which issued nothing here: verify must fail with it
# FOLDER/signer.pem, signer.key     the signing certificate and its key, PEM
# FOLDER/signer.pfx, signer.pass    the same as PKCS#12, and the file with its password
# The CAs' own keys are thrown away once the certificate is issued.
set -euo pipefail
folder=$1
files=(ca.pem other-ca.pem signer.pem signer.key signer.pfx signer.pass)
complete=1
for file in "${files[@]}"; do
  [ -f "$folder/$file" ] || complete=0
done
[ "$complete" = 1 ] && exit 0

umask 077
mkdir -p "$(dirname "$folder")"
work=$(mktemp -d "$folder.XXXXXX")
trap 'rm -rf "$work"' EXIT
cat >"$work/extensions.cnf" <<'EOF'
[req]
distinguished_name = name
[name]
[ca]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF
make_ca() {
  openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=$2" \
    -config "$work/extensions.cnf" -extensions ca -keyout "$work/$1.key" -out "$work/$1.pem" 2>/dev/null
}
make_ca ca "Ludobox throwaway test CA"
make_ca other-ca "Ludobox unrelated test CA"
openssl req -new -newkey rsa:2048 -nodes -subj "/CN=Ludobox" -config "$work/extensions.cnf" \
  -keyout "$work/signer.key" -out "$work/signer.csr" 2>/dev/null
openssl x509 -req -in "$work/signer.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -set_serial 2 \
  -days 3650 -extfile "$work/extensions.cnf" -extensions signer -out "$work/signer.pem" 2>/dev/null
openssl rand -hex 16 >"$work/signer.pass"
openssl pkcs12 -export -inkey "$work/signer.key" -in "$work/signer.pem" -name Ludobox \
  -passout "file:$work/signer.pass" -out "$work/signer.pfx"
rm -rf "$folder"
mkdir -p "$folder"
for file in "${files[@]}"; do
  mv "$work/$file" "$folder/$file"
done
echo "make-test-signer: a throwaway CA and signing key in $folder"
