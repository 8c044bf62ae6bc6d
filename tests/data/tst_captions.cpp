/*
 * Checks how captions are looked up in the language pack, a database file with one row per
 * language. Each test starts in a new program folder; writePack puts a pack there, and the lookup
 * functions are asked what they make of it. LanguageText gives the caption of the active row, the
 * one with Show set to Y, and can throw, while the list and heading functions fall back to English
 * words. A connection to the pack stays open between lookups, so some tests change or replace the
 * file between two of them.
 */
#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/schema.h"
#include "platform/db/database.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTest>

using namespace modVoucherModify;
using platform::Database;

namespace {

QString packPath()
{
    return dbModule::ProgramPath(QLatin1String(dbModule::LanguagePackFileName));
}

// Takes the pack away with the journal files its connections leave.
bool removePack()
{
    // These are SQLite's write-ahead log and its shared-memory index. A log left behind could be
    // taken as belonging to a new pack of the same name. They may well be absent, so only the
    // removal of the pack itself decides the result.
    QFile::remove(packPath() + QLatin1String("-wal"));
    QFile::remove(packPath() + QLatin1String("-shm"));
    return QFile::remove(packPath());
}

// A pack with the given rows: {name, show, Morning, Evening, Buffalo}.
void writePack(const QList<QStringList> &rows)
{
    // Starts from no file, so a second call in one test replaces the pack. The rows get LanguageID
    // 1, 2, 3 in the order given, which makes the first one listed the first one stored.
    removePack();
    schema::createFile(packPath(), schema::DataFile::LanguagePack);
    Database db = Database::open(packPath());
    qint64 id = 1;
    for (const QStringList &r : rows) {
        // A caption that the row leaves out comes from value() as a null QString and is stored as
        // Null. A blank text isn't null and is stored as it is, so tests can have both cases.
        const auto orNull = [](const QString &s) { return s.isNull() ? QVariant() : QVariant(s); };
        db.execute(
            QStringLiteral("INSERT INTO Language (LanguageID, LanguageName, Show, FontName, "
                           "FontSize, Morning, Evening, Buffalo, Cow) "
                           "VALUES (?, ?, ?, 'Raavi', '14', ?, ?, ?, NULL)"),
            {id++, r.at(0), r.at(1), orNull(r.value(2)), orNull(r.value(3)), orNull(r.value(4))});
    }
    db.close();
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(false); }
    void cleanup() { m_folder.reset(); }

    // Without a pack, or without an active row, only the font has a value.
    void defaults_data()
    {
        QTest::addColumn<bool>("withPack");
        QTest::newRow("no pack") << false;
        QTest::newRow("no active row") << true;
    }
    void defaults()
    {
        QFETCH(bool, withPack);
        if (withPack)
            writePack({{QStringLiteral("Punjabi"), QStringLiteral("N"), QStringLiteral("Savere")}});
        QCOMPARE(LanguageText(QStringLiteral("FontName")), QStringLiteral("Times New Roman"));
        QCOMPARE(LanguageText(QStringLiteral("FontSize")), QStringLiteral("12"));
        QCOMPARE(LanguageText(QStringLiteral("fontname")), QString()); // exact key
        QCOMPARE(LanguageText(QStringLiteral("Morning")), QString());
        // Without an active row an unknown key is just empty; with one, LanguageText throws.
        QCOMPARE(LanguageText(QStringLiteral("NoSuchKey")), QString());
        // Lists still get their English words.
        QCOMPARE(data::ShiftCaptions(),
                 (QStringList{QStringLiteral("Morning"), QStringLiteral("Evening")}));
        QCOMPARE(data::MilkTypeCaptions(true),
                 (QStringList{QStringLiteral("Both"), QStringLiteral("Buffalo"),
                              QStringLiteral("Cow")}));
    }

    void activeRow()
    {
        writePack({{QStringLiteral("Hindi"), QStringLiteral("N"), QStringLiteral("Subah")},
                   {QStringLiteral("Punjabi"), QStringLiteral("Y"), QStringLiteral("Savere"),
                    QString(), QStringLiteral("  ")},
                   {QStringLiteral("Other"), QStringLiteral("Y"), QStringLiteral("Later row")}});
        // Hindi is stored first but isn't active. Of the two active rows the earlier one, Punjabi
        // with number 2, wins over number 3.
        QCOMPARE(LanguageText(QStringLiteral("Morning")), QStringLiteral("Savere"));
        QCOMPARE(LanguageText(QStringLiteral("LanguageName")), QStringLiteral("Punjabi"));
        QCOMPARE(LanguageText(QStringLiteral("FontSize")), QStringLiteral("14"));
        QCOMPARE(LanguageText(QStringLiteral("Evening")), QString()); // Null
        // Empty or blank captions fall back to English in lists and headings.
        QCOMPARE(data::ShiftCaptions(),
                 (QStringList{QStringLiteral("Savere"), QStringLiteral("Evening")}));
        QCOMPARE(data::CaptionOrEnglish(QStringLiteral("Buffalo")), QStringLiteral("Buffalo"));
        QCOMPARE(data::CaptionOrEnglish(QStringLiteral("MilkSaleRegister")),
                 QStringLiteral("Milk Sale Register"));
        QCOMPARE(data::CaptionOrEnglish(QStringLiteral("DuplicateEntryMessage")).isEmpty(), false);
    }

