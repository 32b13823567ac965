// The yardstick for the program's start-up: a bare Qt main window with a menu bar and one list,
// nothing else. With a file argument the list shows that file's lines (read the plain way), so
// the program can be compared with a window that shows the same queue.
//
//   bare_main_window [LIST_FILE]
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStringListModel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList lines;
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd())
                lines.append(QString::fromUtf8(file.readLine()).trimmed());
        }
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare Qt main window"));
    for (const char* menu : {"&File", "&Edit", "&Queue", "&Script", "&Tools", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("&Item"));
    QStringListModel model(lines);
    auto* list = new QListView(&window);
    list->setUniformItemSizes(true);
    list->setModel(&model);
    window.setCentralWidget(list);
    window.resize(800, 600);
    window.show();
    return app.exec();
}
