#include "platform/WatchedProcess.h"

// The interface's signals are made by moc for this file.
