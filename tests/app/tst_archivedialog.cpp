#include "app/archive/ArchiveDialog.h"

#include "app/UnitMainForm.h"
#include "app/archive/ArchiveListModel.h"
#include "app/archive/ArchiveOptionsDialog.h"
#include "app/archive/ArchiveStatusLabel.h"
#include "app/files/DifferencesDialog.h"
#include "app/files/FileDialogs.h"
#include "app/report/ReportViewDialog.h"
#include "archive/ArchiveDatabase.h"
#include "device/ConfigFileIO.h"
#include "device/MessageFormat.h"
#include "document/ConfigDocument.h"
#include "editors/fields/CodeFields.h"
#include "model/Cp1250.h"
#include "resources/ConstsZVX.h"
#include "settings/TemporaryProgramSettings.h"
#include "tests/common/FakeReporter.h"
#include "widgets/MessageBoxRecorder.h"
#include "widgets/PathEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

namespace {

TZorvexSettings Config(const char* site, const char* phone, const char* code)
{
    TZorvexSettings settings;
    settings.LoadDefaults();
    settings.Comment.SetText(0, Utf8ToCp1250(site));
    settings.Cfg.SetDigits(phone, 112, 16);
    CodeFields codes = CodeFields::Load(settings);
    codes.codes[CodeFields::Installer] = code;
    codes.Store(settings);
    return settings;
}

QStringList Sites(const ArchiveDialog& form)
{
    QStringList sites;
    for (const ArchiveEntry& e : form.Entries())
        sites << e.site;
    return sites;
}

// "Wpis 12 z 2026-01-02 10:00": how the differences name an entry.
QString EntryTitle(const ArchiveEntry& e)
{
    return QStringLiteral("Wpis %1 z %2")
        .arg(e.id)
        .arg(e.LocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

// The line under the list for rows listed of total.
QString ShownLine(qint64 rows, qint64 total)
{
    const QLocale locale;
    return rows < total ? FormatMessage(ConstsZVX::ArchiveShownSome,
                                        {locale.toString(rows), locale.toString(total)})
                        : FormatMessage(ConstsZVX::ArchiveShownAll, {locale.toString(total)});
}

// Shows form and makes it the active window, so that it takes keys as the user's would.
bool Activate(QWidget& form)
{
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

void ClickHeader(QTableView& list, int section)
{
    QHeaderView* header = list.horizontalHeader();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
               header->height() / 2));
}

// Once the modal window the main window opens is up, hands it to work, then closes it if
// work left it open; records whether it had to.
struct ModalWork
{
    bool found = false;
    bool leftOpen = false;
};

template <class Dialog> void WhenModal(ModalWork& result, const std::function<void(Dialog&)>& work)
{
    QTimer::singleShot(0, [&result, work] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        result.found = dialog != nullptr;
        if (!dialog)
            return;
        work(*dialog);
        result.leftOpen = dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    });
}

constexpr int kBigCount = 1234;
// The big archive's entries: the one added i-th is "Obiekt k" of hour k after the start,
// k = i * 7919 mod 1234, so that the order of adding says nothing of the dates.
int HourOfAdded(int i)
{
    return int((qint64(i) * 7919) % kBigCount);
}

} // namespace

class TstArchiveDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void filters_data();
    void filters();
    void bigList_data();
    void bigList();
    void showReport_data();
    void showReport();
    void compareColumns_data();
    void compareColumns();
    void restore_data();
    void restore();
    void tabOrder();
    void saveAsSaysWhere();
    void unreachable();
    void statusLineFits_data();
    void statusLineFits();
    void options_data();
    void options();
    void optionsFile();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ArchiveDatabase> m_archive; // three entries
    QString m_bigFile;                          // kBigCount entries
    QDateTime m_bigStart;
};

