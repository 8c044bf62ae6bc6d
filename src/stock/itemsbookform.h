#pragma once

#include "data/session.h"
#include "ui/screen.h"

class QCheckBox;
class QLineEdit;

namespace ui {
class PagedList;
}

// The list of items: the items whose names begin with what the clerk types,
// 26 to a page (or all at once), with their sale rates; an item opens in the
// items master, and the rows shown print as report 616.
class frmItemsBook : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmItemsBook(data::Session &session, QWidget *parent = nullptr);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

public slots:
    // Searches again and shows the first page, or every item with paging
    // off. Errors show the screen's box.
    void LoadItems();

private slots:
    void cmdPrint_Click();

private:
    void buildForm();
    void Form_Load();

    data::Session &m_session;
    QLineEdit *txtSearch = nullptr;
    QCheckBox *chkEnableFastSearch = nullptr;
    ui::PagedList *m_list = nullptr;
    // The text of the last search: the page links page through it.
    QString m_searched;
};
