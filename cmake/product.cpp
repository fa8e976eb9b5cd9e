// The shared library the host loads; its contents are the static libraries linked whole.