void TstArchiveDialog::initTestCase()
{
    // A queue of our own: what an unreachable archive leaves there must not reach others.
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
    m_archive = std::make_unique<ArchiveDatabase>(ArchiveDatabase::Kind::SQLite,
                                                  m_dir.filePath(QStringLiteral("a.sqlite")));
    QVERIFY(m_archive->Open());
    const struct
    {
        ConfigEvent event;
        const char* site;
        const char* phone;
        const char* code;
    } rows[] = {
        {ConfigEvent::Load, "Apteka", "221111", "11111111"},
        {ConfigEvent::Read, "Bank Łódź", "48602222", "22222222"},
        {ConfigEvent::Write, "Cukiernia", "333", "33333333"},
    };
    int minute = 0;
    for (const auto& r : rows) {
        ArchiveEntry e = ArchiveEntry::Now(r.event, Config(r.site, r.phone, r.code));
        e.when = e.when.addSecs(60 * minute++); // newer in the order of adding
        e.port = QStringLiteral("COM1");
        QVERIFY(m_archive->Append(e));
    }

    m_bigFile = m_dir.filePath(QStringLiteral("big.sqlite"));
    ArchiveDatabase big(ArchiveDatabase::Kind::SQLite, m_bigFile);
    QVERIFY(big.Open());
    m_bigStart = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    QList<ArchiveEntry> entries;
    for (int i = 0; i < kBigCount; ++i) {
        const int k = HourOfAdded(i);
        TZorvexSettings settings;
        settings.LoadDefaults();
        settings.Comment.SetText(
            0, QStringLiteral("Obiekt %1").arg(k, 4, 10, QChar(u'0')).toStdString());
        ArchiveEntry e = ArchiveEntry::Now(ConfigEvent::Read, settings);
        const QDateTime when = m_bigStart.addSecs(3600 * qint64(k));
        e.when = when.toUTC();
        e.utcOffset = when.offsetFromUtc();
        if (k % 2 == 0)
            e.fileName = QStringLiteral("/srv/klienci/obiekt%1.zvx").arg(k, 4, 10, QChar(u'0'));
        else
            e.port = QStringLiteral("COM%1").arg(k % 4 + 1);
        entries.append(e);
    }
    QVERIFY2(big.AppendAll(entries, false), qPrintable(big.Error()));
}

void TstArchiveDialog::filters_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("event"); // index in the event filter
    QTest::addColumn<QStringList>("sites");
    QTest::newRow("all, newest first")
        << "" << 0 << QStringList{"Cukiernia", "Bank Łódź", "Apteka"};
    QTest::newRow("text") << "ŁÓDŹ" << 0 << QStringList{"Bank Łódź"};
    QTest::newRow("phone") << "48602" << 0 << QStringList{"Bank Łódź"};
    QTest::newRow("event") << "" << 2 << QStringList{"Cukiernia"};
    QTest::newRow("text and event") << "bank" << 2 << QStringList{};
}

void TstArchiveDialog::filters()
{
    QFETCH(QString, search);
    QFETCH(int, event);
    QFETCH(QStringList, sites);
    FakeReporter reporter;
    ConfigDocument document(reporter);
    ArchiveDialog form(document, *m_archive);
    form.EventFilter->setCurrentIndex(event);
    form.Search->setText(search);
    QCOMPARE(Sites(form), sites);
    QCOMPARE(form.Shown->text(), sites.isEmpty() ? QString::fromUtf8(ConstsZVX::ArchiveNoMatch)
                                                 : ShownLine(sites.size(), sites.size()));
    QVERIFY(!form.ShowButton->isEnabled()); // nothing chosen yet
}

