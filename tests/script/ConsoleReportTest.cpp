/*
 * Tests the CSV report of a console run. Jobs are written with ConsoleReportCsv, read back as
 * rows, rewritten by consoleReportBytes to the same bytes and counted by reportSummary.
 * markInterrupted turns a running row into an interrupted one and says whether it changed
 * anything. readConsoleReport refuses a file that is no report, or a missing file, and gives the
 * reason in the FileResult.
 */
#include "script/ConsoleReport.h"

#include "script/ConsoleJob.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

TEST(ConsoleReport, ReadsWhatARunWroteAndWritesItBackByteForByte) {
    QList<ConsoleJob> jobs(3);
    // A comma and quotes in the drawing exercise CSV quoting; 1250 ms is written as 1.250 seconds.
    jobs[0] = {QStringLiteral("/d/a, \"b\".dwg"), {}, QStringLiteral("/r/0001.log"), {}, ConsoleOutcome::Done, 0, 1250};
    // A line break inside a drawing name has to survive inside a quoted field.
    jobs[1] = {QStringLiteral("/d/line\nbreak.dwg"), {}, QStringLiteral("/r/0002.log"), {}, ConsoleOutcome::Running,
               std::nullopt, 400};
    // A waiting job with 0 ms gets empty exit-status and seconds fields.
    jobs[2] = {QStringLiteral("/d/c.dwg"), {}, QStringLiteral("/r/0003.log"), {}, ConsoleOutcome::Waiting,
               std::nullopt, 0};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    const QByteArray written = ConsoleReportCsv(jobs);
    writeBytes(path, written);

    FileResult failure;
    std::optional<QList<ReportRow>> rows = readConsoleReport(path, &failure);
    ASSERT_TRUE(rows) << failure.detail.toStdString();
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(rows->at(0).drawing, jobs[0].drawing);
    EXPECT_EQ(rows->at(0).outcome, QStringLiteral("done"));
    EXPECT_EQ(rows->at(0).exitStatus, QStringLiteral("0"));
    EXPECT_EQ(rows->at(0).seconds, QStringLiteral("1.250"));
    EXPECT_EQ(rows->at(1).drawing, jobs[1].drawing);
    // Only the log's file name is kept: /r/0003.log becomes 0003.log.
    EXPECT_EQ(rows->at(2).log, QStringLiteral("0003.log"));
    EXPECT_EQ(consoleReportBytes(*rows), written);
    // Done through interrupted are listed even at zero; running shows here because one row runs,
    // and is left out of the later summary when none does.
    EXPECT_EQ(reportSummary(*rows),
              QStringLiteral("3 drawings: 1 done, 0 failed, 0 timed out, 0 cancelled, 0 interrupted, 1 running, "
                             "1 waiting"));

    // A run killed while the second drawing ran: that one is interrupted, the rest stay.
    ASSERT_TRUE(markInterrupted(*rows));
    // The interrupted row keeps its 0.400 seconds and its empty exit status.
    EXPECT_EQ(consoleReportBytes(*rows),
              QByteArray("Number,Drawing,Outcome,Exit Status,Seconds,Log\r\n"
                         "1,\"/d/a, \"\"b\"\".dwg\",done,0,1.250,0001.log\r\n"
                         "2,\"/d/line\nbreak.dwg\",interrupted,,0.400,0002.log\r\n"
                         "3,/d/c.dwg,waiting,,,0003.log\r\n"));
    // A second call finds nothing running, changes nothing and returns false.
    EXPECT_FALSE(markInterrupted(*rows));
    EXPECT_EQ(reportSummary(*rows),
              QStringLiteral("3 drawings: 1 done, 0 failed, 0 timed out, 0 cancelled, 1 interrupted, 1 waiting"));
}

TEST(ConsoleReport, AFileThatIsNoReportIsRefusedWithTheReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.csv"));
    // The rows are: an empty file, a wrong header, a row with too few fields, and a row whose
    // number 7 does not match its position 1.
    const struct {
        QByteArray bytes;
        const char* said;
    } cases[] = {
        {"", "is not the report of a console run"},
        {"Drawing,Outcome\r\n", "is not the report of a console run"},
        {"Number,Drawing,Outcome,Exit Status,Seconds,Log\r\n1,/a.dwg,done\r\n", "Line 2 of"},
        {"Number,Drawing,Outcome,Exit Status,Seconds,Log\r\n7,/a.dwg,done,0,1.000,0001.log\r\n", "Line 2 of"},
    };
    for (const auto& c : cases) {
        writeBytes(path, c.bytes);
        FileResult failure;
        EXPECT_FALSE(readConsoleReport(path, &failure)) << c.bytes.constData();
        EXPECT_TRUE(failure.detail.contains(QString::fromLatin1(c.said))) << failure.detail.toStdString();
    }
    FileResult failure;
    // A path with no file behind it is refused as well, with its own reason.
    EXPECT_FALSE(readConsoleReport(dir.filePath(QStringLiteral("none.csv")), &failure));
    EXPECT_TRUE(failure.detail.contains(QStringLiteral("does not exist")));
}

} // namespace
