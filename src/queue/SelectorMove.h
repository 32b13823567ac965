#pragma once

namespace kestrune {

/// How a request to take the drawing file selector to a folder ended.
enum class SelectorMove {
    Moved,              ///< the selector shows the folder now
    DirectoryMissing,   ///< the folder is gone (renamed or deleted); the selector stayed
    DriveNotResponding, ///< its volume could not be listed; the selector said so itself
};

} // namespace kestrune
