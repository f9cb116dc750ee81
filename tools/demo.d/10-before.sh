# Where the install records stand before anything runs.
section "Registry before the install"
show_registry
