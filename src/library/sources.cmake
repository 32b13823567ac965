# Files of src/library: core (no widgets) and windows.
