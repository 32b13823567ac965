/*
 * Checks ExpandTags against a slow reference expansion on thousands of random scripts, contexts
 * and paths. referenceExpand walks kReferenceOrder: for each tag found anywhere in the current
 * text, without regard to case, it computes the value and replaces every occurrence, so a value
 * can build a tag that a later step fills. piece, pieces and mixedCase build texts and values from
 * whole tags, tag halves, dollars, line ends and characters outside the Basic Multilingual Plane.
 * Fixed mt19937 seeds make any disagreement reproducible, and each case compares success, failure
 * kind and expanded text.
 */
#include "script/TagExpansion.h"
#include "platform/NameCheck.h"
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>
#include <random>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// A plain expansion to compare the fast one with: the tags in their fixed order, each looked
// for in the whole current text without regard to case and, when present, replaced
// everywhere by QString::replace. Values are computed on characters (code points) from
// the text's own toUcs4(). No skipping of steps, no partial rescans.

const QStringList kReferenceOrder = [] {
    // The fourteen named tags come first, then TAG1 to TAG40, for 54 names in all. Index 14 is
    // therefore TAG1, which is why the TAG branch reads c.TAG at step - 14.
    QStringList names = {
        QStringLiteral("$MM/DD/YY$"),       QStringLiteral("$DD/MM/YY$"), QStringLiteral("$YY/MM/DD$"),
        QStringLiteral("$DATE$"),           QStringLiteral("$TIME_12$"),  QStringLiteral("$TIME_24$"),
        QStringLiteral("$COUNTER$"),        QStringLiteral("$KES_PATH$"), QStringLiteral("$USER$"),
        QStringLiteral("$COMPUTER$"),       QStringLiteral("$FILENAME$"), QStringLiteral("$FILEPATH$"),
        QStringLiteral("$FIRSTFILECHARS$"), QStringLiteral("$SHEET$")};
    for (int n = 1; n <= 40; ++n)
        names.append(QStringLiteral("$TAG%1$").arg(n));
    return names;
}();

// Takes count code points starting at index from of a UCS-4 list. An emoji counts as one here, but
// as two UTF-16 units in QString::size(). The cast relies on uint and char32_t both being 32 bits
// wide.
QString fromPoints(const QList<uint>& p, qsizetype from, qsizetype count) {
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(p.constData()) + from, count);
}

// When failure is set, the expansion must fail with that kind, and text is unused. Otherwise text
// is the expected output.
struct Reference {
    std::optional<TagFailureKind> failure;
    QString text;
};

// Trims the text and parses it as a qint64, refusing text that is not a number and negative
// numbers. " 3 " gives 3, while "x", "-1" and "" give nullopt, because toLongLong reports failure
// on empty text.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

