#pragma once

// A main window over a temporary program directory, an in-memory store and the message-box
// double, started as the program starts it. Shared by the window tests of app and script.

#include "settings/AppServices.h"
#include "app/frmMain.h"
#include "app/MainController.h"
#include "support/FakeClipboard.h"
#include "support/FakeFileChooser.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/TestEnv.h"

#include <functional>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QTimer>

namespace kestrune::test {

class MainWindowHarness {
  public:
    MainWindowHarness()
        : clock(QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33))),
          user(QStringLiteral("drafter"), QStringLiteral("CADPC")), services{store,         boxes, clock,
                                                                             environment(), user,  starter,
                                                                             clipboard} {
        QDir(dir.path()).mkpath(QStringLiteral("drawings"));
    }

    // The windows go without closing, so nothing is saved unless a test closes the window.
    ~MainWindowHarness() { discard(); }

    /// Runs the start-up sequence; null when it refused to start.
    frmMain* start() {
        prepare();
        if (!controller->start())
            return nullptr;
        frmMain* window = controller->mainWindow();
        window->setScriptLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        return window;
    }
    /// The owner and its windows go as the program's would if it were killed: no save.
    void discard() { controller.reset(); }

    void put(const QString& section, const QString& key, const QString& value) {
        store.write(section, key, value);
    }

    /// A folder below the temporary program directory's parent.
    QString drawingsDir() const { return QDir(dir.path()).filePath(QStringLiteral("drawings")); }

    TempProgramDir dir;
    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock;
    FakeUserInfo user;
    FakeProgramStarter starter;
    FakeClipboard clipboard;
    FakeFileChooser files;
    AppServices services;
    /// Created by the first start(), so that a test may connect to it first through prepare().
    std::unique_ptr<MainController> controller;

    /// The owner, created now if start() has not run yet.
    MainController& prepare() {
        if (!controller) {
            controller = std::make_unique<MainController>(services);
            controller->setFileChooser(files);
            // CAD programs are looked for in empty folders of the test's own unless it says so.
            CadSearchPlaces places;
            places.home = QDir(dir.path()).filePath(QStringLiteral("home"));
            places.opt = QDir(dir.path()).filePath(QStringLiteral("opt"));
            controller->setCadSearchPlaces(places);
        }
        return *controller;
    }

  private:
    AppEnvironment environment() const {
        AppEnvironment env = dir.env();
        // The selector's default directory must exist, or every start shows the
        // missing-directory box.
        env.host.source = dir.path();
        return env;
    }
};

/// A panel or other part of the main window, found by its type (the tests reach into the
/// window; the program's own code goes through the window's signals and operations).
template <class T> T* part(frmMain* window) {
    return window->findChild<T*>();
}

/// Acts on the next modal window as soon as it is shown (modal windows block the test).
/// The watch ends when the returned handle goes, so that it cannot reach a later window.
[[nodiscard]] inline std::unique_ptr<QTimer> whenModalShown(std::function<void(QWidget*)> act) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, [raw, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            raw->stop();
            act(modal);
        }
    });
    timer->start();
    return timer;
}

/// As whenModalShown, for the modal window of that object name only (one modal window may
/// open another).
[[nodiscard]] inline std::unique_ptr<QTimer> whenModalNamed(const QString& name,
                                                            std::function<void(QWidget*)> act) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, [raw, name, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name) {
            raw->stop();
            act(modal);
        }
    });
    timer->start();
    return timer;
}

} // namespace kestrune::test
