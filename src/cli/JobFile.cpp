/*
 * Reads job files and turns them into run inputs. loadJob takes the bytes from a file or from
 * standard input and builds the stored settings as defaults overlaid with every stored key. It
 * parses the job over them, resolving relative paths from the file's folder, and then applies the
 * job's named CAD program if it has one. jobInputs copies the job's settings and script and leaves
 * out the drawings goneDrawings reports.
 */
#include "JobFile.h"

#include "CadCommand.h"
#include "platform/NameCheck.h"
#include "platform/TextFile.h"
#include "settings/SettingsIO.h"

#include <QDir>
#include <QFileInfo>

namespace kestrune::cli {

std::optional<SavedJob> loadJob(CliContext& ctx, const QString& command, const QString& file) {
    const QString prefix = QStringLiteral("kestrune-cli ") + command + QStringLiteral(": ");
    QByteArray bytes;
    QString folder;
    // Standard input is read whole through ctx.in and taken back to UTF-8 bytes. Its relative
    // paths are taken from the current folder.
    if (file == QStringLiteral("-")) {
        bytes = ctx.in.readAll().toUtf8();
        folder = QDir::currentPath();
    } else {
        FileResult read;
        const auto whole = readWholeFile(file, &read);
        if (!whole) {
            ctx.err << prefix << "cannot read " << file << ": " << read.detail << "\n";
            return std::nullopt;
        }
        bytes = *whole;
        folder = QFileInfo(file).absolutePath();
    }
    // readJob is handed these stored settings, which the job is read over.
    Settings stored = Settings::defaults(ctx.env.host);
    readAllKeys(ctx.store, ctx.boxes, ctx.env.host, stored);
    const JobRead read = readJob(bytes, stored, folder);
    if (!read.ok()) {
        for (const QString& problem : read.problems)
            ctx.err << prefix << file << ": " << problem << "\n";
        // The job command itself only checks the file, so it gets no "nothing was run" line.
        if (command != QStringLiteral("job"))
            ctx.err << prefix << "nothing was run\n";
        return std::nullopt;
    }
    SavedJob job = read.job;
    // The CAD program is applied only when the job names one. Its failure ends the load even
    // though the file itself was valid.
    if (!job.cadProfile.isEmpty() && !applyNamedCad(ctx, command, job.cadProfile, job.settings)) {
        ctx.err << prefix << "nothing was run\n";
        return std::nullopt;
    }
    return job;
}

ActionInputs jobInputs(CliContext& ctx, const QString& command, const SavedJob& job, int& gone) {
    ActionInputs inputs;
    inputs.settings = job.settings;
    inputs.userScript = job.userScript;
    const QStringList missing = goneDrawings(job);
    gone = int(missing.size());
    if (!missing.isEmpty()) {
        ctx.err << "kestrune-cli " << command << ": " << missing.size()
                << (missing.size() == 1 ? " drawing of the job is" : " drawings of the job are")
                << " gone and left out:\n";
        for (const QString& path : missing)
            ctx.err << "  " << printableName(path) << "\n";
    }
    // The job's own drawing order is kept. Each drawing is checked against the gone list, and only
    // the ones not in it are added.
    for (const QString& path : job.drawings) {
        if (!missing.contains(path))
            inputs.drawings << path;
    }
    return inputs;
}

} // namespace kestrune::cli
