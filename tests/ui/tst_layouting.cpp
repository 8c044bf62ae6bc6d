/*
 * Declares small forms from nested rows, columns and grids, then reads back the Qt layouts they
 * produce. attachTo on the outermost declaration installs the result on the form; from there the
 * tests go down through layout items, casting each nested layout to the type it should have. Item
 * indexes follow the order of declaration, and a stretch or a space takes an index of its own.
 */
#include "support/testmain.h"
#include "ui/layouting.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// A form declared as rows, columns and grids is laid out as it reads.
class TestLayouting : public QObject
{
    Q_OBJECT

private slots:
    void formReadsAsItsLayout()
    {
        QWidget form;
        auto *code = new QLineEdit(&form);
        auto *ok = new QPushButton(&form);
        auto *list = new QLabel(&form);
        auto *caption = new QLabel(&form);
        auto *figure = new QLineEdit(&form);
        ui::Column{
            ui::Row{code, ui::Stretch{2}, ui::Space{12}, ok}.withoutMargins(),
            ui::Grow{list, 3},
            ui::Grid{{caption, nullptr}, {nullptr, figure}},
        }
            .attachTo(&form);

        // The cast gives null for another layout type, so the check after it proves the direction
        // and also guards the calls that follow.
        auto *column = qobject_cast<QVBoxLayout *>(form.layout());
        QVERIFY(column);
        QCOMPARE(column->count(), 3);
        auto *row = qobject_cast<QHBoxLayout *>(column->itemAt(0)->layout());
        QVERIFY(row);
        // A default QMargins is zero on all four sides.
        QCOMPARE(row->contentsMargins(), QMargins());
        QCOMPARE(row->count(), 4);
        QCOMPARE(row->itemAt(0)->widget(), code);
        QVERIFY(row->itemAt(1)->spacerItem());
        // The factor is kept by the row under the stretch's index, not by the spacer item.
        QCOMPARE(row->stretch(1), 2);
        QCOMPARE(row->itemAt(2)->spacerItem()->sizeHint().width(), 12);
        QCOMPARE(row->itemAt(3)->widget(), ok);
        QCOMPARE(column->itemAt(1)->widget(), list);
        QCOMPARE(column->stretch(1), 3);

        auto *grid = qobject_cast<QGridLayout *>(column->itemAt(2)->layout());
        QVERIFY(grid);
        QCOMPARE(grid->itemAtPosition(0, 0)->widget(), caption);
        // A nullptr leaves the cell empty but still uses up its column, which is how figure lands
        // at (1, 1).
        QVERIFY(!grid->itemAtPosition(0, 1));
        QCOMPARE(grid->itemAtPosition(1, 1)->widget(), figure);
        // Every widget stays the form's own.
        for (QWidget *w : std::initializer_list<QWidget *>{code, ok, list, caption, figure})
            QCOMPARE(w->parentWidget(), &form);
    }

    // A cell that spans columns pushes the row's next cell past it, so the
    // columns of the rows below still line up.
    void spannedCellsKeepTheColumnsInLine()
    {
        QWidget form;
        auto *caption = new QLabel(&form);
        auto *list = new QLabel(&form);
        auto *after = new QLineEdit(&form);
        auto *below = new QLineEdit(&form);
        // caption takes column 0, list columns 1 to 3 and after column 4. The second row spans
        // nothing, so it needs four empty cells to bring below to column 4.
        ui::Grid{{caption, ui::Span{list, 3}, after}, {nullptr, nullptr, nullptr, nullptr, below}}
            .stretchColumns({1, 4})
            .attachTo(&form);

        auto *grid = qobject_cast<QGridLayout *>(form.layout());
        QVERIFY(grid);
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(list), &row, &column, &rows, &columns);
        // Read as row 0, column 1, one row high and three columns wide.
        QCOMPARE(QList<int>({row, column, rows, columns}), QList<int>({0, 1, 1, 3}));
        QCOMPARE(grid->itemAtPosition(0, 4)->widget(), after);
        QCOMPARE(grid->itemAtPosition(1, 4)->widget(), below);
        // The numbers given to stretchColumns are column indexes, and each named column gets a
        // factor of 1.
        QCOMPARE(grid->columnStretch(1), 1);
        QCOMPARE(grid->columnStretch(4), 1);
        QCOMPARE(grid->columnStretch(0), 0);
    }

    // A nested row or column may take the room left over, and keeps the
    // margins and the spacing it was declared with.
    void nestedLayoutGrows()
    {
        QWidget form;
        auto *first = new QLabel(&form);
        auto *second = new QLabel(&form);
        auto *button = new QPushButton(&form);
        // Grow gives the nested column a factor of 2, while the plain button keeps 0 and so takes
        // none of the spare width.
        ui::Row{ui::Grow{ui::Column{first, second}.withSpacing(0), 2}, button}
            .withMargins(8, 4, 2, 1)
            .attachTo(&form);

        auto *row = qobject_cast<QHBoxLayout *>(form.layout());
        QVERIFY(row);
        QCOMPARE(row->contentsMargins(), QMargins(8, 4, 2, 1));
        QCOMPARE(row->stretch(0), 2);
        QCOMPARE(row->stretch(1), 0);
        auto *column = qobject_cast<QVBoxLayout *>(row->itemAt(0)->layout());
        QVERIFY(column);
        // Without a value of its own the spacing would come from the parent layout or the style,
        // so 0 shows that the declared one arrived.
        QCOMPARE(column->spacing(), 0);
        QCOMPARE(column->itemAt(1)->widget(), second);
        QCOMPARE(row->itemAt(1)->widget(), button);
    }
};

ORVANTA_TEST(TestLayouting)
#include "tst_layouting.moc"
