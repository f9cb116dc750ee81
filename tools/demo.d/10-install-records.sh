# Install and uninstall records through the setup host.
section "Registry before the install"
show_registry

section "Install: setup_host install --maindir 'C:\\Ludobox\\Library' --version 2.0"
(cd "$bin" && wine_run setup_host.exe install --maindir 'C:\Ludobox\Library' --version 2.0) | tr -d '\r'
show_registry
