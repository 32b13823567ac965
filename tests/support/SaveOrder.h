/*
 * Lists the "Section/Key" names that an ordinary settings save writes, in the order it writes
 * them, so that a test can compare a saved file's key sequence entry by entry.
 */
#pragma once

#include <QStringList>

namespace kestrune::test {

/// "Section/Key" of every key an ordinary save writes, in the order it writes them.
inline QStringList expectedSaveOrder() {
    // Startup/OutputToDefaultPath comes after the Paths and Compatible keys, so the expected order
    // does not group the keys by section.
    return {"Startup/Left",
            "Startup/Top",
            "Startup/Height",
            "Startup/Width",
            "Startup/DWGPattern",
            "Startup/SCRPattern",
            "Startup/Initialize",
            "Startup/PreUserScript",
            "Startup/PostUserScript",
            "Startup/Uninitialize",
            "Startup/NoQSAVE",
            "Startup/TrialRun",
            "Startup/SAVEAS",
            "Startup/NamePrefix",
            "Startup/NameSuffix",
            "Startup/OverWriteFiles",
            "Startup/SaveAsType",
            "Startup/SaveAsOriginalLocation",
            "Startup/EditMode",
            "Startup/DebugComments",
            "Startup/Counter",
            "Paths/Source",
            "Paths/DWGOutFolder",
            "Compatible/R14",
            "Startup/OutputToDefaultPath"};
}

} // namespace kestrune::test
