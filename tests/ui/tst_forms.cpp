/*
 * Checks the form helpers: the controls they make, the handlers they bind by name, and the
 * regional captions and fonts they apply. HandlerForm is the subject for the binding. The caption
 * tests write a language pack into the program folder where they need one, then apply captions to
 * a bare widget and read back its texts and fonts. Every test gets its own folder from init, and
 * cleanup closes the pack cache before that folder goes, so no pack carries over to the next test.
 */
#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/schema.h"
#include "platform/db/database.h"
#include "support/programfolder.h"
#include "support/testmain.h"
#include "ui/forms.h"
#include "ui/regionalcaptions.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// A form whose handlers are bound by their controls' names.
class HandlerForm : public QWidget
{
    Q_OBJECT

public:
    // ConnectHandlers comes last because it matches slots to named controls, which have to exist
    // by then.
    HandlerForm()
    {
        // The button sits one level down in this frame, so the form also shows that handlers reach
        // controls that are not its direct children.
        auto *frame = ui::make<QWidget>(this, "fraInner");
        cmdGo = ui::make<QPushButton>(frame, "cmdGo", QStringLiteral("&Go"));
        txtName = ui::make<QLineEdit>(this, "txtName");
        // The lists after the headings give the column widths, 40 and 90, and the right-aligned
        // columns, here only column 1, Amount.
        LV1 = ui::RowList(this, "LV1", {QStringLiteral("ID"), QStringLiteral("Amount")}, {40, 90},
                          {1});
        LV1->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("1"), QStringLiteral("2.00")}));
        ui::ConnectHandlers(this);
    }

    QPushButton *cmdGo;
    QLineEdit *txtName;
    QTreeWidget *LV1;
    // One word is added per handler run, so a test can compare both the order and the number of
    // runs.
    QStringList calls;

private slots:
    // The link is the control's name, an underscore and the event. Renaming either side breaks it
    // without a compile error.
    void cmdGo_Click() { calls << QStringLiteral("go"); }
    void txtName_Change() { calls << QStringLiteral("name"); }
    void LV1_DblClick() { calls << QStringLiteral("list"); }
    // Handlers that take arguments are the form's to bind.
    void cmdGo_Click(int) { calls << QStringLiteral("argument"); }
};

QString packPath()
{
    return dbModule::ProgramPath(QLatin1String(dbModule::LanguagePackFileName));
}

// Creates the pack with a single Language row in the Raavi font. The size and the caption are
// bound as parameters, so a test can pass an empty size as well as a number.
void writePack(const QString &fontSize, const QVariant &code)
{
    schema::createFile(packPath(), schema::DataFile::LanguagePack);
    platform::Database db = platform::Database::open(packPath());
    db.execute(QStringLiteral("INSERT INTO Language (LanguageID, LanguageName, Show, FontName, "
                              "FontSize, Code) VALUES (1, 'Punjabi', 'Y', 'Raavi', ?, ?)"),
               {fontSize, code});
    db.close();
}

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