    void nullFontOfTheActiveRowIsEmpty()
    {
        writePack({{QStringLiteral("Punjabi"), QStringLiteral("Y")}});
        Database::open(packPath()).execute(QStringLiteral("UPDATE Language SET FontName = NULL"));
        // The active row decides even when it holds Null: Times New Roman is used only when there
        // is no such row.
        QCOMPARE(LanguageText(QStringLiteral("FontName")), QString());
    }

    void unknownKeyWithAnActiveRowIsAnError()
    {
        writePack({{QStringLiteral("Punjabi"), QStringLiteral("Y")}});
        try {
            LanguageText(QStringLiteral("NoSuchKey"));
            // Reached only if nothing was thrown. The error is caught by hand because its number
            // is checked too.
            QFAIL("no error");
        } catch (const platform::DbError &error) {
            QCOMPARE(error.number(), platform::dberr::MissingColumn);
        }
        // The heading function doesn't pass the error on; it returns an empty text for a key it
        // has no English words for.
        QCOMPARE(data::CaptionOrEnglish(QStringLiteral("NoSuchKey")), QString());
    }

    void damagedPackIsAnErrorButListsStayEnglish()
    {
        QFile file(packPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of x lack the header that starts an SQLite file, so the pack exists but can't
        // be read. LanguageText throws here, where it would return an empty text if there were no
        // file.
        file.write(QByteArray(4096, 'x'));
        file.close();
        QVERIFY_THROWS_EXCEPTION(platform::DbError, LanguageText(QStringLiteral("Morning")));
        QCOMPARE(data::ShiftCaptions(),
                 (QStringList{QStringLiteral("Morning"), QStringLiteral("Evening")}));
    }

    // The kept connection never hides a change: a new active row, a pack
    // taken away, a pack put in its place.
    // The program's way out closes every connection, the pack's kept one
    // too, while Qt's SQL layer is still there to close it.
    void closeAllClosesThePack()
    {
        writePack({{QStringLiteral("Punjabi"), QStringLiteral("Y"), QStringLiteral("Savere")}});
        QCOMPARE(LanguageText(QStringLiteral("Morning")), QStringLiteral("Savere"));
        // Shows that the lookup left a connection open; without this, the empty list after
        // CloseAll would prove nothing. The last lookup shows that the pack is opened again when
        // needed.
        QVERIFY(!QSqlDatabase::connectionNames().isEmpty());
        dbModule::CloseAll();
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
        QCOMPARE(LanguageText(QStringLiteral("Morning")), QStringLiteral("Savere"));
    }

    void changesShowAtTheNextCall()
    {
        writePack({{QStringLiteral("Punjabi"), QStringLiteral("Y"), QStringLiteral("Savere")},
                   {QStringLiteral("Hindi"), QStringLiteral("N"), QStringLiteral("Subah")}});
        QCOMPARE(LanguageText(QStringLiteral("Morning")), QStringLiteral("Savere"));
        {
            // The writer has its own block so that it is gone before the next lookup. Setting all
            // rows to N first leaves Hindi as the only active one.
            Database writer = Database::open(packPath());
            writer.execute(QStringLiteral("UPDATE Language SET Show = 'N'"));
            writer.execute(
                QStringLiteral("UPDATE Language SET Show = 'Y' WHERE LanguageName = 'Hindi'"));
        }
        QCOMPARE(LanguageText(QStringLiteral("Morning")), QStringLiteral("Subah"));
        QVERIFY(removePack());
        QCOMPARE(LanguageText(QStringLiteral("Morning")), QString());
        writePack({{QStringLiteral("Gujarati"), QStringLiteral("Y"), QStringLiteral("Savar")}});
        QCOMPARE(LanguageText(QStringLiteral("Morning")), QStringLiteral("Savar"));
        // The path stays the same and only the file behind it changes. A lookup that went on
        // reading the old file would still give Savar.
        writePack({{QStringLiteral("Tamil"), QStringLiteral("Y"), QStringLiteral("Kaalai")}});
        QCOMPARE(LanguageText(QStringLiteral("Morning")), QStringLiteral("Kaalai"));
    }

    // The stored word comes from the position, whatever the list shows.
    void storedWordByPosition_data()
    {
        QTest::addColumn<bool>("withBoth");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("milkType");
        QTest::newRow("first") << false << 0 << QStringLiteral("Morning")
                               << QStringLiteral("Buffalo");
        QTest::newRow("second") << false << 1 << QStringLiteral("Evening") << QStringLiteral("Cow");
        QTest::newRow("no choice") << false << -1 << QString() << QString();
        QTest::newRow("past the end") << false << 2 << QString() << QString();
        // With Both in front the positions move up by one: 0 is Both, which has no stored word, 1
        // is the first word and 2 the second.
        QTest::newRow("both") << true << 0 << QString() << QString();
        QTest::newRow("first after both")
            << true << 1 << QStringLiteral("Morning") << QStringLiteral("Buffalo");
        QTest::newRow("second after both")
            << true << 2 << QStringLiteral("Evening") << QStringLiteral("Cow");
    }
    void storedWordByPosition()
    {
        QFETCH(bool, withBoth);
        QFETCH(int, position);
        QFETCH(QString, shift);
        QFETCH(QString, milkType);
        // Equal captions must not matter.
        writePack({{QStringLiteral("Punjabi"), QStringLiteral("Y"), QStringLiteral("Same"),
                    QStringLiteral("Same")}});
        // Morning and Evening both show as Same, so a search by caption couldn't tell the second
        // position from the first.
        QCOMPARE(ShiftKey(position, withBoth), shift);
        QCOMPARE(MilkTypeKey(position, withBoth), milkType);
    }
};

ORVANTA_TEST(TestCaptions)
#include "tst_captions.moc"
