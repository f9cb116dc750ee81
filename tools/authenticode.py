"""Authenticode signatures (SHA-256) on the shipped DLLs, made by osslsigncode.

The key and the signature's settings come from the environment:

  LB_SIGN_PFX            a PKCS#12 file: the key and its certificate (chain)
  LB_SIGN_CERT           or the certificate (chain), PEM,
  LB_SIGN_KEY            and its private key, PEM
  LB_SIGN_PASS_FILE      a file holding the password of the PKCS#12 file or of
                         an encrypted key; osslsigncode reads it, nothing here
                         shows it
  LB_SIGN_URL            the project's web address in the signature (none when
                         empty)
  LB_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamp server (none when empty); its
                         answer carries its own time, so a time-stamped release
                         is not reproducible
  SOURCE_DATE_EPOCH      the signing time, seconds since 1970 (the time of
                         signing when unset)

None of the key settings: nothing is signed. Any other mixture of them is a
mistake and signs nothing either, loudly. The signature goes into the PE
certificate table, which osslsigncode appends after the last section; the
checksum field is made again; no other byte of the image changes. An RSA
PKCS#1 v1.5 signature is a function of the key and the signed bytes, so with a
fixed signing time the same DLL signs to the same bytes.
"""
import datetime
import os
import re
import subprocess
import tempfile

import pe_image

DESCRIPTION = "Ludobox native"
KEY_SETTINGS = ("LB_SIGN_PFX", "LB_SIGN_CERT", "LB_SIGN_KEY", "LB_SIGN_PASS_FILE")


class SigningError(Exception):
    pass


def _setting(environ, name):
    return environ.get(name, "").strip()


def _existing_file(environ, name):
    path = _setting(environ, name)
    if not os.path.isfile(path):
        raise SigningError(f"{name} names no file: {path}")
    return path


def _key_arguments(environ):
    """osslsigncode's arguments that give it the key, or None for no key."""
    given = {name for name in KEY_SETTINGS if _setting(environ, name)}
    if not given:
        return None
    pkcs12 = "LB_SIGN_PFX" in given
    pem = given & {"LB_SIGN_CERT", "LB_SIGN_KEY"}
    if pkcs12 and not pem:
        key = ["-pkcs12", _existing_file(environ, "LB_SIGN_PFX")]
    elif not pkcs12 and len(pem) == 2:
        key = ["-certs", _existing_file(environ, "LB_SIGN_CERT"),
               "-key", _existing_file(environ, "LB_SIGN_KEY")]
    else:
        raise SigningError(f"{' and '.join(sorted(given))} given: a key is LB_SIGN_PFX (with "
                           "LB_SIGN_PASS_FILE), or LB_SIGN_CERT and LB_SIGN_KEY")
    if "LB_SIGN_PASS_FILE" in given:
        key += ["-readpass", _existing_file(environ, "LB_SIGN_PASS_FILE")]
    return key


def _signing_time(environ):
    text = _setting(environ, "SOURCE_DATE_EPOCH")
    if not text:
        return None
    if not re.fullmatch(r"[0-9]+", text):
        raise SigningError(f"SOURCE_DATE_EPOCH is not a number of seconds: {text}")
    return int(text)


def signer_from(environ):
    """The signature's settings from the environment, or None when no key is
    given. Raises SigningError when the settings are wrong."""
    key = _key_arguments(environ)
    if key is None:
        return None
    return {"key": key, "url": _setting(environ, "LB_SIGN_URL"),
            "timestamp_url": _setting(environ, "LB_SIGN_TIMESTAMP_URL"),
            "time": _signing_time(environ)}


def _sign_arguments(signer, source, target):
    arguments = ["osslsigncode", "sign", *signer["key"], "-h", "sha256", "-n", DESCRIPTION]
    if signer["url"]:
        arguments += ["-i", signer["url"]]
    if signer["timestamp_url"]:
        arguments += ["-ts", signer["timestamp_url"]]
    if signer["time"] is not None:
        arguments += ["-time", str(signer["time"])]
    return arguments + ["-in", source, "-out", target]


def sign(image, name, signer):
    """The image signed. Raises SigningError when osslsigncode fails or leaves
    no signature."""
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, name)
        target = os.path.join(work, "signed-" + name)
        with open(source, "wb") as f:
            f.write(image)
        try:
            run = subprocess.run(_sign_arguments(signer, source, target),
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True)
        except OSError as error:
            raise SigningError(f"osslsigncode cannot run ({error}); tools/install-deps.sh installs it")
        if run.returncode != 0 or not os.path.isfile(target):
            raise SigningError(f"osslsigncode could not sign {name}:\n{run.stdout}{run.stderr}")
        with open(target, "rb") as f:
            signed = f.read()
    if pe_image.certificate_table(signed)[1] == 0:
        raise SigningError(f"osslsigncode left {name} without a certificate table")
    return signed


def summary(signer, names):
    """One line that tells how the DLLs were signed, or that they were not."""
    if signer is None:
        return ("dist: unsigned: no signing key (LB_SIGN_PFX with LB_SIGN_PASS_FILE, "
                "or LB_SIGN_CERT and LB_SIGN_KEY)")
    if signer["time"] is None:
        when = "signing time now"
    else:
        moment = datetime.datetime.fromtimestamp(signer["time"], datetime.timezone.utc)
        when = "signing time " + moment.strftime("%Y-%m-%dT%H:%M:%SZ")
    stamp = f"time-stamped by {signer['timestamp_url']}" if signer["timestamp_url"] \
        else "no time-stamp server"
    return f"dist: signed {', '.join(names)}: Authenticode SHA-256, \"{DESCRIPTION}\", {when}, {stamp}"