// Returns at the first step whose tag is present and whose value fails, so an earlier tag's
// failure wins over a later one. A tag that is absent is never evaluated, so a bad setting fails
// only when its tag appears.
Reference referenceExpand(QString text, const QString& path, qint64 counter, const TagContext& c,
                          const QDateTime& now) {
    // The separator follows the path style. For "/dwg/A-0012.dwg", cut is 4, folder is "/dwg/"
    // with its trailing separator, and name is "A-0012.dwg". With no separator, cut is -1, folder
    // is empty and name is the whole path.
    const QChar sep = c.Style == PathStyle::Windows ? u'\\' : u'/';
    const qsizetype cut = path.lastIndexOf(sep);
    const QString folder = cut < 0 ? QString() : path.left(cut + 1);
    const QList<uint> name = path.mid(cut + 1).toUcs4();
    const QList<uint> whole = path.toUcs4();
    for (int step = 0; step < kReferenceOrder.size(); ++step) {
        const QString& tag = kReferenceOrder.at(step);
        // Both the search here and the replace below ignore case. A tag that a value produced at
        // an earlier step is found by this later step.
        if (!text.contains(tag, Qt::CaseInsensitive))
            continue;
        QString value;
        const QString& key = tag;
        if (key == u"$MM/DD/YY$")
            value = now.toString(QStringLiteral("MM/dd/yy"));
        else if (key == u"$DD/MM/YY$")
            value = now.toString(QStringLiteral("dd/MM/yy"));
        else if (key == u"$YY/MM/DD$")
            value = now.toString(QStringLiteral("yy/MM/dd"));
        else if (key == u"$DATE$")
            value = c.Locale.toString(now.date(), QStringLiteral("dddd, MMM d, yyyy"));
        else if (key == u"$TIME_12$")
            value = c.Locale.toString(now.time(), QStringLiteral("hh:mm:ss AP"));
        else if (key == u"$TIME_24$")
            value = now.toString(QStringLiteral("H:mm:ss"));
        else if (key == u"$COUNTER$") {
            // The counter must fit in a signed 16-bit number. -32768 is accepted, and 40000 fails.
            if (counter < -32768 || counter > 32767)
                return {TagFailureKind::CounterOutOfRange, {}};
            value = QString::number(counter);
        } else if (key == u"$KES_PATH$") {
            // Always adds a slash after the folder. In Windows style, backslashes become slashes
            // as well, so "C:\\Kes" gives "C:/Kes/".
            value = c.ProgramFolder + u'/';
            if (c.Style == PathStyle::Windows)
                value.replace(u'\\', u'/');
        } else if (key == u"$USER$")
            value = c.UserName;
        else if (key == u"$COMPUTER$")
            value = c.ComputerName;
        else if (key == u"$FILENAME$") {
            // Drops the last four code points of the name. "A-0012.dwg" (10 points) gives
            // "A-0012". "a.b" (3 points) fails with FileNameTooShort.
            if (name.size() < 4)
                return {TagFailureKind::FileNameTooShort, {}};
            value = fromPoints(name, 0, name.size() - 4);
        } else if (key == u"$FILEPATH$")
            value = folder;
        else if (key == u"$FIRSTFILECHARS$") {
            // The count is checked before the name length, so "x" with a short name reports
            // FirstFileCharsNotNumber. min caps the count at the name without its last four
            // points: a count of 40 on "A-0012.dwg" gives "A-0012", and a count of 0 gives an
            // empty value.
            const auto n = wholeNumber(c.FirstFileChars);
            if (!n)
                return {TagFailureKind::FirstFileCharsNotNumber, {}};
            if (name.size() < 4)
                return {TagFailureKind::FileNameTooShort, {}};
            value = fromPoints(name, 0, std::min<qint64>(*n, name.size() - 4));
        } else if (key == u"$SHEET$") {
            const auto n = wholeNumber(c.SheetChars);
            if (!n)
                return {TagFailureKind::SheetCharsNotNumber, {}};
            // The sheet is taken from the whole path: the n code points just before the last four.
            // On "/dwg/A-0012.dwg" (15 points) with n = 3, it starts at 15 - 3 - 4 = 8 and gives
            // "012". With a short name it can reach into the folder.
            if (whole.size() - *n - 4 < 0)
                return {TagFailureKind::PathTooShortForSheet, {}};
            value = fromPoints(whole, whole.size() - *n - 4, *n);
            // Removes every leading zero, so "012" becomes "12" and "000" becomes empty.
            while (c.TrimZeros && value.startsWith(u'0'))
                value.remove(0, 1);
        } else {
            value = c.TAG[std::size_t(step - 14)];
        }
        // Double quotes are stripped before the check, so a quote on its own never makes a value
        // fail. Every other character is left for scriptCanCarry to judge.
        if (!scriptCanCarry(QString(value).remove(u'"')))
            return {TagFailureKind::ValueNotCarried, {}};
        // Replaces in the text as it stands after the earlier steps. The value just inserted is
        // not searched again by this step.
        text.replace(tag, value, Qt::CaseInsensitive);
    }
    return {std::nullopt, text};
}

// Mixed case for every letter, with the odd letter swapped for one that folds to it (the
// long s for s, the Kelvin sign for k): "without regard to case" has to hold for those too.
QString mixedCase(const QString& tag, std::mt19937& rng) {
    QString out;
    for (const QChar ch : tag) {
        // A roll of 0 (one in eight) swaps S or K for its folding look-alike. For any other
        // letter, an odd roll lowercases it and an even roll keeps it. Dollars, slashes and digits
        // pass through unchanged either way.
        const unsigned roll = rng() % 8;
        if (ch == u'S' && roll == 0)
            out += QChar(0x017F);
        else if (ch == u'K' && roll == 0)
            out += QChar(0x212A);
        else
            out += roll % 2 ? ch.toLower() : ch;
    }
    return out;
}

