/*
 * Converts the "Console" settings to the page's box texts and back. ConsoleOptionsFormFrom fills
 * the boxes. ApplyConsoleOptions checks the two numbers, updates the settings and stores only the
 * changed keys, all in one write.
 */
#include "shell/ConsoleOptions.h"

#include "settings/StoredValue.h"

#include <optional>

namespace kestrune {

namespace {

// Parses the trimmed text as an int and keeps it only inside [lowest, highest]. For example, " 40
// " with 1..64 gives 40, while "65" or "4.5" give nothing. The callers' bounds fit qint16, so the
// cast keeps the value.
std::optional<qint16> wholeNumber(const QString& text, int lowest, int highest) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return qint16(value);
}

} // namespace

ConsoleOptionsForm ConsoleOptionsFormFrom(const Settings& s) {
    return {s.text(Key::ConsoleEXE), s.text(Key::ConsoleArgs), QString::number(s.number(Key::ConsoleTimeout)),
            QString::number(s.number(Key::ConsoleJobs))};
}

void ApplyConsoleOptions(const ConsoleOptionsForm& f, Settings& s, ISettingsStore& store) {
    // The changes go into a copy first, so each key can still be compared with the untouched
    // original.
    Settings next = s;
    next.setText(Key::ConsoleEXE, f.exe);
    next.setText(Key::ConsoleArgs, f.args);
    if (const auto timeout = wholeNumber(f.timeout, 0, 32767))
        next.setNumber(Key::ConsoleTimeout, *timeout);
    if (const auto jobs = wholeNumber(f.jobs, 1, 64))
        next.setNumber(Key::ConsoleJobs, *jobs);
    QList<StoredWrite> values;
    for (Key key : {Key::ConsoleEXE, Key::ConsoleArgs, Key::ConsoleTimeout, Key::ConsoleJobs}) {
        // The comparison uses stored text, so a rejected number (which left `next` unchanged)
        // writes nothing. Only changed keys reach `s` and the store.
        if (next.storeText(key) == s.storeText(key))
            continue;
        s.assignStoreText(key, next.storeText(key));
        values.append({key, next.storeText(key)});
    }
    if (!values.isEmpty())
        writeStored(store, values);
}

} // namespace kestrune
