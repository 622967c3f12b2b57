#include "app/archive/ArchiveOptionsDialog.h"

#include "archive/ArchiveRecorder.h"
#include "resources/ConstsZVX.h"
#include "widgets/HelpKey.h"
#include "widgets/PathEdit.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Whether a libpq URL ("postgresql://user:secret@host/db", "postgres://h/db?password=x")
// carries a password, read as libpq reads it: the user part runs from the scheme to the
// first "@" unless a "/" comes first, and its password follows the first ":"; parameters
// follow the first "?" after it, their names percent-decoded.
bool UrlHoldsPassword(const QString& connection)
{
    const QString text = connection.trimmed();
    const qsizetype scheme = text.indexOf(QStringLiteral("://"));
    const QString name = text.left(scheme).toLower();
    if (scheme < 0 || (name != QLatin1String("postgresql") && name != QLatin1String("postgres")))
        return false;
    QString rest = text.mid(scheme + 3);
    const qsizetype slash = rest.indexOf(u'/');
    const qsizetype at = rest.indexOf(u'@');
    if (at >= 0 && (slash < 0 || at < slash)) {
        const qsizetype colon = rest.left(at).indexOf(u':');
        if (colon >= 0 && colon + 1 < at)
            return true;
        rest = rest.mid(at + 1);
    }
    const qsizetype query = rest.indexOf(u'?');
    if (query < 0)
        return false;
    for (const QString& parameter : rest.mid(query + 1).split(u'&')) {
        const QString key = QUrl::fromPercentEncoding(parameter.section(u'=', 0, 0).toUtf8());
        if (key.trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

ArchiveOptionsDialog::ArchiveOptionsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormArchiveOptions"));
    setWindowTitle(QStringLiteral("Archiwum konfiguracji"));
    HelpKey::Bind(this, QStringLiteral("archiwum.html#ustawienia"));
    LocalFile = new QRadioButton(QStringLiteral("Plik na tym komputerze (SQLite)"), this);
    Server = new QRadioButton(QStringLiteral("Baza firmy (PostgreSQL)"), this);
    File = new PathEdit(this);
    File->SetDefaultPath(ArchiveRecorder::DefaultPath());
    // Room for a usual path; a longer one scrolls, and its tip shows it whole.
    File->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    ChooseFile = new QPushButton(QStringLiteral("Wy&bierz..."), this);
    AskFile = [this](const QString& current) {
        return QFileDialog::getSaveFileName(
            this, QStringLiteral("Plik archiwum"),
            current.isEmpty() ? File->DefaultPath() : current,
            QStringLiteral("Archiwum SQLite (*.sqlite *.db);;Wszystkie pliki (*)"), nullptr,
            QFileDialog::DontConfirmOverwrite); // an existing archive is opened, not replaced
    };
    connect(ChooseFile, &QPushButton::clicked, this, [this] {
        if (const QString chosen = AskFile(File->text().trimmed()); !chosen.isEmpty())
            File->setText(QDir::toNativeSeparators(chosen));
    });
    Connection = new QLineEdit(this);
    Connection->setPlaceholderText(QStringLiteral("service=zorvex"));
    Connection->setToolTip(QStringLiteral("Hasło w pliku ~/.pgpass lub w pliku usług "
                                          "PostgreSQL, nigdy tutaj"));
    KeepYears = new QSpinBox(this);
    KeepYears->setRange(0, 100);
    KeepYears->setSpecialValueText(QStringLiteral("bez limitu"));
    KeepCount = new QSpinBox(this);
    KeepCount->setRange(0, 100000000);
    KeepCount->setSpecialValueText(QStringLiteral("bez limitu"));
    Problem = new QLabel(this);
    Problem->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(LocalFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(File, 1);
    fileRow->addWidget(ChooseFile);
    auto* fileLabel = new QLabel(QStringLiteral("Pli&k:"), this);
    fileLabel->setBuddy(File); // a row of two widgets gets no buddy of its own
    form->addRow(fileLabel, fileRow);
    form->addRow(Server);
    form->addRow(QStringLiteral("&Połączenie:"), Connection);
    form->addRow(QStringLiteral("Przechowuj &lat:"), KeepYears);
    form->addRow(QStringLiteral("Najwyżej &wpisów:"), KeepCount);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ArchiveOptionsDialog::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(LocalFile, &QRadioButton::toggled, this, [this](bool local) {
        File->setEnabled(local);
        ChooseFile->setEnabled(local);
        Connection->setEnabled(!local);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Problem);
    layout->addWidget(buttons);
    SetOptions({});
}

void ArchiveOptionsDialog::SetOptions(const ArchiveOptions& options)
{
    (options.postgres ? Server : LocalFile)->setChecked(true);
    File->setEnabled(!options.postgres);
    ChooseFile->setEnabled(!options.postgres);
    Connection->setEnabled(options.postgres);
    File->setText(options.file);
    Connection->setText(options.connection);
    KeepYears->setValue(options.keepYears);
    KeepCount->setValue(options.keepCount);
}

ArchiveOptions ArchiveOptionsDialog::Options() const
{
    ArchiveOptions options;
    options.postgres = Server->isChecked();
    options.file = File->text().trimmed();
    options.connection = Connection->text().trimmed();
    options.keepYears = KeepYears->value();
    options.keepCount = KeepCount->value();
    return options;
}

void ArchiveOptionsDialog::Accept()
{
    QString problem;
    const ArchiveOptions options = Options();
    if (options.postgres && options.connection.isEmpty())
        problem = QStringLiteral("Podaj połączenie z bazą (np. service=zorvex)");
    else if (ArchiveRecorder::Make(options, &problem) && options.postgres &&
             UrlHoldsPassword(options.connection)) // the archive's reading passed a URL's
        problem = QString::fromUtf8(ConstsZVX::ArchivePasswordRefused);
    Problem->setText(problem);
    if (problem.isEmpty())
        accept();
}

bool ArchiveOptionsDialog::EditAndKeep()
{
    ProgramSettings settings;
    SetOptions(settings.Archive());
    if (exec() != QDialog::Accepted)
        return false;
    settings.SetArchive(Options());
    return true;
}
