#pragma once

#include "data/session.h"
#include "ui/bookscreen.h"

// The list of items: the items whose names begin with what the clerk types,
// 26 to a page (or all at once), with their sale rates; an item opens in the
// items master, and the rows shown print as report 616.
class frmItemsBook : public ui::BookScreen
{
    Q_OBJECT

public:
    explicit frmItemsBook(data::Session &session, QWidget *parent = nullptr);

public slots:
    // Searches again and shows the first page, or every item with paging
    // off. Errors show the screen's box.
    void LoadItems() { cmdOK_Click(); }

protected:
    void takeSearch() override { m_searched = txtSearch->text(); }

private:
    void buildForm();
    void Form_Load();
    void print();

    data::Session &m_session;
    QLineEdit *txtSearch = nullptr;
    // The text of the last search: the page links page through it.
    QString m_searched;
};
