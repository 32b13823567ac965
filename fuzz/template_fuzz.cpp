// The title-block template reader: any file fills the fields without a line break in any of
// them, writing the fields and reading them back gives the same fields, and the wizard's
// script made from them has no bare CR or LF.
#include "FuzzInput.h"
#include "platform/TextFile.h"
#include "wizards/TitleBlockSet.h"
#include "wizards/WizardScript.h"

using namespace kestrune;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TitleBlockSet set;
    set.applyTemplateText(decodeText(bytes));

    auto noBreak = [](const QString& field) {
        fuzz::check(!field.contains(u'\r') && !field.contains(u'\n'), "a field holds a line break", field);
    };
    noBreak(set.blockName);
    for (const QString& n : set.names)
        noBreak(n);
    for (const QString& v : set.values)
        noBreak(v);

    TitleBlockSet again;
    again.applyTemplateText(decodeText(set.templateBytes()));
    fuzz::check(again == set, "template does not read back the same");
    fuzz::check(again.templateBytes() == set.templateBytes(), "second write differs");
    fuzz::check(decodeText(set.templateBytes()).count(QStringLiteral("\r\n")) ==
                    TitleBlockSet::kTemplateLines,
                "template is not one line per field");

    // A field longer than one Lisp answer must be refused (the CAD program would cut it);
    // every other template must give a script.
    auto tooLong = [](const QString& field) { return field.toUcs4().size() > kLispAnswerLimit; };
    bool anyTooLong = tooLong(set.blockName);
    for (std::size_t i = 0; i < set.names.size(); ++i)
        anyTooLong = anyTooLong || tooLong(set.names[i]) || tooLong(set.values[i]);
    const WizardOutput script = TitleBlockScript(set, QStringLiteral("/opt/kestrune"), PathStyle::Posix);
    if (anyTooLong) {
        fuzz::check(!script.ok() && script.problem.contains(QStringLiteral("characters long")),
                    "a field longer than one answer accepted", script.problem);
        return 0;
    }
    fuzz::check(script.ok(), "fields read from a file refused", script.problem);
    fuzz::check(fuzz::bareLineEnd(script.script) < 0, "wizard script holds a bare CR or LF", script.script);
    return 0;
}
