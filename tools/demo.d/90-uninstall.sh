# The uninstall forgets the two install records and nothing else.
section "Uninstall: setup_host uninstall"
wine_run "$bin/setup_host.exe" uninstall | tr -d '\r'
show_registry