private slots:
    void init() { m_folder = std::make_unique<testsupport::ProgramFolder>(false); }
    void cleanup()
    {
        // The cache may still hold the pack file, so it is closed before the folder containing
        // that file is destroyed.
        data::ClosePackCache();
        m_folder.reset();
    }

    void madeControls()
    {
        QWidget parent;
        auto *label = ui::make<QLabel>(&parent, "lblCode", QStringLiteral("Code"));
        QCOMPARE(label->parent(), &parent);
        QCOMPARE(label->objectName(), QStringLiteral("lblCode"));
        QCOMPARE(label->text(), QStringLiteral("Code"));
        QCOMPARE(ui::SearchBox(&parent, "txtSearch")->maxLength(), ui::SearchBoxLength);
        QTreeWidget *list = ui::RowList(
            &parent, "LV1", {QStringLiteral("ID"), QStringLiteral("Qty")}, {40, 90}, {1});
        QCOMPARE(list->columnCount(), 2);
        QCOMPARE(list->columnWidth(0), 40);
        // Tested as a flag, since an alignment can also carry a vertical part.
        QVERIFY(list->headerItem()->textAlignment(1) & Qt::AlignRight);
        QVERIFY(list->headerItem()->textAlignment(0) & Qt::AlignLeft);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(!list->rootIsDecorated());
    }

    void handlersByName()
    {
        HandlerForm form;
        form.cmdGo->click();
        // setText emits textChanged but not textEdited, so the Change handler has to follow text
        // set by code too.
        form.txtName->setText(QStringLiteral("Ram"));
        // Emitting the signal stands in for a double click and spares showing the list.
        emit form.LV1->itemDoubleClicked(form.LV1->topLevelItem(0), 0);
        QCOMPARE(form.calls, (QStringList{"go", "name", "list"}));
        // Bound once: a second click runs the handler once more.
        form.cmdGo->click();
        QCOMPARE(form.calls.count(QStringLiteral("go")), 2);
    }

    // The title's entry adds 3 to the base size: 14 from the pack gives 17, and the 15 expected
    // without a pack means a base of 12. A titleSize of -1 says that the label keeps the size it
    // had.
    void regionalCaptions_data()
    {
        QTest::addColumn<bool>("withPack");
        QTest::addColumn<QString>("fontSize");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("titleSize");
        QTest::addColumn<QString>("codeText");
        const int pack = int(ui::WithoutCaption::Pack);
        const int english = int(ui::WithoutCaption::English);
        QTest::newRow("no pack: the pack's empty text")
            << false << QString() << QVariant() << pack << "Times New Roman" << 15.0 << "";
        QTest::newRow("no pack, English where the pack gives none")
            << false << QString() << QVariant() << english << "Times New Roman" << 15.0 << "Code";
        QTest::newRow("active row")
            << true << "14" << QVariant("Kod") << pack << "Raavi" << 17.0 << "Kod";
        QTest::newRow("size that is no number keeps the sizes")
            << true << "" << QVariant("Kod") << pack << "Raavi" << -1.0 << "Kod";
    }
    void regionalCaptions()
    {
        QFETCH(bool, withPack);
        QFETCH(int, mode);
        QFETCH(double, titleSize);
        if (withPack) {
            QFETCH(QString, fontSize);
            QFETCH(QVariant, code);
            writePack(fontSize, code);
        }
        QWidget screen;
        auto *title = ui::make<QLabel>(&screen, "lblTitle", QStringLiteral("own title"));
        auto *code = ui::make<QLabel>(&screen, "lblCode", QStringLiteral("own code"));
        auto *name = ui::make<QLineEdit>(&screen, "txtPrintName");
        // Both sizes are read before the captions are applied, as the call may replace the fonts.
        const double ownSize = title->font().pointSizeF();
        const double nameSize = name->font().pointSizeF();
        // The title has no caption column, so only its font changes. lblMissing matches no control
        // and has to be passed over, and the unsized entry takes the family but keeps its point
        // size.
        ui::ApplyRegionalCaptions(&screen,
                                  {{"lblTitle", nullptr, 3},
                                   {"lblCode", "Code"},
                                   {"lblMissing", "Code"},
                                   {.control = "txtPrintName", .sized = false}},
                                  ui::WithoutCaption(mode));
        QTEST(code->text(), "codeText");
        QCOMPARE(title->text(), QStringLiteral("own title")); // the font only
        QTEST(title->font().family(), "family");
        QTEST(name->font().family(), "family");
        QCOMPARE(name->font().pointSizeF(), nameSize);
        QCOMPARE(title->font().pointSizeF(), titleSize < 0 ? ownSize : titleSize);
    }

    void unreadableCaptionKeepsTheControls()
    {
        writePack(QStringLiteral("14"), QStringLiteral("Kod"));
        QWidget screen;
        auto *label = ui::make<QLabel>(&screen, "lblX", QStringLiteral("own"));
        // Not a column of the pack: the label keeps its text, the font still applies.
        ui::ApplyRegionalCaptions(&screen, {{"lblX", "NoSuchColumn"}});
        QCOMPARE(label->text(), QStringLiteral("own"));
        QCOMPARE(label->font().family(), QStringLiteral("Raavi"));
    }
};

ORVANTA_TEST(TestForms)
#include "tst_forms.moc"
