# Files of src/dwg: core (no widgets) and windows.