void TstArchiveDialog::bigList_data()
{
    // Each act: "end" (End in the list: it scrolls to the last row), "since:DATE" and
    // "until:DATE" (ticked and set), "header:N" (a click on column N's header).
    QTest::addColumn<QStringList>("acts");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("first"); // the object of the first row
    QTest::addColumn<QString>("last");
    QTest::newRow("newest by date first, one page")
        << QStringList{} << 500 << kBigCount << "Obiekt 1233"
        << "Obiekt 0734";
    QTest::newRow("scrolled to the end: the next page")
        << QStringList{"end"} << 1000 << kBigCount << "Obiekt 1233"
        << "Obiekt 0234";
    QTest::newRow("scrolled to the end twice: all")
        << QStringList{"end", "end"} << kBigCount << kBigCount << "Obiekt 1233"
        << "Obiekt 0000";
    // Hours 0..239 fall on the first ten days.
    QTest::newRow("until a day") << QStringList{"until:2026-01-10"} << 240 << 240 << "Obiekt 0239"
                                 << "Obiekt 0000";
    QTest::newRow("from a day to a day")
        << QStringList{"since:2026-01-05", "until:2026-01-10"} << 144 << 144 << "Obiekt 0239"
        << "Obiekt 0096";
    QTest::newRow("since a day") << QStringList{"since:2026-02-01"} << 490 << 490 << "Obiekt 1233"
                                 << "Obiekt 0744";
    QTest::newRow("object, A to Z") << QStringList{"header:0"} << 500 << kBigCount << "Obiekt 0000"
                                    << "Obiekt 0499";
    QTest::newRow("object, Z to A")
        << QStringList{"header:0", "header:0"} << 500 << kBigCount << "Obiekt 1233"
        << "Obiekt 0734";
    QTest::newRow("date again: newest first")
        << QStringList{"header:0", "header:4"} << 500 << kBigCount << "Obiekt 1233"
        << "Obiekt 0734";
    QTest::newRow("file or port: the files first")
        << QStringList{"header:5"} << 500 << kBigCount << "Obiekt 0000"
        << "Obiekt 0998";
}

