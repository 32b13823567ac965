# Files of src/script: core (no widgets) and windows.
