#pragma once

#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include "fixture_database.h"

namespace zerandi {
class AppObjects;
class DesignSession;
class TK042F001;
class NumericField;
}  // namespace zerandi

namespace zerandi::testing {

// Captures every error report while it lives, in place of the error box.
class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    QStringList reports;
};

// A picture folder with a<k>.jpg and b<k>.jpg for k = 1 … 23, except those
// listed as missing.
class PictureFolder {
public:
    explicit PictureFolder(const std::set<QString>& missing = {});
    QString Path() const { return dir_.path() + "/"; }
    QString File(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// A JPEG file whose header claims `claimed` pixels while its data is a few
// bytes: decoded at the claimed size it would take width × height × 4 bytes.
void WriteLyingJpeg(const QString& path, QSize claimed);

// A named pipe (FIFO) in place of a file. Whoever opens it for reading would
// wait for a writer for ever; the pipe lets such a reader go at once and
// remembers it, so that a test fails instead of hanging.
class NamedPipe {
public:
    explicit NamedPipe(const QString& path);
    ~NamedPipe();
    bool ReaderWasCaught() const { return caught_; }

private:
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> caught_{false};
    std::thread watcher_;
};

// Two reference ICs and two zeners; the first of each is applied by the pickers.
struct FixtureDevices {
    static constexpr double kFirstVrefNominal = 2.5;
    static constexpr double kFirstVrefPercent = 1;  // stored as 0.01
    static constexpr double kSecondVrefNominal = 1.24;
    static constexpr double kFirstZenerMin = 4.8, kFirstZenerCentre = 5.1, kFirstZenerMax = 5.4;
    static QStringList Statements();
};

// The program started as it starts for the user, on a fixture database and
// picture folder, with the main window shown.
class RunningProgram {
public:
    RunningProgram();
    ~RunningProgram();
    TK042F001& Window() const;
    const AppObjects& Objects() const;
    DesignSession& Session() const;
    NumericField& Field(const char* name) const;
    void Type(const char* fieldName, const QString& text, bool pressEnter = true) const;
    // Makes the main window the active one, as for keyboard input; false when it does not become so.
    bool Activate() const;

    PictureFolder pictures;
    FixtureDatabase database{FixtureDevices::Statements()};
    ErrorCapture errors;

private:
    std::unique_ptr<AppObjects> objects_;
};

}  // namespace zerandi::testing
