# The earlier version's library, as its user left it (hosts/seed/sample): the
# catalogue in the registry, imported from a Windows registry file with
# Wine's regedit, and the console folder C:\Vantor\Console\, copied from the
# folder tree beside it. hosts/seed's seed_library writes the same library
# from the same description (`seed_library seed`) and exported these files.
# The install carries this library into the new layout.
section "Seed: the earlier version's library (hosts/seed/sample)"
seed_sample=$root/hosts/seed/sample
seed_console='C:\Vantor\Console\'
rm -rf "$(unix_path "$seed_console")"
mkdir -p "$(unix_path "$seed_console")"
cp -a "$seed_sample/console/." "$(unix_path "$seed_console")"
wine_run regedit /S "Z:$(printf '%s' "$seed_sample/earlier-library.reg" | tr '/' '\\')"
echo "--- registry: HKCU\\Software\\Tessarine (regedit /S hosts/seed/sample/earlier-library.reg)"
# One line per key that holds a value: key relative to HKCU\Software\Tessarine = value.
wine_run reg query 'HKCU\Software\Tessarine' /s 2>/dev/null | tr -d '\r' |
  awk '/^HKEY_/ { key = substr($0, length("HKEY_CURRENT_USER\\Software\\Tessarine\\") + 1); next }
       /REG_SZ/ { sub(/^ *\(Default\) *REG_SZ */, ""); print "  " key " = " $0 }'
echo "--- console folder: $seed_console"
(cd "$(unix_path "$seed_console")" && find . -type f | sed 's|^\./||' | sort | sed 's|^|  |')
