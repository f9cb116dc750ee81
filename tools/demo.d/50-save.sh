# A save without a browser: the player host loads LbSave.dll and saves the
# sample title (hosts/player/sample) into the library's staging folder. The
# stand-in save application, copied into the library as SaveApp.exe for this
# step only, records the command line the module started it with.
section "Save: player_host --library '$library' --manifest 'player_sample\\pinball.manifest'"
library_dir=$(unix_path "$library")
mkdir -p "$library_dir"
cp "$bin/saveapp_standin.exe" "$library_dir/SaveApp.exe"
rm -f "$library_dir/SaveAppCommandLine.txt"
# Wine reaches the build folder through drive Z:. The module loads from the
# program's own folder.
manifest="Z:$(printf '%s' "$bin/player_sample/pinball.manifest" | tr '/' '\\')"
wine_run "$bin/player_host.exe" --library "$library" --manifest "$manifest" | tr -d '\r'
# The module does not wait for the save application; a process start under
# the emulated 32-bit loader takes about a minute.
for _ in $(seq 1 1500); do
  [ -f "$library_dir/SaveAppCommandLine.txt" ] && break
  sleep 0.2
done
if [ -f "$library_dir/SaveAppCommandLine.txt" ]; then
  echo "--- SaveApp.exe was started with the command line: '$(cat "$library_dir/SaveAppCommandLine.txt")'"
else
  echo "--- SaveApp.exe did not report a start"
fi
rm -f "$library_dir/SaveApp.exe" "$library_dir/SaveAppCommandLine.txt"