// Pieces the texts and values are made of: whole tags, tags cut in two (which other values
// may complete), dollars, plain words, and characters outside the Basic Multilingual Plane.
QString piece(std::mt19937& rng, int tagsUpTo) {
    // Draws only from the first tagsUpTo names of the order; the default of 54 covers every tag.
    const QString& tag = kReferenceOrder.at(int(rng() % unsigned(tagsUpTo)));
    // Three rolls in nine give a whole tag. Case 3 keeps a prefix of 1 to size-1 characters and
    // case 4 keeps a suffix of size-1 down to 1 characters, so a half is never the whole tag and
    // never empty.
    switch (rng() % 9) {
    case 0:
    case 1:
    case 2:
        return mixedCase(tag, rng);
    case 3:
        return mixedCase(tag.left(1 + int(rng() % unsigned(tag.size() - 1))), rng);
    case 4:
        return mixedCase(tag.mid(1 + int(rng() % unsigned(tag.size() - 1))), rng);
    case 5:
        return QStringLiteral("$");
    case 6:
        return QStringLiteral("\r\n");
    case 7:
        // These are two code points that take four UTF-16 units, so any counting in units rather
        // than points shows up as a split character.
        return QString::fromUcs4(U"😀𐐀");
    default:
        return QStringLiteral("ab_");
    }
}

QString pieces(std::mt19937& rng, int count, int tagsUpTo = 54) {
    QString out;
    // Draws from 0 to count pieces, so the result may be empty.
    const int n = int(rng() % unsigned(count + 1));
    for (int i = 0; i < n; ++i)
        out += piece(rng, tagsUpTo);
    return out;
}

// The paths cover a name whose code-point length differs from its UTF-16 length and a name with no
// extension dot. They also cover a name shorter than four points ("a.b"), a path with no folder,
// tags inside the path that FILENAME and FILEPATH carry into the text, and an all-zero sheet.
const QStringList kPaths = {QStringLiteral("/d/PLAN-😀😀😀.dwg"), QStringLiteral("/d/XABC😀"),
                            QStringLiteral("/dwg/A-0012.dwg"), QStringLiteral("/a.b"),
                            QStringLiteral("x.dwg"),           QStringLiteral("/d/$TAG2$/P$USER$.dwg"),
                            QStringLiteral("/𐐀/𐐨00😀7.DWG"),    QStringLiteral("/d/0000.dwg")};

TEST(TagExpansionRandom, AgreesWithThePlainExpansion) {
    // Both ExpandTags, through FixedClock, and the reference see the same instant, so the date and
    // time values agree.
    const QDateTime now(QDate(2002, 3, 5), QTime(21, 5, 7));
    FixedClock clock(now);
    int cases = 0, failures = 0, changed = 0;
    for (const unsigned seed : {11u, 12u, 13u, 14u, 15u}) {
        std::mt19937 rng(seed);
        for (int k = 0; k < 1000; ++k) {
            TagContext c;
            c.Clock = &clock;
            c.Style = PathStyle::Posix;
            c.Locale = usEnglish();
            // A piece added to the folder may hold a line end or a tag, which exercises both
            // ValueNotCarried and KES_PATH feeding later steps.
            c.ProgramFolder = QStringLiteral("/opt/kes") + pieces(rng, 1);
            c.UserName = pieces(rng, 3);
            c.ComputerName = pieces(rng, 2);
            // Values hold tags, tag halves and dollars, so that replacements build new tags.
            for (auto& tag : c.TAG)
                tag = rng() % 3 ? QStringLiteral("v") + QString::number(rng() % 100) : pieces(rng, 3);
            // "x" and "-1" are not whole numbers, "40" is longer than every name, and "0" gives an
            // empty value.
            const QString numbers[] = {QStringLiteral("0"),  QStringLiteral("3"), QStringLiteral("6"),
                                       QStringLiteral("40"), QStringLiteral("x"), QStringLiteral("-1")};
            c.FirstFileChars = numbers[rng() % 6];
            c.SheetChars = numbers[rng() % 6];
            c.TrimZeros = rng() % 2;
            const QString path = kPaths.at(int(rng() % unsigned(kPaths.size())));
            // One counter in ten is 40000, outside 16 bits; the rest fall in -100..99.
            const qint64 counter = rng() % 10 == 0 ? 40000 : qint64(rng() % 200) - 100;
            const QString script = pieces(rng, 12);

            const TagExpansion got = ExpandTags(script, path, counter, c);
            const Reference want = referenceExpand(script, path, counter, c, now);
            ++cases;
            const auto context = [&] {
                return "seed " + std::to_string(seed) + " case " + std::to_string(k) +
                       "\nscript: " + script.toStdString() + "\npath: " + path.toStdString();
            };
            // ASSERT stops at the first disagreement, and context() reports the seed and case that
            // reproduce it.
            ASSERT_EQ(got.ok(), !want.failure) << context();
            if (want.failure) {
                ++failures;
                // Only the failure kind is compared, since a failed expansion has no defined text.
                EXPECT_EQ(got.failure->kind, *want.failure) << context();
                continue;
            }
            changed += got.text != script ? 1 : 0;
            ASSERT_EQ(got.text, want.text) << context();
            // No piece, path or setting holds U+FFFD, so one in the output could only come from
            // the expansion itself.
            EXPECT_FALSE(got.text.contains(QChar::ReplacementCharacter)) << context();
        }
    }
    // The comparison shows something only when most cases expand and some fail.
    EXPECT_GT(changed, cases / 2);
    // More than one case in fifty must fail.
    EXPECT_GT(failures, cases / 50);
    RecordProperty("cases", cases);
    RecordProperty("failures", failures);
}