void TstArchiveDialog::bigList()
{
    QFETCH(QStringList, acts);
    QFETCH(int, rows);
    QFETCH(int, total);
    QFETCH(QString, first);
    QFETCH(QString, last);
    ArchiveDatabase big(ArchiveDatabase::Kind::SQLite, m_bigFile);
    QVERIFY(big.Open());
    FakeReporter reporter;
    ConfigDocument document(reporter);
    ArchiveDialog form(document, big);
    QVERIFY(Activate(form));
    for (const QString& act : acts) {
        const QString what = act.section(u':', 0, 0);
        const QString value = act.section(u':', 1);
        if (what == QLatin1String("end")) {
            const qsizetype before = form.Entries().size();
            form.List->setFocus();
            QTest::keyClick(form.List, Qt::Key_End);
            QTRY_VERIFY(form.Entries().size() > before);
        } else if (what == QLatin1String("since") || what == QLatin1String("until")) {
            const bool since = what == QLatin1String("since");
            (since ? form.SinceOn : form.UntilOn)->click();
            (since ? form.Since : form.Until)->setDate(QDate::fromString(value, Qt::ISODate));
        } else if (what == QLatin1String("header")) {
            ClickHeader(*form.List, value.toInt());
        }
    }
    QCOMPARE(form.Entries().size(), rows);
    QCOMPARE(form.Model->Total(), std::optional<qint64>(total));
    QCOMPARE(form.Entries().first().site, first);
    QCOMPARE(form.Entries().last().site, last);
    QCOMPARE(form.Shown->text(), ShownLine(rows, total));
    QCOMPARE(form.Model->Error(), QString());
    // The list says what each row is: the date, and the file or else the port.
    const QAbstractItemModel& model = *form.List->model();
    const ArchiveEntry& top = form.Entries().first();
    QCOMPARE(model.index(0, ArchiveListModel::Time).data().toString(),
             top.LocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QCOMPARE(model.index(0, ArchiveListModel::Source).data().toString(),
             top.fileName.isEmpty() ? top.port : top.fileName);
    QCOMPARE(model.headerData(ArchiveListModel::Source, Qt::Horizontal).toString(),
             QStringLiteral("Plik lub port"));
}

void TstArchiveDialog::showReport_data()
{
    QTest::addColumn<bool>("codes");
    QTest::newRow("masked") << false;
    QTest::newRow("codes shown") << true;
}

// "Pokaż" opens the entry's report in a fixed-pitch font, dated with the entry's time.
void TstArchiveDialog::showReport()
{
    QFETCH(bool, codes);
    FakeReporter reporter;
    ConfigDocument document(reporter);
    ArchiveDialog form(document, *m_archive);
    form.ShowCodes->setChecked(codes);
    form.List->setCurrentIndex(form.Model->index(1, 0));
    QVERIFY(form.ShowButton->isEnabled());
    QString text;
    bool fixedPitch = false;
    ModalWork view;
    WhenModal<ReportViewDialog>(view, [&](ReportViewDialog& dialog) {
        text = dialog.Text->toPlainText();
        const QFontMetrics metrics(dialog.Text->font());
        fixedPitch = metrics.horizontalAdvance(QStringLiteral("iiii")) ==
                     metrics.horizontalAdvance(QStringLiteral("WWWW"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    form.ShowButton->click();
    QVERIFY(view.found);
    QVERIFY(!view.leftOpen); // Escape closes it
    QVERIFY(fixedPitch);
    QVERIFY(text.contains(QStringLiteral("Bank Łódź")));
    QCOMPARE(text.contains(QStringLiteral("22222222")), codes);
    const ArchiveEntry& entry = form.Entries()[1];
    const QString dated = QStringLiteral("Data wpisu: +%1")
                              .arg(entry.LocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    QVERIFY2(text.contains(QRegularExpression(dated)), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Data wydruku")));
}

void TstArchiveDialog::compareColumns_data()
{
    // rows: the rows chosen (the last one the current); button: "current" or "other".
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("columnA"); // "#N": row N's entry; else the text itself
    QTest::addColumn<QString>("columnB");
    QTest::newRow("two entries") << QList<int>{0, 2} << "other"
                                 << "#2"
                                 << "#0";
    QTest::newRow("an entry and a file") << QList<int>{1} << "other"
                                         << "#1"
                                         << "wzor.ZVX";
    QTest::newRow("an entry and the program") << QList<int>{1} << "current"
                                              << "W programie"
                                              << "#1";
}

void TstArchiveDialog::compareColumns()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, button);
    QFETCH(QString, columnA);
    QFETCH(QString, columnB);
    const QString file = m_dir.filePath(QStringLiteral("wzor.ZVX"));
    QVERIFY(ConfigFile::Save(Config("Wzór", "9", "99999999"), file.toStdString()).Ok());
    InstallFileDialogHandler([&](const FileDialogRequest&) { return file; });
    FakeReporter reporter;
    ConfigDocument document(reporter);
    document.LoadDefaults();
    ArchiveDialog form(document, *m_archive);
    QStringList headers;
    form.ShowDifferencesDialog = [&](DifferencesDialog& dialog) {
        for (int column = 0; column < dialog.ListView1->columnCount(); ++column)
            headers << dialog.ListView1->headerItem()->text(column);
    };
    form.List->setCurrentIndex(form.Model->index(rows.first(), 0));
    for (int row : rows.mid(1))
        form.List->selectionModel()->setCurrentIndex(
            form.Model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    (button == QLatin1String("current") ? form.CompareCurrentButton : form.CompareButton)->click();
    InstallFileDialogHandler({});
    const auto named = [&](const QString& column) {
        return column.startsWith(u'#') ? EntryTitle(form.Entries()[column.mid(1).toInt()]) : column;
    };
    QCOMPARE(headers, (QStringList{"Obszar", "Pole", named(columnA), named(columnB)}));
}

void TstArchiveDialog::restore_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer"); // to the question; mbNone: not asked
    QTest::addColumn<bool>("restored");
    QTest::newRow("nothing to lose: no question") << false << int(mbNone) << true;
    QTest::newRow("unsaved changes, Tak") << true << int(mbYes) << true;
    QTest::newRow("unsaved changes, Anuluj") << true << int(mbCancel) << false;
}

// "Przywróć" in the window opened from the menu, over an archive of more than a thousand
// entries: asked first when there is something to lose; done, the window steps back and
// the status bar says what came in.
void TstArchiveDialog::restore()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, restored);
    TemporaryProgramSettings settings;
    QVERIFY(settings.Write("[Archive]\r\nFile=" + m_bigFile.toUtf8() + "\r\n"));
    TMainFormZORVEX window;
    window.ShowAboutBox = [] {};
    if (modified)
        window.Document().Settings().Cfg.SetByte(120, 77); // as OK in "Zwłoki" would
    QCOMPARE(window.Document().Modified(), modified);
    MessageBoxRecorder boxes;
    if (answer != mbNone)
        boxes.Answer(TMsgButton(answer));
    ArchiveEntry chosen;
    ModalWork list;
    WhenModal<ArchiveDialog>(list, [&](ArchiveDialog& dialog) {
        QTest::keyClick(dialog.List, Qt::Key_Home); // the newest, chosen
        chosen = dialog.Entries().first();
        QTest::mouseClick(dialog.RestoreButton, Qt::LeftButton);
    });
    window.Action(QStringLiteral("Archiwum"))->trigger();
    QVERIFY(list.found);
    QCOMPARE(chosen.site, QStringLiteral("Obiekt 1233"));
    QCOMPARE(boxes.Count(), answer == mbNone ? 0 : 1);
    if (answer != mbNone) {
        QCOMPARE(boxes.Last().kind, mkConfirmation);
        QCOMPARE(boxes.Last().text,
                 FormatMessage(ConstsZVX::ArchiveRestoreConfirm, {QString::number(chosen.id)}));
        QCOMPARE(boxes.Last().captions, (QStringList{"&Tak", "Anuluj"}));
    }
    QCOMPARE(list.leftOpen, !restored);
    const std::string site = window.Document().Settings().Comment.GetText(0);
    QCOMPARE(site == "Obiekt 1233", restored);
    QCOMPARE(window.Document().Settings().Cfg.GetByte(120) == 77, modified && !restored);
    QCOMPARE(window.isWindowModified(), modified || restored);
    QCOMPARE(window.statusBar()->currentMessage(),
             restored ? FormatMessage(
                            ConstsZVX::ArchiveRestored,
                            {QString::number(chosen.id),
                             QStringLiteral("Obiekt 1233, ") +
                                 chosen.LocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))})
                      : QString());
}

// Tab goes as the eye does: search, filters, list, buttons.
void TstArchiveDialog::tabOrder()
{
    FakeReporter reporter;
    ConfigDocument document(reporter);
    ArchiveDialog form(document, *m_archive);
    form.SinceOn->setChecked(true);
    form.UntilOn->setChecked(true);
    form.List->setCurrentIndex(form.Model->index(0, 0)); // the buttons at work
    QVERIFY(Activate(form));
    const QList<QWidget*> expected{
        form.Search,        form.EventFilter,   form.SinceOn,
        form.Since,         form.UntilOn,       form.Until,
        form.List,          form.ShowButton,    form.CompareCurrentButton,
        form.CompareButton, form.RestoreButton, form.SaveAsButton,
        form.ShowCodes,     form.CloseButton};
    form.Search->setFocus();
    QList<QWidget*> visited{form.Search};
    for (int press = 0; press < 60 && visited.size() <= expected.size(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        while (now && !expected.contains(now)) // a date's own line edit
            now = now->parentWidget();
        if (now && now != visited.last())
            visited << now;
    }
    QCOMPARE(visited.mid(0, expected.size()), expected);
    QCOMPARE(visited.value(expected.size()), form.Search); // and round again
}

// "Zapisz jako..." says where it saved, as "Zapamiętanie konfiguracji na dysku" does.
void TstArchiveDialog::saveAsSaysWhere()
{
    const QString file = m_dir.filePath(QStringLiteral("z archiwum.ZVX"));
    InstallFileDialogHandler([&](const FileDialogRequest&) { return file; });
    FakeReporter reporter;
    ConfigDocument document(reporter);
    ArchiveDialog form(document, *m_archive);
    MessageBoxRecorder boxes;
    form.List->setCurrentIndex(form.Model->index(2, 0));
    QTest::mouseClick(form.SaveAsButton, Qt::LeftButton);
    InstallFileDialogHandler({});
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().kind, mkInformation);
    QCOMPARE(boxes.Last().text, FormatMessage(ConstsZVX::FileSaved, {file}));
    TZorvexSettings saved;
    QCOMPARE(ConfigDocument::ReadFile(file, saved).outcome, FileOutcome::Done);
    QCOMPARE(saved.Comment.GetText(0), std::string("Apteka"));
}

// The archive out of reach: the status bar says so in one Polish sentence that a menu's
// tip does not wipe out, the archive's own words wait under "Szczegóły", the archive
// window's box says the same, and the line goes once the archive is reached again.
void TstArchiveDialog::unreachable()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("zajete")); // a file, not a folder
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TemporaryProgramSettings settings;
    QVERIFY(settings.Write("[Archive]\r\nFile=" + blocker.toUtf8() + "/archiwum.sqlite\r\n"));
    TMainFormZORVEX window;
    window.ShowAboutBox = [] {};
    auto* line = window.findChild<ArchiveStatusLabel*>(QStringLiteral("ArchiveStatus"));
    QVERIFY(line);
    QVERIFY(line->isHidden());
    MessageBoxRecorder boxes;
    InstallFileDialogHandler(
        [&](const FileDialogRequest&) { return dir.filePath(QStringLiteral("obiekt.ZVX")); });
    window.Action(QStringLiteral("ZapamietanieKonfiguracjiNaDysku"))->trigger();
    InstallFileDialogHandler({});
    QTRY_VERIFY(!line->isHidden());
    const QString sentence = FormatMessage(ConstsZVX::ArchiveEntriesWaiting, {QStringLiteral("1")});
    QCOMPARE(line->Sentence(), sentence);
    QVERIFY(line->text().contains(QStringLiteral(">Szczegóły<")));
    QVERIFY(!line->text().contains(blocker)); // the archive's words only under the details

    // A menu's item tells its tip in the status bar: the line stays.
    QStatusTipEvent tip{QString()};
    QApplication::sendEvent(&window, &tip);
    QVERIFY(!line->isHidden());
    QCOMPARE(line->Sentence(), sentence);

    boxes.Clear();
    emit line->linkActivated(QStringLiteral("details"));
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().kind, mkError);
    QCOMPARE(boxes.Last().title, QStringLiteral("Błąd"));
    QCOMPARE(boxes.Last().text, sentence);
    QVERIFY2(boxes.Last().details.contains(blocker), qPrintable(boxes.Last().details));

    // The archive window cannot open: the same words, in the program's error box.
    boxes.Clear();
    window.Action(QStringLiteral("Archiwum"))->trigger();
    QCOMPARE(boxes.Count(), 1);
    QCOMPARE(boxes.Last().kind, mkError);
    QCOMPARE(boxes.Last().title, QStringLiteral("Błąd"));
    QCOMPARE(boxes.Last().text, QString::fromUtf8(ConstsZVX::ArchiveUnreachable));
    QVERIFY2(boxes.Last().details.contains(blocker), qPrintable(boxes.Last().details));

    // Reached again: the window opens, the queue goes over, the line goes.
    QVERIFY(QFile::remove(blocker));
    ModalWork list;
    int listed = -1;
    WhenModal<ArchiveDialog>(list, [&](ArchiveDialog& d) { listed = int(d.Entries().size()); });
    window.Action(QStringLiteral("Archiwum"))->trigger();
    QVERIFY(list.found);
    QCOMPARE(listed, 1); // the save that waited
    QTRY_VERIFY(line->isHidden());
}

