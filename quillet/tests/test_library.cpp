// The library as its host sees it: loaded with QLibrary, ShowQuillet found by its name and
// called with the application object, unloaded again. The test program does not link it.
#include "tests/boxwatcher.h"

#include "config/configfiles.h"
#include "lib/sampledb.h"

#include <QFile>
#include <QLibrary>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

namespace {

using ShowFunction = void (*)(QApplication*);

const QString kLibrary = QStringLiteral(QUILLET_LIBRARY);

// Whether the dynamic loader still holds the library.
bool libraryInProcess() {
    void* handle = dlopen(kLibrary.toLocal8Bit().constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// The library's reconciliation windows now alive.
QList<QWidget*> reconciliationWindows() {
    QList<QWidget*> found;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("TfrmAct1N"))
            found << w;
    return found;
}

QStringList quilletConnections() {
    return QSqlDatabase::connectionNames().filter(QStringLiteral("Quillet"));
}

void writeLine(const QString& path, const QString& line) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(line.toLocal8Bit() + "\r\n");
}

} // namespace

class TestLibrary : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString sample_;
    std::unique_ptr<QMainWindow> host_;
    std::unique_ptr<QLibrary> library_;
    ShowFunction show_ = nullptr;

    void showQuillet(QApplication* application) { show_(application); }

    QWidget* onlyWindow() {
        const QList<QWidget*> windows = reconciliationWindows();
        return windows.size() == 1 ? windows.first() : nullptr;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        sample_ = dir_.filePath(QStringLiteral("sample"));
        sampledb::create(sample_);
        qputenv(config::kConfigDirVariable, sample_.toLocal8Bit());
    }

    void init() {
        host_ = std::make_unique<QMainWindow>();
        host_->setWindowTitle(QStringLiteral("host"));
        host_->show();
        host_->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
        library_ = std::make_unique<QLibrary>(kLibrary);
        QVERIFY2(library_->load(), qPrintable(library_->errorString()));
        show_ = reinterpret_cast<ShowFunction>(library_->resolve("ShowQuillet"));
        QVERIFY(show_);
    }

    void cleanup() {
        if (library_ && library_->isLoaded())
            library_->unload();
        library_.reset();
        host_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qputenv(config::kConfigDirVariable, sample_.toLocal8Bit());
    }

    // The library exports its one entry and nothing else.
    void exportsOnlyShowQuillet() {
        QVERIFY(library_->resolve("ShowQuillet"));
        for (const char* hidden : {"_ZN7quillet11HostBinding4showEP12QApplication",
                                   "_ZN2db14openConnectionERK7QStringS2_S2_", "qt_plugin_instance"})
            QVERIFY2(!library_->resolve(hidden), hidden);
    }

    void oneWindowForTwoCalls() {
        showQuillet(qApp);
        QPointer<QWidget> first = onlyWindow();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->windowTitle(), QStringLiteral("Сверка с ЭСЧФ"));
        // It belongs to the host's main window, as a window of its own.
        QCOMPARE(first->parentWidget(), host_.get());
        QVERIFY(first->isWindow());
        QCOMPARE(quilletConnections().size(), 1);

        first->showMinimized();
        showQuillet(qApp);
        QCOMPARE(reconciliationWindows().size(), 1);
        QCOMPARE(onlyWindow(), first.data());
        QVERIFY(!first->isMinimized());
        QCOMPARE(quilletConnections().size(), 1);
    }

    void freshWindowAfterClose() {
        showQuillet(qApp);
        QPointer<QWidget> first = onlyWindow();
        QVERIFY(first);
        const QString firstConnection = first->property("connectionName").toString();
        QCOMPARE(first->property("Path").toString(), QStringLiteral("%1/incoming/").arg(sample_));

        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QVERIFY(quilletConnections().isEmpty());

        // The new window reads its files again and connects again.
        writeLine(sample_ + QStringLiteral("/RecV.ini"), QStringLiteral("/elsewhere/"));
        showQuillet(qApp);
        QWidget* second = onlyWindow();
        QVERIFY(second);
        QCOMPARE(second->property("Path").toString(), QStringLiteral("/elsewhere/"));
        const QStringList connections = quilletConnections();
        QCOMPARE(connections.size(), 1);
        QVERIFY(connections.first() != firstConnection);
        QVERIFY(QSqlDatabase::database(connections.first(), false).isOpen());
        writeLine(sample_ + QStringLiteral("/RecV.ini"), sample_ + QStringLiteral("/incoming/"));
    }

    void firstApplicationObjectKept() {
        showQuillet(qApp);
        QPointer<QWidget> first = onlyWindow();
        QVERIFY(first);
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A later call's pointer is never looked at: this one points at no application.
        QObject notAnApplication;
        showQuillet(reinterpret_cast<QApplication*>(&notAnApplication));
        QVERIFY(onlyWindow());
        showQuillet(nullptr);
        QCOMPARE(reconciliationWindows().size(), 1);
    }

    // Before any binding, a pointer other than the process's application object binds
    // nothing and opens nothing; the next call with the real one works.
    void firstCallWithoutTheApplicationOpensNothing() {
        QObject notAnApplication;
        showQuillet(reinterpret_cast<QApplication*>(&notAnApplication));
        showQuillet(nullptr);
        QVERIFY(reconciliationWindows().isEmpty());
        showQuillet(qApp);
        QVERIFY(onlyWindow());
    }

    void unloadWithTheWindowOpen() {
        QWidget other;
        other.show();
        showQuillet(qApp);
        QPointer<QWidget> window = onlyWindow();
        QVERIFY(window);
        QVERIFY(library_->unload());
        // The window went first; the host and its other windows are untouched.
        QVERIFY(window.isNull());
        QVERIFY(quilletConnections().isEmpty());
        QVERIFY(host_->isVisible());
        QVERIFY(other.isVisible());
        QVERIFY(!libraryInProcess());
    }

    // After a formation (statements sent, working tables made) the library still leaves:
    // nothing of it stays registered with the thread or the process.
    void unloadAfterAFormation() {
        showQuillet(qApp);
        QPointer<QWidget> window = onlyWindow();
        QVERIFY(window);
        auto* form = window->findChild<QPushButton*>(QStringLiteral("FormBtn"));
        QVERIFY(form);
        BoxWatcher boxes;
        form->click();
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(QLatin1Char('\n'))));
        QVERIFY(library_->unload());
        QVERIFY(window.isNull());
        QVERIFY(!libraryInProcess());
    }

    void unloadWithoutAnyCall() {
        QVERIFY(libraryInProcess());
        QVERIFY(library_->unload());
        QVERIFY(!libraryInProcess());
        QVERIFY(host_->isVisible());
    }

    // The owner goes while the window is open: the window goes with it, and the unload does
    // not destroy it a second time.
    void ownerDestroyedFirst() {
        showQuillet(qApp);
        QPointer<QWidget> window = onlyWindow();
        QVERIFY(window);
        host_.reset();
        QVERIFY(window.isNull());
        QVERIFY(quilletConnections().isEmpty());
        QVERIFY(library_->unload());
        QVERIFY(!libraryInProcess());
    }

    // Without a main window of the host the reconciliation window stands alone.
    void withoutAHostWindowTheWindowStandsAlone() {
        host_.reset();
        showQuillet(qApp);
        QWidget* window = onlyWindow();
        QVERIFY(window);
        QVERIFY(!window->parentWidget());
        QVERIFY(library_->unload());
        QVERIFY(reconciliationWindows().isEmpty());
    }

    void missingConfigurationFileShownAndWindowOpens() {
        QTemporaryDir empty;
        qputenv(config::kConfigDirVariable, empty.path().toLocal8Bit());
        BoxWatcher boxes;
        showQuillet(qApp);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("BuhConnect.ini")),
                 qPrintable(boxes.texts.first()));
        // The host's name is the caption of its error boxes.
        QCOMPARE(boxes.captions.first(), QCoreApplication::applicationName());
        QWidget* window = onlyWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->property("Path").toString().isEmpty());
    }

    // A refused connection likewise.
    void refusedConnectionShownAndWindowOpens() {
        QTemporaryDir other;
        for (const char* name : {"RecV.ini", "RecV3.ini"})
            QFile::copy(sample_ + QLatin1Char('/') + QLatin1String(name),
                        other.filePath(QLatin1String(name)));
        writeLine(other.filePath(QStringLiteral("BuhConnect.ini")),
                  QStringLiteral("Provider=SQLite;Data Source=missing.sqlite"));
        qputenv(config::kConfigDirVariable, other.path().toLocal8Bit());
        BoxWatcher boxes;
        showQuillet(qApp);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("missing.sqlite")),
                 qPrintable(boxes.texts.first()));
        QVERIFY(onlyWindow());
    }
};

QTEST_MAIN(TestLibrary)
#include "test_library.moc"
