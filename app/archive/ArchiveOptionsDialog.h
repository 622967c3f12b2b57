#pragma once

#include "settings/ProgramSettings.h"

#include <QDialog>

#include <functional>

class PathEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Archiwum konfiguracji" (from "Opcje programu"): where the archive is kept (a SQLite
// file on this computer, the default one when the name is empty, or a team's
// PostgreSQL database named by a libpq connection string) and how long entries stay.
// A connection string with a password is refused ("password=", or a URL's
// "postgresql://user:password@host/db"): the password belongs in ~/.pgpass or the
// PostgreSQL service file, never in zorvex.ini. "Wybierz..." picks the SQLite file; the
// default one shows, elided in the middle, while the field is empty. UI thread only.
class ArchiveOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ArchiveOptionsDialog(QWidget* parent = nullptr);

    void SetOptions(const ArchiveOptions& options);
    ArchiveOptions Options() const;
    // Shows the program settings' options; on OK writes them back. True when written.
    bool EditAndKeep();

    QRadioButton* LocalFile;
    QRadioButton* Server;
    PathEdit* File;
    QPushButton* ChooseFile; // "Wybierz..."
    QLineEdit* Connection;
    QSpinBox* KeepYears;
    QSpinBox* KeepCount;
    QLabel* Problem; // why OK was refused

    // The file dialog of "Wybierz...": the chosen path, empty for Cancel (tests answer it).
    std::function<QString(const QString& current)> AskFile;

private:
    void Accept();
};