void TstArchiveDialog::statusLineFits_data()
{
    QTest::addColumn<qint64>("waiting");
    QTest::addColumn<bool>("lost");
    QTest::newRow("nothing counted yet") << qint64(0) << false;
    QTest::newRow("a long count waiting") << qint64(123456) << false;
    QTest::newRow("an entry lost") << qint64(0) << true;
}

// The main window is narrow: each sentence about the archive fits its status bar whole.
void TstArchiveDialog::statusLineFits()
{
    QFETCH(qint64, waiting);
    QFETCH(bool, lost);
    TemporaryProgramSettings settings;
    TMainFormZORVEX window;
    window.ShowAboutBox = [] {};
    auto* line = window.findChild<ArchiveStatusLabel*>(QStringLiteral("ArchiveStatus"));
    QVERIFY(line);
    line->SetStatus({QStringLiteral("connection refused"), waiting, lost});
    QVERIFY(Activate(window));
    QTRY_VERIFY(line->isVisible());
    QVERIFY2(
        line->width() >= line->sizeHint().width(),
        qPrintable(QStringLiteral("%1 < %2").arg(line->width()).arg(line->sizeHint().width())));
    QVERIFY(line->geometry().right() <= window.statusBar()->contentsRect().right());
}

void TstArchiveDialog::options_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<int>("years");
    QTest::addColumn<QString>("problem"); // empty: accepted
    const QString password = QString::fromUtf8(ConstsZVX::ArchivePasswordRefused);
    QTest::newRow("local file") << false << "" << 5 << "";
    QTest::newRow("server") << true << "service=zorvex" << 0 << "";
    QTest::newRow("server without connection")
        << true << "" << 5 << "Podaj połączenie z bazą (np. service=zorvex)";
    QTest::newRow("password") << true << "host=db password=tajne" << 5 << password;
    QTest::newRow("URL with a password")
        << true << "postgresql://jan:tajne@db.firma.pl/zorvex" << 5 << password;
    QTest::newRow("URL, password as a parameter")
        << true << "postgres://db.firma.pl/zorvex?sslmode=require&password=tajne" << 5 << password;
    QTest::newRow("URL without a password") << true << "postgresql://jan@db.firma.pl:5432/zorvex"
                                            << 5 << QString::fromUtf8(ConstsZVX::ArchiveUri);
}