// Scripts of whole tags with a little text between them, as user scripts mostly are: the
// expansion may take them in one pass, but only while no value or join can make a new tag.
TEST(TagExpansionRandom, ScriptsOfWholeTagsAgreeToo) {
    const QDateTime now(QDate(2002, 3, 5), QTime(21, 5, 7));
    FixedClock clock(now);
    // Short texts that join with a value into a tag ("$" + "TA" + "G" + "1" + "$"), and
    // texts that keep tags apart (a blank, a line end, a parenthesis).
    const QStringList between = {QStringLiteral(" "),  QStringLiteral("\r\n"), QStringLiteral("("),
                                 QStringLiteral(""),   QStringLiteral("TA"),   QStringLiteral("1"),
                                 QStringLiteral("G1"), QStringLiteral("T"),    QString(QChar(0x017F))};
    // Names that join with the between texts into TAG names: "$TA" + "G" + "1$" gives "$TAG1$",
    // and the empty name lets "$TAG" meet "1$".
    const QStringList userNames = {QStringLiteral("G"), QString(), QStringLiteral("G1"),
                                   QStringLiteral("AG1"), QStringLiteral("x")};
    // Few kinds, so that the same ones meet often; USER comes before the TAGs it can build.
    const QStringList kinds = {QStringLiteral("$USER$"),     QStringLiteral("$COMPUTER$"),
                               QStringLiteral("$TAG1$"),     QStringLiteral("$TAG2$"),
                               QStringLiteral("$TAG3$"),     QStringLiteral("$SHEET$"),
                               QStringLiteral("$FILENAME$"), QStringLiteral("$DATE$")};
    int cases = 0;
    for (const unsigned seed : {21u, 22u, 23u}) {
        std::mt19937 rng(seed);
        for (int k = 0; k < 1000; ++k) {
            TagContext c;
            c.Clock = &clock;
            c.Style = PathStyle::Posix;
            c.Locale = usEnglish();
            c.ProgramFolder = QStringLiteral("/opt/kes");
            c.UserName = rng() % 5 ? userNames.at(int(rng() % unsigned(userNames.size()))) : pieces(rng, 2);
            // "TAG2" placed between dollars by the script becomes a tag that the TAG2 step later
            // fills.
            c.ComputerName = QStringLiteral("TAG2");
            for (auto& tag : c.TAG)
                tag = rng() % 4 ? QStringLiteral("v") + QString::number(rng() % 100) : pieces(rng, 2);
            // Fixed counts make SHEET and FIRSTFILECHARS parse, so they fail only on paths that
            // are too short, such as "/a.b" or "x.dwg".
            c.SheetChars = QStringLiteral("3");
            c.FirstFileChars = QStringLiteral("4");
            const QString path = kPaths.at(int(rng() % unsigned(kPaths.size())));
            QString script;
            // One to five tags, each preceded by a between text, plus one more at the end. Three
            // tags in four come from the short kinds list and the rest from all 54.
            const int tags = 1 + int(rng() % 5);
            for (int t = 0; t < tags; ++t) {
                script += between.at(int(rng() % unsigned(between.size())));
                script += mixedCase(rng() % 4 ? kinds.at(int(rng() % unsigned(kinds.size())))
                                              : kReferenceOrder.at(int(rng() % 54u)),
                                    rng);
            }
            script += between.at(int(rng() % unsigned(between.size())));
            // A counter of 5 is always in range, so COUNTER never fails here.
            const TagExpansion got = ExpandTags(script, path, 5, c);
            const Reference want = referenceExpand(script, path, 5, c, now);
            ++cases;
            ASSERT_EQ(got.ok(), !want.failure) << script.toStdString();
            // Only successful cases compare text; for failures, only the fact of failure is
            // checked.
            if (got.ok())
                ASSERT_EQ(got.text, want.text) << "seed " << seed << " script: " << script.toStdString()
                                               << " path: " << path.toStdString();
        }
    }
    RecordProperty("cases", cases);
}

} // namespace
