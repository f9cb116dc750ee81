# The install: the setup host calls DoInstall, which records the library folder
# and the version, then runs the content update behind the progress window.
section "Install: setup_host install --maindir 'C:\\Ludobox\\Library' --version 2.0"
wine_run "$bin/setup_host.exe" install --maindir 'C:\Ludobox\Library' --version 2.0 | tr -d '\r'
show_registry

library_dir=$(unix_path "$library")
section "UpgradeLog.txt"
tr -d '\r' <"$library_dir/UpgradeLog.txt" | sed 's/^/  /'

section "The new library: $library"
(cd "$library_dir" && find . -mindepth 1 | sed 's|^\./||' | sort | sed 's|^|  |')

# The category with the most titles shows the order best.
category=$(cd "$library_dir/content" && for c in */; do
  printf '%s\t%s\n' "$(find "$c" -mindepth 1 -maxdepth 1 -type d | wc -l)" "${c%/}"
done | sort -rn | head -1 | cut -f2)
section "Order file of the category '$category' (content\\$category\\metadata.txt)"
tr -d '\r' <"$library_dir/content/$category/metadata.txt" | sed 's/^/  /'

# Its title with the longest description.
title=$(cd "$library_dir/content/$category" && ls -S */metadata.txt | head -1 | cut -d/ -f1)
section "metadata.txt of the title '$category\\$title'"
tr -d '\r' <"$library_dir/content/$category/$title/metadata.txt" | sed 's/^/  /'
