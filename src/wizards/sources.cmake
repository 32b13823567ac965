# Files of src/wizards: core (no widgets) and windows.
