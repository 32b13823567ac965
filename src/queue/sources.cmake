# Files of src/queue: core (no widgets) and windows.
