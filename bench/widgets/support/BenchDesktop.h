/*
 * Bundles the desktop services a window needs: a fixed user and computer name, a program starter
 * whose detached starts and default-handler opens report success without starting anything, while
 * watched starts go to QtProgramStarter, and a clipboard held in memory.
 */
#pragma once

// The desktop facilities a window needs, as quiet stand-ins: a benchmark starts nothing and
// leaves the real clipboard alone.

#include "platform/Clipboard.h"
#include "platform/ProgramStarter.h"
#include "platform/QtProgramStarter.h"
#include "platform/UserInfo.h"

namespace kestrune::bench {

struct BenchDesktop {
    struct User final : IUserInfo {
        QString userName() const override { return QStringLiteral("bench"); }
        QString computerName() const override { return QStringLiteral("benchpc"); }
    } user;
    struct Starter final : IProgramStarter {
        StartResult startDetached(const QString&, const QStringList&, const QString&) override {
            return StartResult::Started;
        }
        // A fresh QtProgramStarter handles each watched start, so these behave as that starter
        // makes them.
        std::unique_ptr<IWatchedProcess> watched(const WatchedStart& start) override {
            return QtProgramStarter().watched(start);
        }
        bool openWithDefaultHandler(const QString&) override { return true; }
    } starter;
    // The text lives only in this member; text() is empty until setText is called.
    struct Clip final : IClipboard {
        void setText(const QString& t) override { text_ = t; }
        QString text() const override { return text_; }
        QString text_;
    } clipboard;
};

} // namespace kestrune::bench