void TstArchiveDialog::options()
{
    QFETCH(bool, server);
    QFETCH(QString, connection);
    QFETCH(int, years);
    QFETCH(QString, problem);
    const bool accepted = problem.isEmpty();
    TemporaryProgramSettings settings;
    ArchiveOptionsDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        (server ? dialog.Server : dialog.LocalFile)->setChecked(true);
        dialog.Connection->setText(connection);
        dialog.KeepYears->setValue(years);
        dialog.KeepCount->setValue(500);
        QTest::keyClick(&dialog, Qt::Key_Return);
        if (dialog.isVisible()) // refused: the reason shows, Escape leaves
            QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    });
    QCOMPARE(dialog.EditAndKeep(), accepted);
    const ArchiveOptions kept = ProgramSettings().Archive();
    QCOMPARE(dialog.Problem->text(), problem);
    if (accepted) {
        QCOMPARE(kept.postgres, server);
        QCOMPARE(kept.connection, connection);
        QCOMPARE(kept.keepYears, years);
        QCOMPARE(kept.keepCount, 500);
    } else {
        QCOMPARE(kept, ArchiveOptions{}); // nothing written
        QVERIFY(!settings.Content().contains("tajne"));
    }
}

// The SQLite file: the default one, deep in a home folder, elided in the middle with the
// whole path in the tip; "Wybierz..." picks another; the dialog stays narrow.
void TstArchiveDialog::optionsFile()
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const QString deep =
        m_dir.filePath(QStringLiteral("Dokumenty firmy instalacyjnej/Konfiguracje dialerów/"
                                      "Archiwum wspólne oddziału mazowieckiego"));
    qputenv("XDG_DATA_HOME", deep.toLocal8Bit());
    TemporaryProgramSettings settings;
    ArchiveOptionsDialog dialog;
    qputenv("XDG_DATA_HOME", saved);
    const QString defaultPath = deep + QStringLiteral("/zorvex/archiwum.sqlite");
    const QString chosen = m_dir.filePath(QStringLiteral("wybrane.sqlite"));
    QString asked = QStringLiteral("-");
    dialog.AskFile = [&](const QString& current) {
        asked = current;
        return chosen;
    };
    QString placeholder;
    QString tipBefore;
    int width = 0;
    QTimer::singleShot(0, &dialog, [&] {
        width = dialog.width();
        placeholder = dialog.File->placeholderText();
        tipBefore = dialog.File->toolTip();
        QTest::mouseClick(dialog.ChooseFile, Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QVERIFY(dialog.EditAndKeep());
    // A label's letter works only with a buddy; without one its "&" shows as it stands.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        QVERIFY2(!label->text().contains(u'&') || label->buddy(), qPrintable(label->text()));
    QVERIFY2(placeholder.contains(u'…'), qPrintable(placeholder));
    QVERIFY(placeholder.startsWith(defaultPath.left(4)));
    QVERIFY(placeholder.endsWith(QStringLiteral("archiwum.sqlite")));
    QCOMPARE(tipBefore, defaultPath);
    QVERIFY2(width * 3 / 2 <= 1280, qPrintable(QString::number(width))); // at 150 % too
    QCOMPARE(asked, QString()); // nothing typed yet: the dialog starts at the default
    QCOMPARE(dialog.File->text(), chosen);
    QCOMPARE(dialog.File->toolTip(), chosen);
    QCOMPARE(ProgramSettings().Archive().file, chosen);
}

QTEST_MAIN(TstArchiveDialog)
#include "tst_archivedialog.moc"
