/*
 * Moves the values of the user tags window between the settings in memory and the settings store.
 * UserTagsFormFrom fills the form from the settings, and the two CountCheck functions give the
 * warning and reset value for a character count box. StoreUserTags copies each value into the
 * settings and gathers all of them for a single writeStored call. Counter texts go through
 * storeCounter, which always queues the text as typed but changes the number in memory only when
 * the text parses.
 */
#include "script/UserTags.h"

#include "settings/NumberText.h"
#include "settings/StoredValue.h"

namespace kestrune {

namespace {
// Queues `text` whatever it holds; the number in memory is set only when parseWholeNumber yields
// one, so a text like "abc" is stored as typed and the previous counter stays in the settings.
void storeCounter(QList<StoredWrite>& values, Settings& settings, Key key, const QString& text) {
    values.append({key, text});
    if (const auto number = parseWholeNumber(text))
        settings.setNumberChecked(key, *number);
}
} // namespace

UserTagsForm UserTagsFormFrom(const Settings& s) {
    UserTagsForm f;
    f.firstFileChars = s.text(Key::FirstFileChars);
    f.sheetChars = s.text(Key::SheetChars);
    f.trimZeros = s.flag(Key::TrimZeros);
    // Counters are numbers in the settings but text in the form's boxes, e.g. -2 becomes "-2".
    f.counterStart = QString::number(s.number(Key::CounterStart));
    f.counterStep = QString::number(s.number(Key::CounterStep));
    // Tag numbers run from 1 to 40 while the array index runs from 0, so $TAG1$ sits in tags[0].
    for (int n = 1; n <= 40; ++n)
        f.tags[n - 1] = s.tag(n);
    return f;
}

bool IsOneDigitCount(const QString& text) {
    // Only a single character '1'..'9' passes; "0", "", "10" and " 5" all fail.
    return text.size() == 1 && text.at(0) >= u'1' && text.at(0) <= u'9';
}

CountCheck FirstFileCharsCheck() {
    return {QStringLiteral("Filename Value"),
            QStringLiteral("Value must be greater than \"0\".\r\nResetting to \"4\"."), QStringLiteral("4")};
}

CountCheck SheetCharsCheck() {
    return {QStringLiteral("Sheet Value"),
            QStringLiteral("Value must be greater than \"0\".\r\nResetting to \"1\"."), QStringLiteral("1")};
}

void StoreUserTags(const UserTagsForm& f, Settings& s, ISettingsStore& store) {
    // Every value in one write to the store: a crash keeps the old tags or the new ones.
    QList<StoredWrite> values;
    values.append({Key::FirstFileChars, f.firstFileChars});
    s.setText(Key::FirstFileChars, f.firstFileChars);
    values.append({Key::SheetChars, f.sheetChars});
    s.setText(Key::SheetChars, f.sheetChars);
    values.append({Key::TrimZeros, flagText(f.trimZeros)});
    s.setFlag(Key::TrimZeros, f.trimZeros);
    storeCounter(values, s, Key::CounterStart, f.counterStart);
    storeCounter(values, s, Key::CounterStep, f.counterStep);
    for (int n = 1; n <= 40; ++n) {
        values.append({tagKey(n), f.tags[n - 1]});
        s.setText(tagKey(n), f.tags[n - 1]);
    }
    // Nothing reaches the store until every value has been queued.
    writeStored(store, values);
}

} // namespace kestrune
